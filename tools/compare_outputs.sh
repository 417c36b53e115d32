#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# tools/compare_outputs.sh BEFORE_BUILD AFTER_BUILD
# Checks that a change meant to leave behaviour alone did: both builds' programs
# export every ascent of one demo archive in every format, and the files must be
# equal byte for byte (a PDF but for its creation time). The demo archive is written once, by AFTER_BUILD's
# generator, for a fixed clock time. Exits 0 when every file is equal, 1 when
# one differs or is missing on one side, 2 on wrong use.
set -euo pipefail
if [ $# -ne 2 ] || [ ! -x "$1/app/quorx-archive" ] || [ ! -x "$2/app/quorx-archive" ]; then
  echo "usage: $0 BEFORE_BUILD AFTER_BUILD (build folders holding app/quorx-archive)" >&2
  exit 2
fi
before=$(cd "$1" && pwd) after=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

make_archive() {
  "$after/tools/demo/quorx-demo-archive" "$work/archive" --now "2026-12-22 10:00" >/dev/null
}

export_all() {  # export_all <build> <out>
  mkdir -p "$2"
  # Config and state folders of their own, so no settings or log of the user's count.
  # A fixed hash seed: the PDF writer embeds fonts in its hash tables' order.
  XDG_CONFIG_HOME="$work/config" XDG_STATE_HOME="$work/state" XDG_CACHE_HOME="$work/cache" QT_QPA_PLATFORM=offscreen QT_HASH_SEED=0 \
    "$1/app/quorx-archive" export --archive "$work/archive" --from 26110100 --to 26123123 \
      --format csv,json,nc,png,svg,pdf,emf,bmp,report --out "$2" --jobs 2 --quiet
}

same() {  # same <file a> <file b>: equal bytes; a PDF's creation time is left out
  case "$1" in
    *.pdf) python3 - "$1" "$2" <<'PY'
import re, sys
a, b = (re.sub(rb'/CreationDate \(D:[0-9]+Z?\)', b'', open(p, 'rb').read()) for p in sys.argv[1:3])
sys.exit(0 if a == b else 1)
PY
    ;;
    *) cmp -s "$1" "$2" ;;
  esac
}

compare() {  # compare <dir a> <dir b>: prints each difference, returns 1 on any
  local status=0
  while IFS= read -r f; do
    if [ ! -f "$2/$f" ]; then echo "only before: $f"; status=1
    elif ! same "$1/$f" "$2/$f"; then echo "differs: $f"; status=1
    fi
  done < <(cd "$1" && find . -type f | sort)
  while IFS= read -r f; do
    [ -f "$1/$f" ] || { echo "only after: $f"; status=1; }
  done < <(cd "$2" && find . -type f | sort)
  return $status
}

make_archive
export_all "$before" "$work/before"
export_all "$after" "$work/after"
count=$(find "$work/after" -type f | wc -l)
if compare "$work/before" "$work/after"; then
  echo "$count files, all equal byte for byte"
else
  echo "some of $count files differ" >&2
  exit 1
fi
