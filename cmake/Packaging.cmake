# SPDX-FileCopyrightText: 2026 Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The packages of the installed files. On Linux a Debian package, its library dependencies computed
# from the binary; scripts/package.sh builds it with Debian's build flags.
set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VENDOR "Дубильня")
set(CPACK_PACKAGE_CONTACT "Дубильня <velmora@dubilnya.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "durability calculator for game items")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://dubilnya.example/")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")

if(NOT WIN32)
    set(debian "${PROJECT_SOURCE_DIR}/dist/debian")
    set(CPACK_GENERATOR DEB)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    # The first packaging of each version: 1.0-1.
    set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
    set(CPACK_DEBIAN_PACKAGE_SECTION utils)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    set(CPACK_PACKAGE_DESCRIPTION [[
Velmora tells how much durability a game item still has over its whole
life. Type the item's current and maximum durability into the two fields
and press the button: a message box shows the total, counting every repair
still to come, each of which refills the item to a maximum one point lower.
When the item is broken (current durability 0), the same button repairs it
on the fields.

The window's texts are in Russian.]])
    # The package's own files and the stripping, added to the staged files (dist/debian/stage.cmake).
    set(CPACK_VELMORA_DEBIAN_FILES "${debian}")
    set(CPACK_PRE_BUILD_SCRIPTS "${debian}/stage.cmake")
else()
    include(${CMAKE_CURRENT_LIST_DIR}/PackagingWindows.cmake)
endif()

include(CPack)
