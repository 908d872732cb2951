#!/usr/bin/env bash
# Dev-time only: the Debian sources that tools/ reads to regenerate data/.
# A build never needs these.
set -euo pipefail
packages=(unicode-data libopencc-data opencc python3 python3-jieba python3-numpy)
# node and npm come with the machine; tools/ installs its npm packages locally.
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=(); [ "$(id -u)" -ne 0 ] && sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -o DPkg::Lock::Timeout=600
"${sudo[@]}" apt-get install -y --no-install-recommends -o DPkg::Lock::Timeout=600 "${missing[@]}"
