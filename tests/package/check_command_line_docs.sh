#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The command line's documentation follows the program: the man page renders
# without warnings and documents every subcommand, option and format that the
# program's --help names; the package description names the export formats;
# the bash completion is installed and completes from the program's own help.
# Usage: check_command_line_docs.sh SOURCE_DIR BUILD_DIR PROGRAM
set -uo pipefail
src=$1 build=$2 program=$3
page=$src/debian/quorx-archive.1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
export LC_ALL=C.UTF-8

# The man page: no warnings, and the sections a reader looks for.
out=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >"$tmp/page.txt") || fail "man -l failed: $out"
[ -z "$out" ] || fail "man reports: $out"
for section in NAME SYNOPSIS DESCRIPTION COMMANDS OPTIONS 'EXIT STATUS' ENVIRONMENT FILES EXAMPLES; do
  grep -qx "$section" "$tmp/page.txt" || fail "the man page has no section $section"
done

# Every subcommand of --help has its part, and every option of its --help is
# documented (hidden ones are not listed by --help).
commands=$("$program" --help | sed -n '/^Commands:/,/^$/s/^  \([a-z][a-z0-9-]*\) .*/\1/p')
[ -n "$commands" ] || fail "--help names no subcommand"
for command in $commands; do
  grep -qx "   $command" "$tmp/page.txt" || fail "the man page has no part for the subcommand $command"
  for option in $("$program" "$command" --help | sed -n 's/^ *\(-[a-z?], \)\{0,1\}\(--[a-z-]*\).*/\2/p'); do
    [ "$option" = --help-all ] && continue
    grep -q -- "$option" "$tmp/page.txt" || fail "the man page does not document $command $option"
  done
done
formats=$("$program" export --help | tr -s ' \n' '  ' | sed -n 's/.*Comma list of \([a-z0-9,]*\).*/\1/p')
[ -n "$formats" ] || fail "export --help lists no format"
for format in ${formats//,/ }; do
  grep -qw -- "$format" "$tmp/page.txt" || fail "the man page does not document the format $format"
done

# The package description: "apt search netcdf" (or csv, json) finds the package.
description=$(sed -n '/^Description:/,$p' "$src/debian/control")
for word in CSV JSON netCDF charts; do
  grep -qw "$word" <<<"$description" || fail "the package description does not say $word"
done

# The completion: installed where bash-completion looks, and it completes the
# subcommands, the options, the formats of a comma list and the ascent files.
if cmake --install "$build" --prefix "$tmp/usr" >"$tmp/install.log" 2>&1; then
  completion=$tmp/usr/share/bash-completion/completions/quorx-archive
  if [ -f "$completion" ]; then
    mkdir -p "$tmp/arc" && touch "$tmp/arc/26030312.EDT" "$tmp/arc/26030312.RES"
    complete_words() {  # the completions of the command line "$@" (the last word is the one completed)
      (cd "$tmp" && bash -c 'shopt -s extglob; source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
                  _quorx_archive; printf "%s\n" "${COMPREPLY[@]}"' bash "$completion" "$@")
    }
    [ "$(complete_words "$program" ex)" = export ] || fail "the completion does not give the subcommand export"
    # Each answer is taken whole before it is searched: "grep -q" leaving a pipe
    # early fails the writer with SIGPIPE, which pipefail would count as a failure.
    options=$(complete_words "$program" export --fo)
    grep -qx -- --format <<<"$options" || fail "the completion does not give --format"
    [ "$(complete_words "$program" export --format csv,j)" = csv,json ] || fail "the completion does not complete a format list"
    after_csv=$(complete_words "$program" export --format csv,)
    grep -qx csv,nc <<<"$after_csv" || fail "the completion does not offer nc after csv,"
    grep -qx csv,csv <<<"$after_csv" && fail "the completion offers a format twice"
    [ "$(complete_words "$program" export arc/2603)" = arc/26030312.EDT ] || fail "the completion does not give the ascent file"
  else
    fail "cmake --install does not install the bash completion"
  fi
else
  fail "cmake --install failed: $(tail -3 "$tmp/install.log")"
fi

[ $failures -eq 0 ] && echo "command-line documentation: all checks passed"
exit $((failures > 0))
