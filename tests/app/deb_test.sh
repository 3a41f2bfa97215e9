#!/usr/bin/env bash
# Installs the Debian package that cpack made, checks the installed programs
# and man pages, and removes it again, also when a check fails.
# Usage: deb_test.sh PACKAGE.deb
set -euo pipefail

deb=$1
as_root=()
if ((EUID != 0)); then
  as_root=(sudo)
fi
fail() { echo "package: $*"; exit 1; }

if dpkg-query -W -f='${Status}' orbelune 2>/dev/null | grep -q "install ok installed"; then
  fail "an orbelune package is installed already; remove it before testing a new one"
fi
trap '"${as_root[@]}" dpkg -r orbelune >/dev/null 2>&1 || true' EXIT
"${as_root[@]}" dpkg -i "$deb" >/dev/null || fail "dpkg -i refused $deb"

for file in /usr/bin/orbelune /usr/bin/orbelune-cli /usr/share/orbelune/Manual.pdf \
            /usr/share/applications/orbelune.desktop /usr/share/metainfo/org.orbelune.Orbelune.metainfo.xml \
            /usr/share/icons/hicolor/256x256/apps/orbelune.png /usr/share/mime/packages/orbelune-sysex.xml \
            /usr/share/bash-completion/completions/orbelune-cli; do
  [[ -e $file ]] || fail "$file not installed"
done
/usr/bin/orbelune-cli --version | grep -q '^orbelune-cli ' || fail "installed orbelune-cli --version"
man -w orbelune-cli >/dev/null || fail "man -w orbelune-cli"
man -w orbelune >/dev/null || fail "man -w orbelune"

"${as_root[@]}" dpkg -r orbelune >/dev/null || fail "dpkg -r"
trap - EXIT
[[ ! -e /usr/bin/orbelune-cli ]] || fail "dpkg -r left /usr/bin/orbelune-cli"
echo "package installed, run and removed"
