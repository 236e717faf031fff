#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Skyleap needs.
# Safe to run again: packages already present are left alone and nothing is fetched.
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential cmake ninja-build pkg-config clang-format git
  # fuzzing: clang with libFuzzer (scripts/fuzz.sh)
  clang libclang-rt-14-dev
  # engine libraries
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libbox2d-dev
  # data, network, server
  nlohmann-json3-dev libcurl4-openssl-dev libsqlite3-dev libcpp-httplib-dev libsecret-1-dev
  # play.sh asks whether a game server answers already
  curl
  # the game's server: HTTP (Boost.Beast), PINs and tokens, PostgreSQL client and a local cluster for tests
  libboost-dev libsodium-dev libpq-dev postgresql-15
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev wrk
  # fonts: Latin and CJK
  fonts-dejavu-core fonts-wqy-microhei
  # windowed checks and sound tools
  xvfb xauth sox dbus-daemon
)

missing=()
for pkg in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all ${#PACKAGES[@]} packages present"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
echo "install-deps: done"
