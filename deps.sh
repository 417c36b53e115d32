#!/usr/bin/env bash
# Installs the Debian 12 packages the program needs; `deps.sh test` adds what
# the tests need. Packages already present are skipped quickly.
set -euo pipefail

run_pkgs=(libqt6widgets6 libqt6concurrent6 libqt6printsupport6 libcups2 libqt6svg6 libqt6network6 libqcustomplot2.1-qt6 libzip4 libinih1
          qt6-qpa-plugins qt6-translations-l10n xdg-utils fonts-dejavu-core libnetcdf19)
build_pkgs=(g++ cmake ninja-build pkg-config qt6-base-dev qt6-svg-dev libqcustomplot-dev libzip-dev libinih-dev libcups2-dev
            libgl-dev libbenchmark-dev libnetcdf-dev libpng-dev)
test_pkgs=(xvfb xauth xdotool xclip imagemagick poppler-utils emf2svg librsvg2-bin unzip zip file x11-utils e2fsprogs
           netcdf-bin python3-netcdf4 python3-xarray python3-numpy python3-matplotlib)
# The print tests start a cupsd of their own. Without the recommended packages:
# those bring the machine's own printer discovery (cups-browsed, avahi), which
# the tests must not start or use.
print_test_pkgs=(cups-daemon cups-client)

want=("${run_pkgs[@]}" "${build_pkgs[@]}")
bare=()
if [ "${1:-}" = test ]; then want+=("${test_pkgs[@]}"); bare+=("${print_test_pkgs[@]}"); fi

absent() {  # absent <packages...>: those not installed
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      echo "$p"
    fi
  done
}
mapfile -t missing < <(absent "${want[@]}")
mapfile -t missing_bare < <(absent ${bare[@]+"${bare[@]}"})
[ ${#missing[@]} -eq 0 ] && [ ${#missing_bare[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]} ${missing_bare[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
"${sudo_cmd[@]}" apt-get update -qq
if [ ${#missing[@]} -gt 0 ]; then
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi
if [ ${#missing_bare[@]} -gt 0 ]; then
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing_bare[@]}"
fi
