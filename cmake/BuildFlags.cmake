# Warnings and Qt hygiene for every target of the project, through one INTERFACE target.
include(GNUInstallDirs)

option(VELMORA_WERROR "Treat warnings as errors" OFF)

add_library(velmora_build_flags INTERFACE)
if(MSVC)
    target_compile_options(velmora_build_flags INTERFACE /W4 /utf-8 $<$<BOOL:${VELMORA_WERROR}>:/WX>)
else()
    target_compile_options(velmora_build_flags INTERFACE
        -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wnon-virtual-dtor
        $<$<BOOL:${VELMORA_WERROR}>:-Werror>)
endif()
target_compile_definitions(velmora_build_flags INTERFACE
    QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_URL_CAST_FROM_STRING
    QT_NO_CAST_FROM_BYTEARRAY QT_NO_KEYWORDS QT_USE_QSTRINGBUILDER)
