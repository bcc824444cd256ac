# SPDX-FileCopyrightText: 2026 Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Read by CPack as it packs the Windows build (CPACK_PROJECT_CONFIG_FILE): decides whether every PE file of the
# packages is signed by scripts/sign-windows.sh: the staged programs and DLLs and the NSIS plugins
# (WindowsStaged.cmake), the uninstaller and the installer (the NSIS template's !uninstfinalize and !finalize).
# - With a certificate, its key and a time-stamping authority (VELMORA_SIGN_CERT, VELMORA_SIGN_KEY,
#   VELMORA_SIGN_TIMESTAMP_URL), each file is signed and its detached signature kept in VELMORA_SIGNATURES, by
#   default signatures/ beside the packages.
# - With VELMORA_SIGNATURES alone, the published signatures are attached: the same signed bytes, without the key.
# - With neither, nothing is signed.
set(CPACK_VELMORA_SIGN_COMMAND "")
if(NOT "$ENV{VELMORA_SIGN_CERT}" STREQUAL "" OR NOT "$ENV{VELMORA_SIGN_KEY}" STREQUAL "")
    if("$ENV{VELMORA_SIGN_CERT}" STREQUAL "" OR "$ENV{VELMORA_SIGN_KEY}" STREQUAL ""
            OR "$ENV{VELMORA_SIGN_TIMESTAMP_URL}" STREQUAL "")
        message(FATAL_ERROR
            "Signing needs VELMORA_SIGN_CERT, VELMORA_SIGN_KEY and VELMORA_SIGN_TIMESTAMP_URL")
    endif()
    if("$ENV{VELMORA_SIGNATURES}" STREQUAL "")
        set(ENV{VELMORA_SIGNATURES} "${CPACK_PACKAGE_DIRECTORY}/signatures")
    endif()
endif()
if(NOT "$ENV{VELMORA_SIGNATURES}" STREQUAL "")
    # Whatever runs it (makensis too) finds the folder in the environment.
    file(REAL_PATH "$ENV{VELMORA_SIGNATURES}" signatures)
    set(ENV{VELMORA_SIGNATURES} "${signatures}")
    set(CPACK_VELMORA_SIGN_COMMAND "\"${CPACK_VELMORA_SIGN_SCRIPT}\"")
endif()
