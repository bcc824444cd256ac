# SPDX-FileCopyrightText: 2026 Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows folder that runs as it is: Velmora.exe with the Qt DLLs, the plugins it loads, the MinGW runtime and the
# licences. Everything sits at the folder's top, where Qt looks for its plugin folders; every binary is stripped.

install(TARGETS velmora RUNTIME DESTINATION .)

# Qt, and its plugins: the windows platform, the JPEG reader for the leather, the native style (Qt 6.8's plugin of the
# Windows styles, the Vista one among them, is QModernWindowsStylePlugin).
install(FILES $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets> DESTINATION .)
install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION platforms)
install(FILES $<TARGET_FILE:Qt6::QJpegPlugin> DESTINATION imageformats)
if(TARGET Qt6::QModernWindowsStylePlugin)
    install(FILES $<TARGET_FILE:Qt6::QModernWindowsStylePlugin> DESTINATION styles)
else()
    install(FILES $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> DESTINATION styles)
endif()

# The compiler's runtime, from where the compiler finds it (the tests run with these too).
set(VELMORA_MINGW_RUNTIME_DLLS "")
foreach(runtime libstdc++-6.dll libgcc_s_dw2-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime}
        OUTPUT_VARIABLE runtime_path OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    if(NOT IS_ABSOLUTE "${runtime_path}")
        message(FATAL_ERROR "${CMAKE_CXX_COMPILER} does not know where ${runtime} is")
    endif()
    file(REAL_PATH "${runtime_path}" runtime_path)
    list(APPEND VELMORA_MINGW_RUNTIME_DLLS "${runtime_path}")
endforeach()
install(FILES ${VELMORA_MINGW_RUNTIME_DLLS} DESTINATION .)

install(FILES "${PROJECT_SOURCE_DIR}/LICENSE" DESTINATION . RENAME LICENSE.txt)
install(FILES "${PROJECT_SOURCE_DIR}/assets/fonts/OFL.txt" DESTINATION licenses/VelmoraGaramond)
install(DIRECTORY "${QT6_INSTALL_PREFIX}/share/licenses/qtbase/" DESTINATION licenses/Qt)
# libwinpthread's notice, in Debian's record of the MinGW-w64 runtime's copyrights.
find_file(VELMORA_MINGW_COPYRIGHT copyright PATHS /usr/share/doc/mingw-w64-i686-dev
    NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
install(FILES "${VELMORA_MINGW_COPYRIGHT}" DESTINATION licenses/MinGW-w64)

# Strips what was installed above, whether or not the install was asked to strip.
install(CODE "set(velmora_strip \"${CMAKE_STRIP}\")")
install(CODE [[
    foreach(file IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
        if(file MATCHES "\\.(exe|dll)$")
            execute_process(COMMAND "${velmora_strip}" --strip-unneeded "${file}" COMMAND_ERROR_IS_FATAL ANY)
        endif()
    endforeach()
]])
