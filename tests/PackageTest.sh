#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks of what is installed: the validators Debian ships, the manual pages against --help, the
# bash completion, an install into a scratch prefix and the Debian package.
# Usage: PackageTest.sh CHECK ARGUMENTS...
set -euo pipefail
check=$1
shift
export LC_ALL=C.UTF-8
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Runs a command that must succeed and print nothing.
quiet() {
    local out
    out=$("$@" 2>&1) || fail "$*: $out"
    [ -z "$out" ] || fail "$*: $out"
}

# The commands and options that a --help text lists, one a line.
listed_words() {
    sed -nE 's/^ +qdo (\[--wait [^]]*\] )?([a-z][a-z-]*).*/\2/p' <<<"$1"
    grep -oE '(^|[][ |,])--?[a-z][a-z0-9-]*' <<<"$1" | sed -E 's/^[][ |,]//'
}

# Runs the completion on a command line; the last word is the one being completed.
complete_line() {
    local -a COMP_WORDS COMPREPLY
    read -ra COMP_WORDS <<<"$1"
    [[ $1 == *' ' ]] && COMP_WORDS+=("")
    local COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    _qdo
    printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd' '
}

case $check in
desktop-files) # ENTRY MIME METAINFO
    quiet desktop-file-validate "$1"
    quiet xmllint --noout "$2"
    appstreamcli validate --no-net "$3" || fail "appstreamcli validate $3"
    # Each text in Russian and in English: the entry's and the MIME type's are Russian first,
    # the metainfo's English first.
    for key in Name GenericName Comment Keywords; do
        grep -q "^$key=" "$1" && grep -q "^$key\[en\]=" "$1" || fail "$1: $key without [en]"
    done
    grep -q '<comment xml:lang="en">' "$2" || fail "$2: no English comment"
    grep -q '<summary xml:lang="ru">' "$3" || fail "$3: no Russian summary"
    ;;
man-pages) # PAGE...
    for page in "$@"; do
        out=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null) || fail "man -l $page"
        [ -z "$out" ] || fail "$page: $out"
        quiet mandoc -T lint -W warning "$page"
    done
    ;;
help-in-man-pages) # QDO QUENDO PAGE...
    qdo_words=$(listed_words "$("$1" --help)")
    quendo_words=$(listed_words "$("$2" --help)")
    grep -qx sort <<<"$qdo_words" && grep -qx -- --version <<<"$qdo_words" ||
        fail "the words of qdo --help were not found: $qdo_words"
    grep -qx -- --help <<<"$quendo_words" || fail "quendo --help lists no --help"
    shift 2
    for page in "$@"; do
        words=$quendo_words
        [[ $(basename "$page") == qdo.1 ]] && words=$qdo_words
        text=$(sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' "$page")
        for word in $words; do
            grep -qE -- "(^|[^a-z-])$word([^a-z0-9-]|$)" <<<"$text" || fail "$page lacks $word"
        done
    done
    ;;
completion) # FILE
    bash -n "$1" || fail "bash -n $1"
    source "$1"
    cd "$scratch"
    mkdir folder
    touch a.qdo b.csv c.txt
    while IFS='|' read -r line expected; do
        got=$(complete_line "$line")
        [ "$got" = "$expected" ] || fail "'$line' completed to '$got', not '$expected'"
    done <<'CASES'
qdo so|sort
qdo f|filter find
qdo |--help --version --wait add convert delete duplicates export filter find import list merge-identical sort
qdo c|convert
qdo convert a.qdo |1 2
qdo convert a.qdo 2 -|-o
qdo d|delete duplicates
qdo duplicates a.qdo -|--by
qdo duplicates a.qdo --by |account name number similar
qdo duplicates a.qdo --by s|similar
qdo merge-identical |a.qdo folder
qdo --wait 5 e|export
qdo --wait |
qdo sort f.qdo |0 1 2 3 4 5
qdo sort f.qdo 3 -|-o
qdo sort f.qdo -o |a.qdo folder
qdo list |a.qdo folder
qdo import a.qdo |b.csv folder
qdo import a.qdo - --e|--encoding
qdo import a.qdo b.csv --encoding k|koi8-r
qdo import a.qdo b.csv --encoding utf|utf-16 utf-8
qdo export a.qdo --k|--keep-formulas
qdo list --|--help
qdo --wait 1 sort -|--help -o
qdo export a.qdo --encoding u|utf-8 utf-8-bom
qdo export a.qdo --separator |, \; tab
qdo import a.qdo --header |auto no yes
qdo export a.qdo --no-header |b.csv folder
qdo add a.qdo |
CASES
    ;;
install) # BUILD
    cmake --install "$1" --prefix "$scratch/usr" >/dev/null
    got=$(cd "$scratch/usr" && find . ! -type d | sort)
    expected="./bin/qdo
./bin/quendo
./lib/quendo/qdo/qdo-translation.so
./share/applications/quendo.desktop
./share/bash-completion/completions/qdo
./share/doc/quendo/changelog.gz
./share/doc/quendo/copyright
./share/icons/hicolor/128x128/apps/quendo.png
./share/icons/hicolor/256x256/apps/quendo.png
./share/icons/hicolor/32x32/mimetypes/application-x-quendo.png
./share/icons/hicolor/64x64/apps/quendo.png
./share/icons/hicolor/64x64/mimetypes/application-x-quendo.png
./share/lintian/overrides/quendo
./share/man/man1/qdo.1.gz
./share/man/man1/quendo.1.gz
./share/man/ru/man1/qdo.1.gz
./share/man/ru/man1/quendo.1.gz
./share/metainfo/org.example.quendo.metainfo.xml
./share/mime/packages/quendo.xml
./share/quendo/translations/qdo_en.qm
./share/quendo/translations/quendo_en.qm"
    [ "$got" = "$expected" ] || fail "installed:"$'\n'"$got"
    # The metainfo's launchable names the installed desktop entry.
    appstreamcli validate-tree --no-net "$scratch" >/dev/null || fail "appstreamcli validate-tree"
    # The installed MIME package as a desktop asks it (xdg-mime by way of gio): a format-2 file
    # by its signature whatever its name, any *.qdo by its name, and nothing else.
    update-mime-database "$scratch/usr/share/mime" >/dev/null 2>&1 || fail "update-mime-database"
    files="$scratch/files"
    mkdir "$files"
    "$scratch/usr/bin/qdo" add "$files/old.qdo" 1 a b 2 2016
    "$scratch/usr/bin/qdo" convert "$files/old.qdo" 2 -o "$files/list.qdo"
    cp "$files/list.qdo" "$files/list"
    cp "$files/list.qdo" "$files/list.bin"
    cp "$files/old.qdo" "$files/old.bin"
    printf 'notes\n' >"$files/notes.qdo"
    printf 'notes\n' >"$files/notes.txt"
    for name in list list.bin list.qdo old.qdo notes.qdo old.bin notes.txt; do
        type=$(XDG_DATA_HOME="$scratch/usr/share" XDG_DATA_DIRS=/usr/share \
            XDG_CURRENT_DESKTOP=GNOME xdg-mime query filetype "$files/$name")
        expected=application/x-quendo
        [[ $name == old.bin || $name == notes.txt ]] && expected="not $expected"
        [[ $type == application/x-quendo ]] && got=$type || got="not application/x-quendo"
        [ "$got" = "$expected" ] || fail "xdg-mime query filetype $name: $type"
    done
    ;;
deb) # SOURCE BUILD VERSION
    command -v dpkg-deb >/dev/null && command -v dpkg-shlibdeps >/dev/null || {
        echo "dpkg-deb or dpkg-shlibdeps is not installed"
        exit 77
    }
    # The package exactly as scripts/package.sh makes it, in a release build of its own.
    deb=$(bash "$1/scripts/package.sh" "$2" 2>"$scratch/package.log") ||
        fail "package.sh: $(tail -20 "$scratch/package.log")"
    [ "$(basename "$deb")" = "quendo_$3_$(dpkg --print-architecture).deb" ] || fail "made $deb"
    dpkg -x "$deb" "$scratch/root"
    [ "$("$scratch/root/usr/bin/qdo" --version)" = "qdo $3" ] ||
        fail "qdo --version from the package"
    # Both programs' English, found beside the installed programs.
    for name in quendo qdo; do
        [ -s "$scratch/root/usr/share/quendo/translations/${name}_en.qm" ] ||
            fail "no English translation of $name"
    done
    help=$(env -u DISPLAY -u WAYLAND_DISPLAY LANGUAGE=en "$scratch/root/usr/bin/quendo" --help)
    grep -q '\[FILE\]' <<<"$help" || fail "quendo --help from the package is not English: $help"
    # Read into variables first: grep -q stops reading early, and under pipefail the writer's
    # broken pipe would fail the check.
    depends=$(dpkg-deb -f "$deb" Depends)
    description=$(dpkg-deb -f "$deb" Description)
    grep -qE '(^|, )libqt6widgets6' <<<"$depends" || fail "Depends names no Qt 6"
    grep -qE '(^|, )qt6-translations-l10n(,|$)' <<<"$depends" || fail "Depends lacks Qt's texts"
    [ "$(dpkg-deb -f "$deb" Section)" = utils ] || fail "no section"
    grep -q 'картотека клиентов' <<<"$description" || fail "no Russian description"
    grep -q "card index" <<<"$description" || fail "no English description"
    controls=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | sort | paste -sd' ')
    [ "$controls" = "./control ./md5sums" ] || fail "control files: $controls"
    # The places whose triggers refresh the MIME, desktop, icon and manual databases.
    for place in mime/packages applications icons/hicolor man/man1 man/ru/man1; do
        [ -n "$(ls -A "$scratch/root/usr/share/$place" 2>/dev/null)" ] || fail "nothing in $place"
    done
    doc=$scratch/root/usr/share/doc/quendo
    gzip -dc "$doc/changelog.gz" >"$scratch/changelog" || fail "changelog.gz"
    [ "$(dpkg-parsechangelog -l "$scratch/changelog" -S Version)" = "$3" ] ||
        fail "the changelog's top entry is not version $3"
    [ "$(dpkg-parsechangelog -l "$scratch/changelog" -S Maintainer)" = \
        "$(dpkg-deb -f "$deb" Maintainer)" ] ||
        fail "the changelog's top entry is not the Maintainer's"
    copyright=$(<"$doc/copyright")
    grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
        <<<"$copyright" || fail "the copyright file is not machine-readable"
    grep -qx 'License: GPL-3+' <<<"$copyright" && grep -q '"/usr/share/common-licenses/GPL-3"' \
        <<<"$copyright" || fail "the copyright file does not give GPL-3+"
    # Hardened and stripped as a Debian build makes them.
    for program in "$scratch"/root/usr/bin/*; do
        sections=$(readelf -SW "$program" | sed -nE 's/^ *\[ *[0-9]+\] ([^ ]+) .*/\1/p')
        grep -qxE '\.comment|\.note|\.symtab|\.debug_info' <<<"$sections" &&
            fail "$program keeps a section that is stripped: $(paste -sd' ' <<<"$sections")"
        grep -qx '.note.gnu.build-id' <<<"$sections" || fail "$program lost its build id"
        headers=$(readelf -lW "$program")
        dynamic=$(readelf -dW "$program")
        symbols=$(nm -D --undefined-only "$program")
        grep -q GNU_RELRO <<<"$headers" || fail "$program has no read-only relocations"
        grep -qE 'BIND_NOW|FLAGS.*\bNOW\b' <<<"$dynamic" || fail "$program is not bound at start"
        grep -q __stack_chk_fail <<<"$symbols" || fail "$program has no stack protector"
    done
    if command -v lintian >/dev/null; then
        # Prints every tag there is, at every level; the package's overrides hide the right ones.
        out=$(lintian --pedantic --display-info --display-experimental --info --fail-on none \
            "$deb" 2>"$scratch/lintian.err") || fail "lintian: $(<"$scratch/lintian.err")"
        [ -z "$out" ] || fail "lintian:"$'\n'"$out"
    else
        echo "lintian is not installed; the package was not checked by it"
    fi
    ;;
*)
    fail "unknown check $check"
    ;;
esac
