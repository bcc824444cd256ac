// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The ways a calculation can fail, and the exception that carries one out of a conversion or
// an arithmetic step.
#pragma once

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
