// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calculationfailure.h"

// Returns string literals, so the pointer outlives the exception; the last return covers a value
// outside the two enumerators.
const char *NumberFailure::what() const noexcept
{
    switch (m_kind) {
    case FailureKind::TypeMismatch:
        return "type mismatch";
    case FailureKind::Overflow:
        return "overflow";
    }
    return "number failure";
}
