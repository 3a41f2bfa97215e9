#!/usr/bin/env bash
# Installs, from Debian's archive, what Orbelune needs: to build and run it,
# with --tests also what its tests, fuzzing and packaging checks use, and
# with --bench what bench/run.sh measures with.
# Safe to run again: when everything is present it only asks dpkg and returns.
set -euo pipefail

packages=(
  g++
  cmake
  ninja-build
  libcli11-dev
  libsqlite3-dev
  librtmidi-dev
  libjack-jackd2-dev
  qt6-base-dev
  libxcb1-dev
)
if [[ ${1:-} == --tests ]]; then
  packages+=(
    ccache
    gdb
    googletest
    libgtest-dev
    clang
    libclang-rt-14-dev
    xvfb
    xauth
    x11-utils
    python3-xlrd
    desktop-file-utils
    shared-mime-info
    appstream
    man-db
    dpkg-dev
    file
    jackd2
    libxml2-utils
    ardour-data
  )
fi
if [[ ${1:-} == --bench ]]; then
  packages+=(
    libx11-dev
    python3
    xvfb
    xauth
    x11-utils
  )
fi

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ $status == "install ok installed" ]] || missing+=("$package")
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

as_root=()
if ((EUID != 0)); then
  as_root=(sudo)
fi

echo "Installing: ${missing[*]}"
# jackd2 would ask whether to give realtime rights to audio users: no.
echo "jackd2 jackd/tweak_rt_limits boolean false" | "${as_root[@]}" debconf-set-selections
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
  -o DPkg::Lock::Timeout=600 "${missing[@]}"
