# SPDX-FileCopyrightText: 2026 Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows folder packed two ways: a portable ZIP, and an installer with its uninstaller, built by CPack from the
# project's own NSIS template (dist/windows/NSIS.template.in), which says what the installer does. What both hold
# is what cmake/WindowsRuntime.cmake installs.
set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_PACKAGE_FILE_NAME "Velmora-${VELMORA_VERSION_TEXT}-win32")
set(CPACK_PACKAGE_INSTALL_DIRECTORY Velmora)
list(PREPEND CMAKE_MODULE_PATH "${PROJECT_SOURCE_DIR}/dist/windows")

set(CPACK_NSIS_MUI_ICON "${PROJECT_SOURCE_DIR}/assets/icons/velmora.ico")
set(CPACK_NSIS_MUI_UNIICON "${PROJECT_SOURCE_DIR}/assets/icons/velmora.ico")
set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
# What the template takes from the build: the version as the executable's record spells it, and the mutex that the
# running program holds.
set(CPACK_VELMORA_VERSION_TEXT "${VELMORA_VERSION_TEXT}")
set(CPACK_VELMORA_VERSION_FIXED "${VELMORA_VERSION_FIXED_DOTTED}")
# (CPack writes the values into CPackConfig.cmake as they are: its backslash is doubled to be read back.)
string(REPLACE "\\" "\\\\" CPACK_VELMORA_RUNNING_MUTEX "${VELMORA_RUNNING_MUTEX}")
set(CPACK_VELMORA_COPYRIGHT "© 2026 Velmora developers, GPL-3.0-or-later")

# The same installer from every build: the template stores no file times, and the uninstaller lists the files in a
# fixed order (WindowsStaged.cmake). Signing, when asked for, is decided when CPack runs (WindowsSigning.cmake); the
# NSIS plugins that the installer unpacks are then signed copies of NSIS's own.
set(CPACK_VELMORA_SIGN_SCRIPT "${PROJECT_SOURCE_DIR}/scripts/sign-windows.sh")
find_path(VELMORA_NSIS_PLUGINS System.dll PATHS /usr/share/nsis/Plugins/x86-unicode
    NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(CPACK_VELMORA_NSIS_PLUGIN_SOURCE "${VELMORA_NSIS_PLUGINS}")
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_CURRENT_LIST_DIR}/WindowsSigning.cmake")
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/WindowsStaged.cmake")
