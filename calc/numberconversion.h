// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Text to number and back, in the user's conventions.
#pragma once

#include <QLocale>
#include <QString>

// The whole text (spaces around it allowed) as a finite double. Where the decimal separator is a
// comma and the point is no group separator, a point in a text without a comma is taken as the
// decimal separator too, and a Latin "e" or "E" marks the exponent in every locale. A number below
// the smallest double is read as it rounds: to a subnormal or to a zero of its sign. Throws
// NumberFailure: TypeMismatch for text that is not a finite number, Overflow for a number beyond
// the double range.
double ParseNumber(const QString &text, const QLocale &locale = QLocale());

// At most 15 significant digits, no group separators; whole numbers without a decimal part.
QString FormatNumber(double value, const QLocale &locale = QLocale());
