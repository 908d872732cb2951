#!/usr/bin/env bash
# Builds the Debian package from the build tree, unpacks it into a throwaway
# root with dpkg -x and runs the programs from there: corvanta-cli, and the
# mirror on loopback when the package holds it. Also checks the package's
# dependencies and the desktop files it installs.
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
mirror_pid=
cleanup() {
  if [ -n "$mirror_pid" ]; then kill "$mirror_pid" 2>/dev/null || true; wait "$mirror_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "package test: $*" >&2; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb=$(ls "$work"/out/*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for lib in libc6 libstdc++6 libicu72 libqt6widgets6 libcurl4 liberfa1; do
  grep -q "$lib" <<<"$depends" || fail "dependency $lib missing (dpkg-shlibdeps did not run?)"
done

root=$work/root
dpkg -x "$deb" "$root"
usr=$root/usr
for f in bin/corvanta bin/corvanta-cli share/applications/org.corvanta.Corvanta.desktop \
  share/metainfo/org.corvanta.Corvanta.metainfo.xml share/icons/hicolor/scalable/apps/org.corvanta.Corvanta.svg \
  share/icons/hicolor/48x48/apps/org.corvanta.Corvanta.png; do
  [ -e "$usr/$f" ] || fail "$f not in the package"
done
desktop-file-validate "$usr/share/applications/org.corvanta.Corvanta.desktop"
appstreamcli validate --no-net "$usr/share/metainfo/org.corvanta.Corvanta.metainfo.xml" >/dev/null

# Documentation: copyright, changelog and one manual page per program.
for f in share/doc/corvanta/copyright share/doc/corvanta/changelog.gz share/lintian/overrides/corvanta; do
  [ -s "$usr/$f" ] || fail "$f missing or empty"
done
grep -q '^Files: data/mirror/company-names.txt' "$usr/share/doc/corvanta/copyright" ||
  fail "the copyright file does not list the name corpus"
maintainer=$(dpkg-deb -f "$deb" Maintainer)
grep -q '@corvanta.org>$' <<<"$maintainer" || fail "maintainer without a project mailbox: $maintainer"

# Every program answers --version and --help without a display and has its
# manual page, made from that help.
version=$(dpkg-deb -f "$deb" Version)
for program in corvanta corvanta-cli corvanta-mirror corvanta-updater; do
  [ -x "$usr/bin/$program" ] || fail "$program not in the package"
  v=$(env -i PATH=/usr/bin:/bin "$usr/bin/$program" --version) || fail "$program --version failed"
  [ "$(head -n1 <<<"$v")" = "$program (Corvanta) $version" ] || fail "$program --version printed: $v"
  h=$(env -i PATH=/usr/bin:/bin "$usr/bin/$program" --help) || fail "$program --help failed"
  grep -q -- '--version' <<<"$h" || fail "$program --help does not mention --version"
  page=$usr/share/man/man1/$program.1.gz
  [ -s "$page" ] || fail "no manual page for $program"
  zcat "$page" | grep -q '^\.SH DESCRIPTION' || fail "manual page of $program has no description"
  zcat "$page" | grep -qF "$version" || fail "manual page of $program does not name version $version"
done

# No empty files: each one is a mistake of the build (a stamp, a lost output).
empty=$(find "$root" -type f -empty)
[ -z "$empty" ] || fail "empty files in the package: $empty"

# lintian: clean apart from what the overrides explain. It takes minutes over
# the tens of thousands of content pages, so it runs on request
# (CORVANTA_LINTIAN=1, as the release check does).
if [ "${CORVANTA_LINTIAN:-0}" = 1 ]; then
  command -v lintian >/dev/null || fail "CORVANTA_LINTIAN=1 but lintian is not installed"
  lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 ||
    { cat "$work/lintian.log" >&2; fail "lintian reported problems"; }
  echo "lintian: clean"
fi

out=$(env -i PATH=/usr/bin:/bin "$usr/bin/corvanta-cli" lookup 澜鹭)
grep -q $'^澜\t' <<<"$out" || fail "corvanta-cli from the package printed: $out"

if [ -x "$usr/bin/corvanta-mirror" ]; then
  content=$usr/share/corvanta/content
  [ -d "$content" ] || { content=$work/content; mkdir -p "$content"; }
  port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  db=()
  [ -f "$usr/share/corvanta/names.db" ] && db=(--db "$usr/share/corvanta/names.db")
  (cd "$work" && exec env -i PATH=/usr/bin:/bin HOME="$work" "$usr/bin/corvanta-mirror" serve \
    --root "$content" "${db[@]}" --listen "127.0.0.1:$port") >"$work/mirror.log" 2>&1 &
  mirror_pid=$!
  answered=
  for _ in $(seq 1 100); do
    if status=$(curl -s -o /dev/null -m 2 -w '%{http_code}' "http://127.0.0.1:$port/") && [ "$status" != 000 ]; then
      answered=$status
      break
    fi
    kill -0 "$mirror_pid" 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$answered" ] || { cat "$work/mirror.log" >&2; fail "the mirror from the package did not answer"; }
  echo "mirror answered HTTP $answered"
fi
echo "package test: ok"
