#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The desktop-integration files and the example settings pass their validators,
# name each other consistently, and the install rules put them in place; deps.sh
# without root and without sudo says what to run instead of failing on sudo.
# Usage: check_package_files.sh SOURCE_DIR BUILD_DIR
set -uo pipefail
src=$1 build=$2
res=$src/resources
desktop=$res/org.example.QuorxArchive.desktop
metainfo=$res/org.example.QuorxArchive.metainfo.xml
mime=$res/quorx-archive.xml
type=application/x-quorx-levels
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
need() { command -v "$1" >/dev/null || { echo "FAIL: $1 is not installed (./deps.sh test installs it)"; exit 1; }; }
need desktop-file-validate; need appstreamcli; need update-mime-database; need xmllint; need iconv

# The desktop entry: valid, takes one file, names the levels type.
out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $out"
[ -z "$out" ] || fail "desktop-file-validate reports: $out"
grep -qx 'Exec=quorx-archive %f' "$desktop" || fail "the desktop entry does not pass a file (%f)"
grep -qx "MimeType=$type;" "$desktop" || fail "the desktop entry does not name $type"
# An English name and English keywords for every desktop, the Russian ones beside them.
LC_ALL=C grep -qx 'Name=[ -~]*[A-Za-z][ -~]*' "$desktop" || fail "the desktop entry's Name is not in English"
grep -qx 'Name\[ru\]=Архив Сомбрейн' "$desktop" || fail "the desktop entry has no Name[ru]"
LC_ALL=C grep -qx 'Keywords=[ -~]*;' "$desktop" || fail "the desktop entry has no English Keywords"
grep -qx 'Keywords\[ru\]=радиозонд;.*;' "$desktop" || fail "the desktop entry has no Keywords[ru]"

# The MIME type: valid XML that shared-mime-info compiles into both globs, with
# a comment in English and in Russian.
xmllint --noout "$mime" || fail "$mime is not well-formed"
mkdir -p "$tmp/mime/packages" && cp "$mime" "$tmp/mime/packages/"
out=$(XDG_DATA_HOME="$tmp" XDG_DATA_DIRS="$tmp" update-mime-database "$tmp/mime" 2>&1) || fail "update-mime-database: $out"
[ -z "$out" ] || fail "update-mime-database reports: $out"
for glob in '*.EDT' '*.edt'; do
  grep -qF "<glob pattern=\"$glob\"/>" "$mime" || fail "no glob $glob in $mime"
done
# The compiled globs match without regard to case, so one entry serves both.
awk -F: -v t="$type" '$2 == t && tolower($3) == "*.edt" { found = 1 } END { exit !found }' "$tmp/mime/globs2" ||
  fail "shared-mime-info does not take the glob *.edt for $type"
grep -q '<comment>[^<]' "$mime" || fail "no English comment in $mime"
grep -qF '<comment xml:lang="ru">Обработанные' "$mime" || fail "no Russian comment in $mime"

# The AppStream file: accepted, and it names the desktop entry and the type.
out=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli validate: $out"
grep -q "<id>$(basename "$desktop" .desktop)</id>" "$metainfo" || fail "the metainfo id is not the desktop file's id"
grep -q "<launchable type=\"desktop-id\">$(basename "$desktop")</launchable>" "$metainfo" ||
  fail "the metainfo does not launch $(basename "$desktop")"
grep -q "<mediatype>$type</mediatype>" "$metainfo" || fail "the metainfo does not provide $type"

# The example settings: Windows-1251 text with CR LF, as the station writes them.
for ini in "$src/docs/ARCHIVE.INI" "$src/docs/AE_STN.INI"; do
  [ -f "$ini" ] || { fail "$ini is missing"; continue; }
  iconv -f WINDOWS-1251 -t UTF-8 "$ini" >/dev/null || fail "$ini is not Windows-1251"
  ! grep -q $'[^\r]$' "$ini" || fail "$ini has a line without CR LF"
done
if LC_ALL=C grep -q $'[\x80-\xff]' "$src/docs/ARCHIVE.INI"; then
  iconv -f UTF-8 -t UTF-8 "$src/docs/ARCHIVE.INI" >/dev/null 2>&1 && fail "ARCHIVE.INI is UTF-8, not Windows-1251"
  grep -q '^\[Установки\]' <<<"$(iconv -f WINDOWS-1251 -t UTF-8 "$src/docs/ARCHIVE.INI")" || fail "ARCHIVE.INI has no [Установки]"
else
  fail "ARCHIVE.INI holds no Cyrillic keys"
fi

# The install rules put every file where the desktop looks for it.
if cmake --install "$build" --prefix "$tmp/usr" >"$tmp/install.log" 2>&1; then
  for f in bin/quorx-archive share/applications/$(basename "$desktop") share/icons/hicolor/scalable/apps/quorx-archive.svg \
           share/metainfo/$(basename "$metainfo") share/mime/packages/$(basename "$mime") \
           share/doc/quorx-archive/README.md share/doc/quorx-archive/ARCHIVE.INI share/doc/quorx-archive/AE_STN.INI; do
    [ -e "$tmp/usr/$f" ] || fail "cmake --install does not install $f"
  done
  # The installed program finds its window module (a chart export loads it).
  compgen -G "$tmp/usr/lib*/quorx-archive/quorx-archive-ui.so" >/dev/null ||
    compgen -G "$tmp/usr/lib/*/quorx-archive/quorx-archive-ui.so" >/dev/null ||
    fail "cmake --install does not install the window module"
  QT_QPA_PLATFORM=offscreen "$tmp/usr/bin/quorx-archive" export --format png --help >"$tmp/help.txt" 2>&1 ||
    fail "the installed program does not load its window module: $(tail -3 "$tmp/help.txt")"
else
  fail "cmake --install failed: $(tail -3 "$tmp/install.log")"
fi

# deps.sh as a user without sudo, with a package missing: one line naming the
# apt-get command to run as root, and a non-zero exit.
mkdir -p "$tmp/bin"
printf '#!/bin/sh\nexit 1\n' >"$tmp/bin/dpkg-query"
chmod 755 "$tmp/bin/dpkg-query" "$tmp" "$tmp/bin"
for t in id grep bash env; do ln -s "$(command -v $t)" "$tmp/bin/$t"; done
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  command -v setpriv >/dev/null && as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
if [ "$(id -u)" -ne 0 ] || [ ${#as_user[@]} -gt 0 ]; then
  cp "$src/deps.sh" "$tmp/deps.sh" && chmod 755 "$tmp/deps.sh"
  out=$("${as_user[@]}" env -i PATH="$tmp/bin" bash "$tmp/deps.sh" 2>&1)
  rc=$?
  [ $rc -ne 0 ] || fail "deps.sh without sudo exits 0"
  [ "$(printf '%s\n' "$out" | wc -l)" -eq 1 ] || fail "deps.sh without sudo says more than one line: $out"
  [[ $out == *"apt-get install"*"qt6-base-dev"* ]] || fail "deps.sh without sudo does not name the install command: $out"
  [[ $out != *"command not found"* ]] || fail "deps.sh without sudo runs a missing command: $out"
fi

# deps.sh package installs without the recommended packages: every install it
# runs says --no-install-recommends (apt-get and sudo stand-ins record the calls).
mkdir -p "$tmp/apt"
printf '#!/bin/sh\nexit 1\n' >"$tmp/apt/dpkg-query"
printf '#!/bin/sh\necho "$*" >>"%s/apt.log"\n' "$tmp" >"$tmp/apt/apt-get"
printf '#!/bin/sh\nexec "$@"\n' >"$tmp/apt/sudo"
chmod 755 "$tmp/apt/dpkg-query" "$tmp/apt/apt-get" "$tmp/apt/sudo"
for t in id grep bash env; do ln -s "$(command -v $t)" "$tmp/apt/$t"; done
out=$(env -i PATH="$tmp/apt" bash "$src/deps.sh" package 2>&1) || fail "deps.sh package failed: $out"
installs=$(grep -w install "$tmp/apt.log" 2>/dev/null)
[[ $installs == *devscripts* && $installs == *qt6-base-dev* ]] || fail "deps.sh package does not install its packages: $installs"
if printf '%s\n' "$installs" | grep -qv -e '--no-install-recommends'; then
  fail "deps.sh package installs with the recommended packages: $installs"
fi

[ $failures -eq 0 ] && echo "package files: all checks passed"
exit $((failures > 0))
