// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "durability.h"

#include "numberconversion.h"

#include <cmath>

#ifdef __FAST_MATH__
#error "The overflow checks rely on std::isfinite; build without -ffast-math."
#endif

namespace {

// Tests the result itself: GCC moves the arithmetic past fetestexcept, so the status flags
// cannot be trusted here.
double checked(double result)
{
    if (!std::isfinite(result))
        throw NumberFailure(FailureKind::Overflow);
    return result;
}

// Everything an item with this maximum gives from new: m + (m − 1) + … + 1.
double fullLifeDurability(double maximum)
{
    const double half = checked(maximum * 0.5);
    return checked((maximum + 1) * half);
}

// The full life less what is already used up of the current maximum.
double remainingDurability(double fullLife, double current, double maximum)
{
    const double usedUp = maximum - current;
    return checked(fullLife - usedUp);
}

} // namespace

double TotalDurability(double current, double maximum)
{
    return remainingDurability(fullLifeDurability(maximum), current, maximum);
}

void RepairStep(DurabilityFields &fields, const QLocale &locale)
{
    if (ParseNumber(fields.text(Field::Current), locale) != 0)
        return;
    const double lowered = ParseNumber(fields.text(Field::Maximum), locale) - 1;
    fields.setText(Field::Maximum, FormatNumber(lowered, locale));
    fields.setText(Field::Current, fields.text(Field::Maximum));
}

std::optional<CalculationFailure> CalculateCommand(DurabilityFields &fields, const QLocale &locale)
{
    // The maximum is converted and its part of the total computed before the current field is
    // read, so when both fields are bad the maximum's failure is the one reported.
    Field converting = Field::Maximum;
    double total = 0;
    try {
        const double maximum = ParseNumber(fields.text(Field::Maximum), locale);
        const double fullLife = fullLifeDurability(maximum);
        converting = Field::Current;
        const double current = ParseNumber(fields.text(Field::Current), locale);
        total = remainingDurability(fullLife, current, maximum);
    } catch (const NumberFailure &failure) {
        const bool bothEmpty = fields.text(Field::Maximum).trimmed().isEmpty() &&
                               fields.text(Field::Current).trimmed().isEmpty();
        return CalculationFailure{failure.kind(), converting, bothEmpty};
    }
    RepairStep(fields, locale);
    fields.showMessage(FormatNumber(total, locale));
    return std::nullopt;
}
