# SPDX-FileCopyrightText: 2026 Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Read by CPack as it packs the Windows build (CPACK_PROJECT_CONFIG_FILE): with a certificate and its key in
# VELMORA_SIGN_CERT and VELMORA_SIGN_KEY, Velmora.exe (WindowsStaged.cmake), the installer and its uninstaller
# are signed by scripts/sign-windows.sh (the NSIS template's !finalize and !uninstfinalize for the last two);
# without them nothing is signed.
set(CPACK_VELMORA_SIGN_COMMAND "")
if(NOT "$ENV{VELMORA_SIGN_CERT}" STREQUAL "" OR NOT "$ENV{VELMORA_SIGN_KEY}" STREQUAL "")
    if("$ENV{VELMORA_SIGN_CERT}" STREQUAL "" OR "$ENV{VELMORA_SIGN_KEY}" STREQUAL "")
        message(FATAL_ERROR "Signing needs both VELMORA_SIGN_CERT and VELMORA_SIGN_KEY")
    endif()
    set(CPACK_VELMORA_SIGN_COMMAND "\"${CPACK_VELMORA_SIGN_SCRIPT}\"")
endif()
