# SPDX-FileCopyrightText: 2026 Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows folder packed two ways: a portable ZIP, and an NSIS installer into Program Files with a Start menu
# entry and an uninstaller that is registered with the version and the icon and removes every installed file.
set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_PACKAGE_FILE_NAME "Velmora-${PROJECT_VERSION}-win32")
set(CPACK_PACKAGE_INSTALL_DIRECTORY Velmora)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Velmora)
# The Start menu entry: Velmora.exe, named "Velmora".
set(CPACK_PACKAGE_EXECUTABLES Velmora Velmora)

set(CPACK_NSIS_PACKAGE_NAME Velmora)
set(CPACK_NSIS_DISPLAY_NAME Velmora)
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_NSIS_INSTALLED_ICON_NAME Velmora.exe)
set(CPACK_NSIS_MUI_ICON "${PROJECT_SOURCE_DIR}/assets/icons/velmora.ico")
set(CPACK_NSIS_MUI_UNIICON "${PROJECT_SOURCE_DIR}/assets/icons/velmora.ico")
set(CPACK_NSIS_URL_INFO_ABOUT "${CPACK_PACKAGE_HOMEPAGE_URL}")
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
# The vendor's name is Cyrillic: a Unicode installer keeps it in the registry and the dialogs.
set(CPACK_NSIS_DEFINES "Unicode true")

# The same installer from every build: NSIS stores no file times, the uninstaller lists the files in a fixed order
# (WindowsStaged.cmake). Signing, when asked for, is decided when CPack runs (WindowsSigning.cmake).
string(APPEND CPACK_NSIS_DEFINES "\nSetDateSave off")
set(CPACK_VELMORA_SIGN_SCRIPT "${PROJECT_SOURCE_DIR}/scripts/sign-windows.sh")
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_CURRENT_LIST_DIR}/WindowsSigning.cmake")
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/WindowsStaged.cmake")
