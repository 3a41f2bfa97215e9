#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a desktop needs:
# the programs, the manual, a valid desktop entry, the icon and the MIME type.
# Usage: install_test.sh BUILD_FOLDER
set -euo pipefail

build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "install: $*"; exit 1; }
for file in bin/orbelune bin/orbelune-cli; do
  [[ -x $prefix/$file ]] || fail "$file missing or not executable"
done
for file in share/orbelune/Manual.pdf share/applications/orbelune.desktop \
            share/icons/hicolor/48x48/apps/orbelune.png share/icons/hicolor/256x256/apps/orbelune.png \
            share/mime/packages/orbelune-sysex.xml; do
  [[ -s $prefix/$file ]] || fail "$file missing"
done

desktop-file-validate "$prefix/share/applications/orbelune.desktop" || fail "desktop entry refused"

# The MIME database that file managers read accepts the type and maps .syx to it.
update-mime-database "$prefix/share/mime" || fail "MIME type refused"
grep -q 'application/x-sysex:\*\.syx' "$prefix/share/mime/globs" || fail ".syx not mapped to application/x-sysex"

"$prefix/bin/orbelune-cli" --help >/dev/null || fail "installed orbelune-cli does not run"
echo "installed and valid"
