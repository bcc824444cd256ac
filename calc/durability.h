// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The durability an item still has over its whole life, and the Calculate command around it.
#pragma once

#include "calculationfailure.h"
#include "durabilityfields.h"

#include <QLocale>

#include <optional>

// current + maximum × (maximum − 1) / 2, in the order (m + 1) × (m × 0.5) − (m − c).
// Throws NumberFailure(Overflow) when a step leaves the double range.
double TotalDurability(double current, double maximum);

// When the current durability is zero, lowers the maximum by one and copies it into the
// current field. The fields must hold numbers.
void RepairStep(DurabilityFields &fields, const QLocale &locale = QLocale());

// Reads both fields, computes the total, repairs a broken item and shows the total.
// On a failure nothing is written or shown, and the failure is returned: the maximum's when
// both fields are bad, and whether both were left empty.
std::optional<CalculationFailure> CalculateCommand(DurabilityFields &fields,
                                                   const QLocale &locale = QLocale());
