# SPDX-FileCopyrightText: 2026 Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The version's spellings, worked out once from project(VERSION), for everything that repeats it:
# the Windows version record and manifest, the metainfo, the packages.

# As the version record and the metainfo write it: 1.0 -> "1.00", 1.1 -> "1.01", 1.10 -> "1.10".
string(LENGTH "${PROJECT_VERSION_MINOR}" minor_digits)
set(minor_padding "")
if(minor_digits LESS 2)
    set(minor_padding "0")
endif()
set(VELMORA_VERSION_TEXT "${PROJECT_VERSION_MAJOR}.${minor_padding}${PROJECT_VERSION_MINOR}")

# The four numbers of the fixed version, absent ones zero: 1.0 -> 1,0,0,0 and 1.0.0.0.
set(VELMORA_VERSION_FIXED "")
foreach(part MAJOR MINOR PATCH TWEAK)
    set(number "${PROJECT_VERSION_${part}}")
    if(number STREQUAL "")
        set(number 0)
    endif()
    list(APPEND VELMORA_VERSION_FIXED ${number})
endforeach()
list(JOIN VELMORA_VERSION_FIXED "." VELMORA_VERSION_FIXED_DOTTED)
list(JOIN VELMORA_VERSION_FIXED "," VELMORA_VERSION_FIXED)
