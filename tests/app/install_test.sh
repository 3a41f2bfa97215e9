#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a desktop and a
# shell need: the programs, the manual, a valid desktop entry, AppStream
# metadata, the icon, the MIME type, the man pages and the completion.
# Usage: install_test.sh BUILD_FOLDER VERSION
set -euo pipefail

build=$1
version=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "install: $*"; exit 1; }
for file in bin/orbelune bin/orbelune-cli; do
  [[ -x $prefix/$file ]] || fail "$file missing or not executable"
done
for file in share/orbelune/Manual.pdf share/applications/orbelune.desktop \
            share/icons/hicolor/48x48/apps/orbelune.png share/icons/hicolor/256x256/apps/orbelune.png \
            share/mime/packages/orbelune-sysex.xml share/metainfo/org.orbelune.Orbelune.metainfo.xml \
            share/man/man1/orbelune.1 share/man/man1/orbelune-cli.1 \
            share/bash-completion/completions/orbelune-cli; do
  [[ -s $prefix/$file ]] || fail "$file missing"
done

desktop-file-validate "$prefix/share/applications/orbelune.desktop" || fail "desktop entry refused"
grep -q '^MimeType=application/x-sysex;$' "$prefix/share/applications/orbelune.desktop" || fail "no MimeType"
grep -q '^Exec=orbelune %f$' "$prefix/share/applications/orbelune.desktop" || fail "Exec takes no file"
appstreamcli validate --no-net "$prefix/share/metainfo/org.orbelune.Orbelune.metainfo.xml" >/dev/null ||
  fail "AppStream metadata refused"
bash -n "$prefix/share/bash-completion/completions/orbelune-cli" || fail "completion is no valid bash"
for page in orbelune orbelune-cli; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/$page.1" 2>&1 >/dev/null)
  [[ -z $warnings ]] || fail "man page $page: $warnings"
done

# The MIME database that file managers read accepts the type and maps .syx to it.
update-mime-database "$prefix/share/mime" || fail "MIME type refused"
grep -q 'application/x-sysex:\*\.syx' "$prefix/share/mime/globs" || fail ".syx not mapped to application/x-sysex"
grep -q 'application/x-sysex' "$prefix/share/mime/magic" || fail "no magic rule for DeepMind dumps"

"$prefix/bin/orbelune-cli" --help >/dev/null || fail "installed orbelune-cli does not run"
[[ $("$prefix/bin/orbelune-cli" --version) == "orbelune-cli $version" ]] || fail "orbelune-cli --version"
[[ $(env -u DISPLAY QT_QPA_PLATFORM= "$prefix/bin/orbelune" --version) == "orbelune $version" ]] ||
  fail "orbelune --version needs no display"
env -u DISPLAY QT_QPA_PLATFORM= "$prefix/bin/orbelune" --help | grep -q FILE || fail "orbelune --help"
echo "installed and valid"
