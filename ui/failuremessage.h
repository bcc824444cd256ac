// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the user is told when the durability cannot be calculated.
#pragma once

#include "calculationfailure.h"

#include <QLocale>
#include <QString>

// Names the field and, when it holds no number, shows how numbers are written in the locale.
QString FailureMessage(const CalculationFailure &failure, const QLocale &locale = QLocale());
