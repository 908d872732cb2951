#!/usr/bin/env bash
# Signs a release package for corvanta-updater (minisign format).
#
#   tools/sign-release.sh [-k SECRET_KEY] VERSION PACKAGE.tar.gz [INSTALL_ROOT]
#
# With INSTALL_ROOT (a tree holding bin/corvanta and share/corvanta) the
# package is first made from it. The version goes into the signed trusted
# comment, where the updater reads it; it refuses anything not newer than the
# version it runs. The signature is written to PACKAGE.tar.gz.minisig; publish
# both files side by side and put the package's address into the mirror's
# version file ("最新版下载地址"). The default key is minisign's own default
# (~/.minisign/minisign.key); keep it off this repository.
set -euo pipefail

key="${HOME}/.minisign/minisign.key"
if [[ "${1:-}" == "-k" ]]; then
  key="$2"
  shift 2
fi
if [[ $# -lt 2 || $# -gt 3 ]]; then
  sed -n '3,4p' "$0" >&2
  exit 2
fi
version="$1"
package="$2"
root="${3:-}"

# The updater compares versions as decimal numbers ("8.01" > "8.0"): a
# second dot ("8.0.1") would read as 8.0 and never install.
if ! [[ "$version" =~ ^[0-9]{1,4}(\.[0-9]{1,6})?$ ]]; then
  echo "sign-release: version must be a decimal number such as 8.1 or 8.01, not '$version'" >&2
  exit 2
fi
if [[ -n "$root" ]]; then
  if [[ ! -x "$root/bin/corvanta" ]]; then
    echo "sign-release: $root holds no bin/corvanta" >&2
    exit 2
  fi
  # The marker of a self-contained tree: the updater replaces only such trees.
  touch "$root/.corvanta-install"
  tar -czf "$package" -C "$root" --owner=0 --group=0 --numeric-owner .
fi
if [[ ! -f "$package" ]]; then
  echo "sign-release: no package $package" >&2
  exit 2
fi
minisign -S -s "$key" -m "$package" -x "$package.minisig" \
  -t "corvanta-version:$version file:$(basename "$package")"
echo "signed $package as version $version"
