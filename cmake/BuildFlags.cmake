# SPDX-FileCopyrightText: 2026 Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Warnings and Qt hygiene for every target of the project, through one INTERFACE target.
include(GNUInstallDirs)

option(VELMORA_WERROR "Treat warnings as errors" OFF)
option(VELMORA_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(VELMORA_FUZZ "Build the libFuzzer targets (needs clang)" OFF)

add_library(velmora_build_flags INTERFACE)
if(MSVC)
    target_compile_options(velmora_build_flags INTERFACE /W4 /utf-8 $<$<BOOL:${VELMORA_WERROR}>:/WX>)
else()
    target_compile_options(velmora_build_flags INTERFACE
        -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wnon-virtual-dtor
        $<$<BOOL:${VELMORA_WERROR}>:-Werror>)
endif()
# On 32-bit x86, GCC and Clang compute in the x87 unit, whose 80-bit intermediates round some totals differently from
# IEEE doubles; SSE2 computes in double precision (MSVC does so by default). Every CPU that runs Windows 8 has SSE2.
if(NOT MSVC AND CMAKE_SIZEOF_VOID_P EQUAL 4 AND CMAKE_SYSTEM_PROCESSOR MATCHES "^(i[3-6]86|x86|x86_64|AMD64)$")
    target_compile_options(velmora_build_flags INTERFACE -msse2 -mfpmath=sse)
endif()
target_compile_definitions(velmora_build_flags INTERFACE
    QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_URL_CAST_FROM_STRING
    QT_NO_CAST_FROM_BYTEARRAY QT_NO_KEYWORDS QT_USE_QSTRINGBUILDER)

# The fuzz build runs the fuzzer under the same sanitizers.
if(VELMORA_SANITIZE OR VELMORA_FUZZ)
    set(sanitizers -fsanitize=address,undefined -fno-sanitize-recover=all)
    target_compile_options(velmora_build_flags INTERFACE ${sanitizers} -fno-omit-frame-pointer)
    target_link_options(velmora_build_flags INTERFACE ${sanitizers})
    # Options for the runtime, built into each program (the file says which and why).
    target_sources(velmora_build_flags INTERFACE ${CMAKE_CURRENT_LIST_DIR}/SanitizerOptions.cpp)
endif()

if(VELMORA_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "VELMORA_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
    endif()
    target_compile_options(velmora_build_flags INTERFACE -fsanitize=fuzzer-no-link)
endif()
