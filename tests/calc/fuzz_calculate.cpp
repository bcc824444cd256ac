// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: arbitrary text in both fields, through CalculateCommand, in a point-decimal
// and a comma-decimal locale. An input is the current field's text, a line break, and the
// maximum field's text.
#include "durability.h"
#include "fakefields.h"
#include "numberconversion.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Prints both inputs and aborts; libFuzzer takes the abort as a crash and saves the input that led
// to it.
void require(bool condition, const char *what, const QString &current, const QString &maximum)
{
    if (condition)
        return;
    std::fprintf(stderr, "%s\ncurrent: %s\nmaximum: %s\n", what, qUtf8Printable(current),
                 qUtf8Printable(maximum));
    std::abort();
}

// The largest doubles round up past the range when written with 15 digits.
bool isTopOfTheRange(const QString &text, const QLocale &locale)
{
    // DBL_MAX, 1.7976931348623157e308, becomes 1.79769313486232e308 at 15 digits, and ParseNumber
    // answers that with Overflow.
    return text == FormatNumber(DBL_MAX, locale) || text == FormatNumber(-DBL_MAX, locale);
}

bool showsAFiniteNumber(const QString &text, const QLocale &locale)
{
    try {
        return std::isfinite(ParseNumber(text, locale));
    } catch (const NumberFailure &) {
        // The total was written by FormatNumber, so a failure to read it is excused for the two
        // rounded-up texts alone.
        return isTopOfTheRange(text, locale);
    }
}

// FormatNumber then ParseNumber gives the number back to 15 significant digits.
bool roundTrips(const QString &field, const QLocale &locale)
{
    double value = 0;
    try {
        value = ParseNumber(field, locale);
    } catch (const NumberFailure &) {
        return true; // not a number: nothing to give back
    }
    const QString text = FormatNumber(value, locale);
    if (isTopOfTheRange(text, locale))
        return true;
    // No try surrounds this second reading: if FormatNumber's own text is refused, the exception
    // escapes and ends the run as a finding.
    const double back = ParseNumber(text, locale);
    // Rounding to 15 digits shifts a value by at most 5e-15 of its size, inside the 1e-14 allowed.
    // The equality covers zero, where that allowance is itself zero.
    return back == value || std::abs(back - value) <= std::abs(value) * 1e-14;
}

void check(const QLocale &locale, const QString &current, const QString &maximum)
{
    FakeFields fields(current, maximum);
    const auto failure = CalculateCommand(fields, locale);
    const QStringList &events = fields.events;
    if (failure) {
        require(events.isEmpty(), "a failure wrote or showed something", current, maximum);
        require(fields.text(Field::Current) == current && fields.text(Field::Maximum) == maximum,
                "a failure changed a field", current, maximum);
    } else {
        require(!events.isEmpty() && events.constLast().startsWith(QStringLiteral("message ")),
                "a success showed no total", current, maximum);
        const QString total = events.constLast().mid(QStringLiteral("message ").size());
        require(showsAFiniteNumber(total, locale), "the total is not a finite number", current,
                maximum);
        const QString newCurrent = fields.text(Field::Current);
        const QString newMaximum = fields.text(Field::Maximum);
        // One event is the message alone. Three are the writes to the maximum and the current
        // field, then the message: "0" and "10" end as "9" and "9".
        const bool untouched = events.size() == 1 && newCurrent == current && newMaximum == maximum;
        const bool repaired = events.size() == 3 && newCurrent == newMaximum;
        require(untouched || repaired, "the fields are neither untouched nor repaired", current,
                maximum);
        if (repaired)
            require(roundTrips(newMaximum, locale), "the repaired text does not round-trip",
                    current, maximum);
    }
    // Checked after a failure too, since one of the fields may still hold a number; roundTrips()
    // passes text that is none.
    require(roundTrips(current, locale) && roundTrips(maximum, locale),
            "a number does not survive FormatNumber and ParseNumber", current, maximum);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Static, so the locales are built once and not again for each input.
    static const QLocale point(QLocale::English, QLocale::UnitedStates);
    static const QLocale comma(QLocale::Russian, QLocale::Russia);

    const QString input =
        QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    // Only the first line break divides the input: "5\n10" gives 5 and 10, later breaks stay in
    // the maximum, and without one the maximum is empty.
    const qsizetype lineBreak = input.indexOf(u'\n');
    const QString current = lineBreak < 0 ? input : input.left(lineBreak);
    const QString maximum = lineBreak < 0 ? QString() : input.mid(lineBreak + 1);
    // Each call makes its own FakeFields, so a repair in one locale does not reach the other.
    check(point, current, maximum);
    check(comma, current, maximum);
    return 0;
}
