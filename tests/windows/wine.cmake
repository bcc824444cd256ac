# SPDX-FileCopyrightText: 2026 Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows build's test executables run under Wine through CMAKE_CROSSCOMPILING_EMULATOR (run-qtest-under-wine.sh),
# in a fresh 32-bit prefix that the fixture wine_prefix makes before them, with Qt's and the MinGW runtime's DLLs
# on Wine's path. Making a prefix takes seconds, copying one a fraction of that: the fixture wine_template makes one
# ready prefix per run, and every prefix of the tests is a copy of it.
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
    message(FATAL_ERROR "Configure the Windows build with "
        "-DCMAKE_CROSSCOMPILING_EMULATOR=${CMAKE_CURRENT_LIST_DIR}/run-qtest-under-wine.sh (scripts/windows.sh does)")
endif()

set(VELMORA_WINE_TEMPLATE "${CMAKE_BINARY_DIR}/wine-template")
add_test(NAME wine_template
    COMMAND /usr/bin/python3 "${CMAKE_CURRENT_LIST_DIR}/winesession.py" "${VELMORA_WINE_TEMPLATE}")
add_test(NAME wine_template_end COMMAND rm -rf "${VELMORA_WINE_TEMPLATE}")
set_tests_properties(wine_template PROPERTIES FIXTURES_SETUP wine_template LABELS windows TIMEOUT 300
    ENVIRONMENT PYTHONDONTWRITEBYTECODE=1)
set_tests_properties(wine_template_end PROPERTIES FIXTURES_CLEANUP wine_template LABELS windows)

set(VELMORA_WINE_PREFIX "${CMAKE_BINARY_DIR}/wine-prefix")
add_test(NAME wine_prefix
    COMMAND sh -c "rm -rf \"$1\" && exec cp -a \"$0/prefix\" \"$1\""
        "${VELMORA_WINE_TEMPLATE}" "${VELMORA_WINE_PREFIX}")
# Ends the prefix's Wine server and whatever still runs in it.
add_test(NAME wine_prefix_end COMMAND sh -c "wineserver -k || true")
set_tests_properties(wine_prefix PROPERTIES FIXTURES_SETUP wine_prefix FIXTURES_REQUIRED wine_template)
set_tests_properties(wine_prefix_end PROPERTIES FIXTURES_CLEANUP wine_prefix)
set_tests_properties(wine_prefix wine_prefix_end PROPERTIES
    LABELS windows TIMEOUT 120 ENVIRONMENT "WINEPREFIX=${VELMORA_WINE_PREFIX}")

set(wine_dll_dirs "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}")
foreach(runtime IN LISTS VELMORA_MINGW_RUNTIME_DLLS)
    get_filename_component(runtime_dir "${runtime}" DIRECTORY)
    list(APPEND wine_dll_dirs "${runtime_dir}")
endforeach()
list(REMOVE_DUPLICATES wine_dll_dirs)
list(JOIN wine_dll_dirs ":" wine_dll_dirs)
set(VELMORA_WINE_TEST_ENVIRONMENT "WINEPREFIX=${VELMORA_WINE_PREFIX}" "VELMORA_WINE_DLL_DIRS=${wine_dll_dirs}")

# Qt's offscreen platform on Windows reads its fonts from one folder instead of asking Windows: the prefix's fonts
# folder, as on a Windows without Garamond.
list(APPEND VELMORA_WINE_TEST_ENVIRONMENT "QT_QPA_FONTDIR=Z:${VELMORA_WINE_PREFIX}/drive_c/windows/Fonts")

# velmora_run_under_wine(<test>): the test runs in the prefix, after the fixture has made it.
function(velmora_run_under_wine test)
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT ${VELMORA_WINE_TEST_ENVIRONMENT})
    set_property(TEST ${test} APPEND PROPERTY FIXTURES_REQUIRED wine_prefix)
endfunction()
