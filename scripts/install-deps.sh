#!/usr/bin/env bash
# Installs the Debian 12 packages Corvanta needs to build, test and run.
# Skips everything that is already there; uses sudo when not root.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build pkg-config mold
  # core libraries
  libicu-dev libboost-regex-dev libcurl4-openssl-dev libsimpleini-dev liberfa-dev libxlsxwriter-dev
  # updater: minisign signatures (libsodium), the release script, unpacking
  libsodium-dev minisign tar util-linux
  # mirror server: Boost.Beast (headers), its two name stores; the tests
  # start a private PostgreSQL cluster with the server binaries
  libboost-dev libsqlite3-dev libpq-dev postgresql
  # desktop
  qt6-base-dev qt6-svg-dev qt6-webengine-dev libgl-dev fonts-wqy-microhei
  # fonts of the content pages: tone letters (DejaVu) and the characters (Noto CJK)
  fonts-noto-cjk fonts-dejavu-core
  qt6-translations-l10n
  # tests, benchmarks, screenshots
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth
  # the GUI tests and screenshots under a window manager (xprop: its readiness)
  openbox x11-utils
  # fuzzing and sanitizers (make fuzz), the Debian package and its test
  clang libclang-rt-14-dev dpkg-dev file desktop-file-utils appstream curl python3
  # manual pages made from --help at build time; the package check
  help2man lintian
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  sudo=(sudo)
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -o DPkg::Lock::Timeout=600
"${sudo[@]}" apt-get install -y --no-install-recommends -o DPkg::Lock::Timeout=600 "${missing[@]}"
