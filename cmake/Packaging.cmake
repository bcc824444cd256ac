# SPDX-FileCopyrightText: 2026 Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# A Debian package of the installed files, its library dependencies computed from the binary.
set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VENDOR "Дубильня")
set(CPACK_PACKAGE_CONTACT "Дубильня <velmora@dubilnya.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "durability calculator for game items")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://dubilnya.example/")
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
