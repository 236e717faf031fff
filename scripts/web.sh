#!/usr/bin/env bash
# Builds Skyleap for the browser and serves it on 127.0.0.1.
#   scripts/web.sh               build, then serve on a free port (the address is printed)
#   scripts/web.sh --build-only  build only (build/web/site holds the page)
#   scripts/web.sh --port N      serve on port N
# The six libraries the engine links are built once from Debian's sources, at the versions the
# native build uses, into build/web-prefix; later runs reuse them. Set JOBS to bound the build.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BUILD_ONLY=0
PORT=0
while [ $# -gt 0 ]; do
  case "$1" in
    --build-only) BUILD_ONLY=1 ;;
    --port) PORT=${2:?--port needs a number}; shift ;;
    -h|--help) sed -n '2,7p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web.sh: unknown option $1 (try --help)" >&2; exit 2 ;;
  esac
  shift
done
JOBS=${JOBS:-$(nproc)}
PREFIX=$ROOT/build/web-prefix
SRC=$ROOT/build/web-src
OUT=$ROOT/build/web

# --- what the web build needs (the native packages give the pinned source versions) ---------
bash scripts/install-deps.sh
WEB_PACKAGES=(emscripten dpkg-dev chromium fonttools)
missing=()
for pkg in "${WEB_PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
done
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "web.sh: installing ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# emscripten's JavaScript tools look for Debian's node modules (acorn) here.
export NODE_PATH=/usr/share/nodejs
# Node 20's own fetch breaks emscripten's tools.
export NODE_OPTIONS=--no-experimental-fetch

# --- sources of the six libraries ------------------------------------------------------------
# apt-get source needs a deb-src entry; add one beside Debian's own entry when there is none.
ensure_deb_src() {
  if grep -rqs '^\(Types:.*deb-src\|deb-src \)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    return
  fi
  local own=/etc/apt/sources.list.d/debian.sources
  [ -f "$own" ] || { echo "web.sh: no deb-src entry and no $own to copy it from" >&2; exit 1; }
  echo "web.sh: adding a deb-src entry beside $own"
  sed 's/^Types: deb$/Types: deb-src/' "$own" | $SUDO tee /etc/apt/sources.list.d/skyleap-src.sources >/dev/null
  $SUDO apt-get update -qq
}

# fetch_source SOURCE_PACKAGE BINARY_PACKAGE: unpacks the source at the binary's version.
fetch_source() {
  local src=$1 bin=$2 version
  version=$(dpkg-query -W -f='${source:Version}' "$bin")
  local stamp=$SRC/$src-$version.fetched
  [ -f "$stamp" ] && return
  ensure_deb_src
  mkdir -p "$SRC"
  (cd "$SRC" && apt-get source -qq -o APT::Sandbox::User=root --download-only "$src=$version" && dpkg-source -x --no-check ./"${src}_${version#*:}.dsc" "$src-$version" >/dev/null)
  touch "$stamp"
}

# --- the libraries, built once into the prefix -----------------------------------------------
# build_library NAME SOURCE_DIR [CMAKE_OPTION...]: configures, builds and installs one library;
# its stamp names the source version, so a new Debian version rebuilds it.
build_library() {
  local name=$1 dir=$2
  shift 2
  local stamp=$PREFIX/.$name-$(basename "$dir").built
  [ -f "$stamp" ] && return
  echo "web.sh: building $name for the web"
  rm -rf "$OUT-libs/$name"
  emcmake cmake -S "$dir" -B "$OUT-libs/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$OUT-libs/$name.log" 2>&1 \
    || { tail -30 "$OUT-libs/$name.log"; exit 1; }
  cmake --build "$OUT-libs/$name" -j "$JOBS" >>"$OUT-libs/$name.log" 2>&1 \
    && cmake --install "$OUT-libs/$name" >>"$OUT-libs/$name.log" 2>&1 \
    || { tail -30 "$OUT-libs/$name.log"; exit 1; }
  touch "$stamp"
}

fetch_source libsdl2 libsdl2-dev
fetch_source libsdl2-image libsdl2-image-dev
fetch_source libsdl2-ttf libsdl2-ttf-dev
fetch_source libsdl2-mixer libsdl2-mixer-dev
fetch_source freetype libfreetype-dev
fetch_source box2d libbox2d-dev
src_dir() { ls -d "$SRC/$1"-[0-9]*/ | head -1; }
mkdir -p "$PREFIX" "$OUT-libs"
build_library sdl2 "$(src_dir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF
build_library freetype "$(src_dir freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
# "Vendored" only keeps its CMake package from asking for libpng, which the built-in decoder
# replaces; there is nothing vendored to build.
build_library sdl2-image "$(src_dir libsdl2-image)" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=ON \
  -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_GIF=OFF \
  -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF \
  -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
build_library sdl2-ttf "$(src_dir libsdl2-ttf)" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF
build_library sdl2-mixer "$(src_dir libsdl2-mixer)" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
  -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
  -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON
build_library box2d "$(src_dir box2d)" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
# nlohmann-json is only headers: the native package's, with its CMake package, in the prefix.
if [ ! -f "$PREFIX/include/nlohmann/json.hpp" ]; then
  mkdir -p "$PREFIX/include" "$PREFIX/share/cmake"
  cp -r /usr/include/nlohmann "$PREFIX/include/"
  cp -r /usr/share/cmake/nlohmann_json "$PREFIX/share/cmake/"
fi

# --- the game --------------------------------------------------------------------------------
echo "web.sh: building the game for the web"
emcmake cmake -S . -B "$OUT/game" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" >"$OUT-libs/game-configure.log" 2>&1 \
  || { tail -30 "$OUT-libs/game-configure.log"; exit 1; }
cmake --build "$OUT/game" -j "$JOBS" --target skyleap >"$OUT-libs/game-build.log" 2>&1 \
  || { grep -E -A5 "error|FAILED" "$OUT-libs/game-build.log" | head -60; exit 1; }

# --- the page and its asset bundle -----------------------------------------------------------
SITE=$OUT/site
BUNDLE=$OUT/bundle/assets
rm -rf "$SITE" "$OUT/bundle"
mkdir -p "$SITE" "$BUNDLE"
cp -r assets/. "$BUNDLE/"
rm -rf "$BUNDLE/sprites/test"  # the art of the engine's tests and galleries
# Only the characters the game shows: fails when a text table uses one its font lacks.
/usr/bin/python3 web/subset_fonts.py . "$BUNDLE/fonts"
python3 /usr/share/emscripten/tools/file_packager.py "$SITE/skyleap.data" \
  --preload "$BUNDLE@/assets" --js-output="$SITE/skyleap.data.js" >"$OUT/bundle.log" 2>&1 \
  || { cat "$OUT/bundle.log"; exit 1; }
cp "$OUT/game/apps/skyleap/skyleap.js" "$OUT/game/apps/skyleap/skyleap.wasm" "$SITE/"
cp web/index.html web/page.js web/favicon.svg "$SITE/"
echo "web: the page is in $SITE ($(du -sk "$SITE" | cut -f1) KiB)"

if [ "$BUILD_ONLY" -eq 1 ]; then
  exit 0
fi
exec python3 web/serve.py "$SITE" "$PORT"
