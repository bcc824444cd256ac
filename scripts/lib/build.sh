# SPDX-FileCopyrightText: 2026 Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Building from this clone: the one time that builds store, and the CMake builds into build/ and its siblings, by
# their presets in CMakePresets.json. Sourced, not run; needs scripts/lib/packages.sh.

repo_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# Exports SOURCE_DATE_EPOCH, the one time that the builds and the packages write wherever they store a time (rcc's
# resources, the archives' members, the linkers): as the environment gives it, or else the last commit's time.
export_source_date_epoch() {
    if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
        if ! SOURCE_DATE_EPOCH=$(git -C "$repo_root" log -1 --format=%ct 2>/dev/null); then
            echo "Not a git clone: set SOURCE_DATE_EPOCH to the time the packages should carry." >&2
            return 1
        fi
    fi
    export SOURCE_DATE_EPOCH
}

# debian_packages <package...>: the installed Debian packages among those named and every package that they depend
# on, directly or not (Depends and Pre-Depends, every alternative that is installed, a virtual package by what
# provides it), with their versions, one a line, sorted: the packages whose files a build reads. A name stands for
# the package of this machine's architecture (or of none); wine32:i386 names another's.
debian_packages() {
    local native format
    native=$(dpkg --print-architecture) || return 1
    format='${db:Status-Abbrev}\t${Package}:${Architecture}\t${binary:Package} ${Version}\t'
    format+='${Pre-Depends}, ${Depends}\t${Provides}\n'
    dpkg-query -W -f="$format" |
        LC_ALL=C awk -F '\t' -v roots="$*" -v native="$native" '
            # names(field, list): the package names of a Depends or Provides field, without versions.
            function names(field, list,    count, i, name) {
                gsub(/\([^)]*\)/, "", field)
                count = split(field, list, /[,|]/)
                for (i = 1; i <= count; i++) {
                    name = list[i]
                    gsub(/[ \t]/, "", name)
                    sub(/:(any|native)$/, "", name)
                    list[i] = name
                }
                return count
            }
            # Not installed, or only its configuration files left: no files of it to read.
            $1 ~ /^.[nc]/ { next }
            {
                packages++
                line[packages] = $3
                depends[packages] = $4
                split($2, name_arch, ":")
                arch = name_arch[2]
                arch_of[packages] = arch == "all" ? native : arch
                by_name[name_arch[1] ":" arch] = by_name[name_arch[1] ":" arch] " " packages
                count = names($5, provided)
                for (i = 1; i <= count; i++)
                    if (provided[i] != "") by_name[provided[i] ":" arch] = by_name[provided[i] ":" arch] " " packages
            }
            END {
                tail = split(roots, queue, " ")
                for (head = 1; head <= tail; head++) {
                    name = queue[head]
                    if (name == "") continue
                    if (name !~ /:/) name = name ":" native
                    if (name in seen) continue
                    seen[name] = 1
                    # A package of no architecture serves every one.
                    base = name
                    sub(/:.*/, "", base)
                    count = split(by_name[name] " " by_name[base ":all"], found, " ")
                    for (i = 1; i <= count; i++) {
                        package = found[i]
                        if (package in taken) continue
                        taken[package] = 1
                        print line[package]
                        dependencies = names(depends[package], needed)
                        # A dependency is of the architecture of the package that needs it, unless it names one.
                        for (j = 1; j <= dependencies; j++)
                            if (needed[j] != "")
                                queue[++tail] = needed[j] ~ /:/ ? needed[j] : needed[j] ":" arch_of[package]
                    }
                }
            }' | LC_ALL=C sort
}

# same_packages_as_before <folder>: empties a build folder that was built with other versions of the Debian packages
# that its build reads (folder_packages in scripts/lib/packages.sh, with what they depend on) than those installed
# now, and records these in <folder>/debian-packages.txt. dpkg keeps a file's time from the package, so an upgraded
# header can be older than the objects built with the one before, and Ninja would keep those. Other packages,
# installed or upgraded, change nothing.
same_packages_as_before() {
    local folder="$repo_root/$1" packages
    # shellcheck disable=SC2046 # one word per package name
    packages=$(debian_packages $(folder_packages "$1"))
    if [ -f "$folder/debian-packages.txt" ] && [ "$(cat "$folder/debian-packages.txt")" != "$packages" ]; then
        echo "The Debian packages that $1/ is built with changed since it was built: building it anew." >&2
        rm -rf "$folder"
    fi
    mkdir -p "$folder"
    echo "$packages" >"$folder/debian-packages.txt"
}

# preset_folder <configure preset>: the build folder of a preset of CMakePresets.json.
preset_folder() {
    case "$1" in
        default) echo build ;;
        sanitizers) echo build-asan ;;
        *) echo "build-$1" ;;
    esac
}

# Configures build/ as it is and builds the program alone.
build_program() {
    same_packages_as_before build &&
    cmake -S "$repo_root" -B "$repo_root/build" -G Ninja >/dev/null &&
    cmake --build "$repo_root/build" --target velmora
}

# build_into <preset> [cmake options...]: configures the preset's folder with its configure preset and the options,
# and builds it with its build preset. The compilers run niced: the tests that drive windows, which the test command
# runs beside other suites' builds, wait for no compiler.
build_into() {
    local preset=$1
    shift
    same_packages_as_before "$(preset_folder "$preset")" &&
    (cd "$repo_root" && cmake --preset "$preset" "$@" && nice cmake --build --preset "$preset")
}

# test_preset <preset> [ctest options...]: runs the tests of the preset's folder with its test preset.
test_preset() {
    local preset=$1
    shift
    (cd "$repo_root" && ctest --preset "$preset" "$@")
}
