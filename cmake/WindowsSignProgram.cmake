# SPDX-FileCopyrightText: 2026 Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Run by CPack on the staged Windows folder before it packs it (CPACK_PRE_BUILD_SCRIPTS): signs Velmora.exe, after
# its stripping, when signing is asked for (WindowsSigning.cmake).
if(CPACK_VELMORA_SIGN_COMMAND)
    execute_process(COMMAND "${CPACK_VELMORA_SIGN_SCRIPT}" "${CPACK_TEMPORARY_DIRECTORY}/Velmora.exe"
        COMMAND_ERROR_IS_FATAL ANY)
endif()
