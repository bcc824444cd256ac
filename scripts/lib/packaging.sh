# SPDX-FileCopyrightText: 2026 Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Making the packages the same wherever they are made: the environment they are packed in, their checksums, the
# Windows ZIP made again in a fixed order, and packing build-windows/. Sourced, not run; needs scripts/lib/build.sh.

repo_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# For making packages: SOURCE_DATE_EPOCH, and the same umask, time zone (ZIP stores local times) and locale whoever
# packs them.
packaging_environment() {
    export_source_date_epoch || return 1
    umask 022
    export TZ=UTC LC_ALL=C.UTF-8
}

# write_checksums <folder> <file patterns...>: SHA256SUMS in the folder, as `sha256sum -c` reads it.
write_checksums() {
    (cd "$1" && shift && sha256sum -- $@ >SHA256SUMS)
}

# remake_zip <package folder>: CPack adds a ZIP's files in the order the file system lists them, with their owner's
# user and group: the ZIP is made again from CPack's staged folder, its entries sorted, without owners (zip -X), every
# time SOURCE_DATE_EPOCH.
remake_zip() {
    local package=$1 zip
    zip=$(cd "$package" && echo Velmora-*-win32.zip)
    (
        cd "$package/_CPack_Packages/win32/ZIP" &&
            find "${zip%.zip}" -exec touch --no-dereference --date="@$SOURCE_DATE_EPOCH" {} + &&
            rm -f "$package/$zip" &&
            find "${zip%.zip}" | LC_ALL=C sort | zip -X -9 -q -@ "$package/$zip"
    )
}

# Packs build-windows/ into build-windows/package/: the portable ZIP and the installer, with their SHA256SUMS.
package_windows_build() {
    local package="$repo_root/build-windows/package"
    # Packages of another version, from an earlier run, would be taken for these; so would signatures made with an
    # earlier key.
    rm -f "$package"/Velmora-*-win32.*
    if [ -n "${VELMORA_SIGN_KEY:-}" ] && [ -z "${VELMORA_SIGNATURES:-}" ]; then
        rm -rf "$package/signatures"
    fi
    (
        packaging_environment &&
            cpack --config "$repo_root/build-windows/CPackConfig.cmake" -B "$package" &&
            remake_zip "$package" &&
            rm -rf "$package/_CPack_Packages" &&
            write_checksums "$package" 'Velmora-*-win32.zip' 'Velmora-*-win32.exe'
    )
}
