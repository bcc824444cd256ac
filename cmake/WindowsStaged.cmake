# SPDX-FileCopyrightText: 2026 Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Run by CPack on the staged Windows folder before it packs it (CPACK_PRE_BUILD_SCRIPTS).

# Velmora.exe is signed after its stripping, when signing is asked for (WindowsSigning.cmake).
if(CPACK_VELMORA_SIGN_COMMAND)
    execute_process(COMMAND "${CPACK_VELMORA_SIGN_SCRIPT}" "${CPACK_TEMPORARY_DIRECTORY}/Velmora.exe"
        COMMAND_ERROR_IS_FATAL ANY)
endif()

# The uninstaller's lists of files and folders, which CPack writes in the order the file system lists them, in a fixed
# order: files sorted, folders deepest first.
file(GLOB_RECURSE staged RELATIVE "${CPACK_TEMPORARY_DIRECTORY}" LIST_DIRECTORIES true
    "${CPACK_TEMPORARY_DIRECTORY}/*")
set(delete_files "")
set(delete_folders "")
foreach(path IN LISTS staged)
    string(REPLACE "/" "\\" windows_path "${path}")
    if(IS_DIRECTORY "${CPACK_TEMPORARY_DIRECTORY}/${path}")
        string(PREPEND delete_folders "  RMDir \"$INSTDIR\\${windows_path}\"\n")
    else()
        string(APPEND delete_files "  Delete \"$INSTDIR\\${windows_path}\"\n")
    endif()
endforeach()
set(CPACK_NSIS_DELETE_FILES "${delete_files}")
set(CPACK_NSIS_DELETE_DIRECTORIES "${delete_folders}")
