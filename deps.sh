#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian 12 packages the program needs; `deps.sh test` adds what
# the tests need, `deps.sh package` what building the Debian package needs.
# Packages already present are skipped quickly.
set -euo pipefail

# The fonts the window is laid out and tested with: the run group installs the
# same set as the test group, so the program looks the same after either command.
font_pkgs=(fonts-dejavu-core fonts-dejavu-extra fonts-noto-mono fonts-droid-fallback fonts-urw-base35)
run_pkgs=(libqt6widgets6 libqt6concurrent6 libqt6printsupport6 libcups2 libqt6svg6 libqt6network6 libqcustomplot2.1-qt6
          libzip4 libinih1 libnetcdf19 libgeographiclib23 libeccodes0 qt6-qpa-plugins qt6-translations-l10n xdg-utils "${font_pkgs[@]}")
build_pkgs=(g++ cmake ninja-build pkg-config qt6-base-dev qt6-svg-dev libqcustomplot-dev libzip-dev libinih-dev libcups2-dev
            libgl-dev libbenchmark-dev libnetcdf-dev libpng-dev libfontconfig-dev libgeographiclib-dev libeccodes-dev
            qt6-l10n-tools)
# clang and its runtime build the fuzz harnesses; the validators check the
# desktop entry, the MIME type and the AppStream file; netCDF tools and Python
# read the command-line export back; matplotlib runs the export's yardstick;
# xarray merges a month of netCDF files with dask; man renders the man page;
# strace shows that written files are synced before they are renamed.
test_pkgs=(xvfb xauth libx11-dev libxdamage-dev xdotool xclip imagemagick poppler-utils emf2svg librsvg2-bin unzip zip file x11-utils e2fsprogs
           clang libclang-rt-14-dev desktop-file-utils shared-mime-info appstream libxml2-utils "${font_pkgs[@]}"
           netcdf-bin python3-netcdf4 python3-xarray python3-pandas python3-dask python3-numpy python3-matplotlib libeccodes-tools man-db
           strace)
# The print tests start a cupsd of their own. Without the recommended packages:
# those bring the machine's own printer discovery (cups-browsed, avahi), which
# the tests must not start or use.
print_test_pkgs=(cups-daemon cups-client)
package_pkgs=(debhelper devscripts dpkg-dev lintian fakeroot desktop-file-utils shared-mime-info appstream)

want=("${run_pkgs[@]}" "${build_pkgs[@]}")
bare=()
case "${1:-}" in
  test) want+=("${test_pkgs[@]}"); bare+=("${print_test_pkgs[@]}") ;;
  package) bare+=("${want[@]}" "${package_pkgs[@]}"); want=() ;;  # the tools' recommended packages are not needed to build
  "") ;;
  *) echo "usage: $0 [test|package]" >&2; exit 2 ;;
esac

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

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "Missing packages and no sudo; run as root: apt-get update && apt-get install -y ${missing[*]} ${missing_bare[*]}" >&2
    exit 1
  fi
  sudo_cmd=(sudo)
fi
echo "Installing: ${missing[*]} ${missing_bare[*]}"
"${sudo_cmd[@]}" apt-get update -qq
if [ ${#missing[@]} -gt 0 ]; then
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi
if [ ${#missing_bare[@]} -gt 0 ]; then
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing_bare[@]}"
fi
