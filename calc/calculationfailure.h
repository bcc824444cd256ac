// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The ways a calculation can fail, the exception that carries one out of a conversion or an
// arithmetic step, and what the Calculate command reports.
#pragma once

#include "durabilityfields.h"

#include <exception>

enum class FailureKind {
    TypeMismatch, // the text is not a number
    Overflow,     // the number, or a step of the calculation, is beyond the double range
};

class NumberFailure : public std::exception
{
public:
    explicit NumberFailure(FailureKind kind)
        : m_kind(kind)
    {}

    FailureKind kind() const { return m_kind; }
    const char *what() const noexcept override;

private:
    FailureKind m_kind;
};

struct CalculationFailure
{
    FailureKind kind;
    Field field;      // the first field met that holds no usable number
    bool bothEmpty{}; // neither field holds anything but spaces

    friend bool operator==(const CalculationFailure &, const CalculationFailure &) = default;
};
