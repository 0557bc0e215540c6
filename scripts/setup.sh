#!/usr/bin/env bash
# Installs what the build needs, from Debian's archive only. Every package is named here.
set -euo pipefail

packages=(
    build-essential g++ cmake ninja-build pkg-config make
    clang libclang-rt-14-dev clang-format
    libsdl2-dev libsdl2-mixer-dev
    libavformat-dev libavcodec-dev libavutil-dev libswresample-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth libx11-dev x11-apps
    python3  # test scripts read shots and check the docs
    imagemagick  # the network set-up run blanks the rows that differ run to run before hashing its shots
    ccache  # optional: -DCMAKE_CXX_COMPILER_LAUNCHER=ccache lets several checkouts share objects
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
    echo "setup: missing packages (${missing[*]}); run 'make setup' as root" >&2
    exit 1
fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
