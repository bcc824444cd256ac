// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the user is told when the durability cannot be calculated.
#pragma once

#include "durabilityfields.h"

#include <QString>

QString FailureMessage(const CalculationFailure &failure);
