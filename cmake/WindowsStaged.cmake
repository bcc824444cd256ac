# SPDX-FileCopyrightText: 2026 Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Run by CPack on the staged Windows folder before it packs it (CPACK_PRE_BUILD_SCRIPTS).

# The staged files: files sorted, folders deepest first.
file(GLOB_RECURSE staged RELATIVE "${CPACK_TEMPORARY_DIRECTORY}" LIST_DIRECTORIES true
    "${CPACK_TEMPORARY_DIRECTORY}/*")
list(SORT staged)

# When signing is asked for (WindowsSigning.cmake): every program and DLL after its stripping, and for the installer
# a signed copy of the NSIS plugins, which the installer and the uninstaller unpack and load.
set(CPACK_VELMORA_NSIS_PLUGINS "")
if(CPACK_VELMORA_SIGN_COMMAND)
    set(to_sign "")
    foreach(path IN LISTS staged)
        if(path MATCHES "\\.(exe|dll)$")
            list(APPEND to_sign "${CPACK_TEMPORARY_DIRECTORY}/${path}")
        endif()
    endforeach()
    if(CPACK_GENERATOR STREQUAL "NSIS")
        set(CPACK_VELMORA_NSIS_PLUGINS "${CPACK_TOPLEVEL_DIRECTORY}/signed-plugins")
        file(REMOVE_RECURSE "${CPACK_VELMORA_NSIS_PLUGINS}")
        file(GLOB plugins "${CPACK_VELMORA_NSIS_PLUGIN_SOURCE}/*.dll")
        file(COPY ${plugins} DESTINATION "${CPACK_VELMORA_NSIS_PLUGINS}")
        file(GLOB signed_plugins "${CPACK_VELMORA_NSIS_PLUGINS}/*.dll")
        list(SORT signed_plugins)
        list(APPEND to_sign ${signed_plugins})
    endif()
    foreach(file IN LISTS to_sign)
        execute_process(COMMAND "${CPACK_VELMORA_SIGN_SCRIPT}" "${file}" COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
endif()

# The uninstaller's lists of files and folders, which CPack writes in the order the file system lists them, in a fixed
# order, and the same files for its check that none is in use before it removes any. A file found free but then taken
# by another program before its turn is removed at the next start of Windows.
set(check_files "")
set(delete_files "")
set(delete_folders "")
foreach(path IN LISTS staged)
    string(REPLACE "/" "\\" windows_path "${path}")
    if(IS_DIRECTORY "${CPACK_TEMPORARY_DIRECTORY}/${path}")
        string(PREPEND delete_folders "  RMDir \"$INSTDIR\\${windows_path}\"\n")
    else()
        string(APPEND check_files "    Push \"$INSTDIR\\${windows_path}\"\n    Call un.NoteIfInUse\n")
        string(APPEND delete_files "  Delete /REBOOTOK \"$INSTDIR\\${windows_path}\"\n")
    endif()
endforeach()
set(CPACK_VELMORA_CHECK_FILES "${check_files}")
set(CPACK_NSIS_DELETE_FILES "${delete_files}")
set(CPACK_NSIS_DELETE_DIRECTORIES "${delete_folders}")
