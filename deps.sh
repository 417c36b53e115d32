#!/usr/bin/env bash
# Installs the Debian 12 packages the program needs; `deps.sh test` adds what
# the tests need. Packages already present are skipped quickly.
set -euo pipefail

run_pkgs=(libqt6widgets6 libqt6concurrent6 libqt6printsupport6 libqt6svg6 libqt6network6 libqcustomplot2.1-qt6 libzip4 libinih1
          qt6-qpa-plugins qt6-translations-l10n xdg-utils fonts-dejavu-core)
build_pkgs=(g++ cmake ninja-build pkg-config qt6-base-dev qt6-svg-dev libqcustomplot-dev libzip-dev libinih-dev
            libgl-dev libbenchmark-dev)
test_pkgs=(xvfb xauth libx11-dev libxdamage-dev xdotool xclip imagemagick poppler-utils emf2svg librsvg2-bin unzip zip file x11-utils e2fsprogs)

want=("${run_pkgs[@]}" "${build_pkgs[@]}")
if [ "${1:-}" = test ]; then want+=("${test_pkgs[@]}"); fi

missing=()
for p in "${want[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
