# SPDX-FileCopyrightText: 2026 Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Run by CPack on the staged files before it packs the Debian package: adds what only the package
# carries (its copyright file, its changelog compressed as Debian keeps it, its lintian override)
# and strips the programs as Debian's dh_strip does, without the .comment and .note sections.
set(debian "${CPACK_VELMORA_DEBIAN_FILES}")
set(usr "${CPACK_TEMPORARY_DIRECTORY}/usr")
set(readable OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

# Copied, not file(INSTALL)ed: CPack's DESTDIR would be put in front of these paths again.
configure_file("${debian}/copyright" "${usr}/share/doc/velmora/copyright" COPYONLY
    FILE_PERMISSIONS ${readable})
execute_process(COMMAND gzip -9n --stdout "${debian}/changelog"
    OUTPUT_FILE "${usr}/share/doc/velmora/changelog.Debian.gz" COMMAND_ERROR_IS_FATAL ANY)
configure_file("${debian}/lintian-overrides" "${usr}/share/lintian/overrides/velmora" COPYONLY
    FILE_PERMISSIONS ${readable})

file(GLOB programs "${usr}/bin/*")
foreach(program IN LISTS programs)
    execute_process(COMMAND strip --remove-section=.comment --remove-section=.note "${program}"
        COMMAND_ERROR_IS_FATAL ANY)
endforeach()
