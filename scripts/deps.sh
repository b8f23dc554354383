#!/usr/bin/env bash
# Installs the Debian packages the build needs, when any is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-svg-dev libgl-dev
  qt6-qpa-plugins # the display plug-ins the program tavo opens its windows with
  qt6-translations-l10n # Russian file, print and message dialogs of Qt
  libgtest-dev libgmock-dev libbenchmark-dev
  libarchive-dev
  libxlsxwriter-dev # the results export as .xlsx workbooks
  python3-openpyxl # the tests read the exported workbooks back with it (/usr/bin/python3)
  nettle-dev # the checksum of the installer's payload
  clang libclang-rt-14-dev
  fonts-liberation fontconfig
  locales # locale sources: a test reads numbers under a decimal-comma locale
  # The exit test: the program under a real X server and a window manager,
  # driven from the keyboard, closed by a small X client of the tests.
  xvfb xauth openbox xdotool libx11-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}" >&2
# sudo resets the environment, so the frontend setting goes on its command line.
as_root=(env DEBIAN_FRONTEND=noninteractive)
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "deps.sh: not root and sudo is not installed; as root run:" >&2
    echo "  apt-get install --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
  as_root=(sudo DEBIAN_FRONTEND=noninteractive)
fi
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
