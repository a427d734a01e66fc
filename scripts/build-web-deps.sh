#!/usr/bin/env bash
# Builds the libraries of the browser build as static WebAssembly libraries, from Debian's own
# source packages: SDL2, freetype, SDL2_ttf, SDL2_mixer, SDL2_image, simdjson, zlib, libzip, giflib
# and GoogleTest.
#
#   scripts/build-web-deps.sh [<build folder>]     (default: build-web)
#
# Everything lands under <build folder>/deps: the sources in src/, the builds in build/, the
# libraries and headers in prefix/. A library already in the prefix, built with the same
# settings, is skipped. apt reads a private list of source archives (deb-src twins of the
# machine's own Debian archives) kept in deps/apt: the machine's apt configuration is not changed.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath -m "${1:-$root/build-web}")"
deps="$build/deps"
prefix="$deps/prefix"
jobs="${JOBS:-$(nproc)}"
toolchain=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake

for tool in emcc cmake ninja dpkg-source; do
  command -v "$tool" >/dev/null || { echo "build-web-deps: $tool is missing (run scripts/install-deps.sh --web)" >&2; exit 1; }
done
mkdir -p "$deps/src" "$deps/build" "$prefix"

# --- a private apt that lists Debian's source packages ---------------------------------------
apt_dir="$deps/apt"
apt_opts=(
  -o "Dir::Etc::SourceList=$apt_dir/sources.list"
  -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
  -o "Dir::Etc::Preferences=$apt_dir/preferences"
  -o "Dir::Etc::PreferencesParts=$apt_dir/preferences.d"
  -o "Dir::State::Lists=$apt_dir/lists"
  -o "Dir::Cache=$apt_dir/cache"
  -o "APT::Sandbox::User=$(id -un)"
)

apt_ready=0
prepare_apt() {
  [ "$apt_ready" = 1 ] && return
  mkdir -p "$apt_dir/sources.list.d" "$apt_dir/preferences.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  : > "$apt_dir/preferences"
  # The machine's Debian archives, one-line and deb822 forms alike, as source archives.
  : > "$apt_dir/sources.list"
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' /etc/apt/sources.list >> "$apt_dir/sources.list"
  fi
  rm -f "$apt_dir/sources.list.d/"*.sources
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    grep -qi '^URIs:.*debian' "$f" || continue
    sed 's/^Types:.*/Types: deb-src/' "$f" > "$apt_dir/sources.list.d/$(basename "$f")"
  done
  if ! grep -qs . "$apt_dir/sources.list" "$apt_dir/sources.list.d/"*.sources 2>/dev/null; then
    echo "build-web-deps: no Debian archive in the machine's apt sources" >&2
    exit 1
  fi
  apt-get "${apt_opts[@]}" -qq update
  apt_ready=1
}

# Unpacks Debian's source package $1 into deps/src once; prints the folder.
fetch() {
  local package="$1" dir
  dir="$(find "$deps/src" -maxdepth 1 -type d -name "$package-[0-9]*" | head -n 1)"
  if [ -z "$dir" ]; then
    prepare_apt
    (cd "$deps/src" && apt-get "${apt_opts[@]}" -qq source "$package" >/dev/null)
    dir="$(find "$deps/src" -maxdepth 1 -type d -name "$package-[0-9]*" | head -n 1)"
  fi
  [ -n "$dir" ] || { echo "build-web-deps: no source for $package" >&2; exit 1; }
  echo "$dir"
}

# Builds and installs the CMake project of source package $1 unless its stamp is present.
# Further arguments are CMake cache settings; the stamp is named after them, so a library built
# with other settings is built again.
build_package() {
  local package="$1"
  shift
  local stamp="$prefix/.$package-$(printf '%s\n' "${@//$root/}" | md5sum | cut -c1-8).done"
  [ -f "$stamp" ] && return
  local src
  src="$(fetch "$package")"
  echo "== $(basename "$src")"
  local started=$SECONDS
  local out="$deps/build/$package"
  rm -rf "$out"
  cmake -S "$src" -B "$out" -G Ninja -Wno-dev \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_POSITION_INDEPENDENT_CODE=OFF \
    "$@" >"$out.configure.log" 2>&1 || { cat "$out.configure.log" >&2; exit 1; }
  cmake --build "$out" -j "$jobs" >"$out.build.log" 2>&1 || { tail -n 50 "$out.build.log" >&2; exit 1; }
  cmake --install "$out" >/dev/null
  touch "$stamp"
  echo "   built in $((SECONDS - started)) s"
}

# C++ libraries share the app's exception model (exceptions that JavaScript unwinds).
cxx_flags=(-DCMAKE_CXX_FLAGS=-fexceptions)

# SDL2 through its configure script, which asks the compiler about a third as long as its CMake
# build does. No threads: a page has one.
if [ ! -f "$prefix/.libsdl2.done" ]; then
  src="$(fetch libsdl2)"
  echo "== $(basename "$src")"
  started=$SECONDS
  out="$deps/build/libsdl2"
  rm -rf "$out" && mkdir -p "$out"
  (cd "$out" && emconfigure "$src/configure" --host=wasm32-unknown-emscripten --prefix="$prefix" \
    --disable-shared --enable-static --disable-pthreads \
    --disable-joystick --disable-haptic --disable-hidapi --disable-sensor) >"$out.configure.log" 2>&1 ||
    { tail -n 50 "$out.configure.log" >&2; exit 1; }
  (cd "$out" && emmake make -j "$jobs" && emmake make install) >"$out.build.log" 2>&1 ||
    { tail -n 50 "$out.build.log" >&2; exit 1; }
  touch "$prefix/.libsdl2.done"
  echo "   built in $((SECONDS - started)) s"
fi

# zlib, for libzip (story files, below) and freetype's gzip reader, whose own copy of zlib would
# clash with it. Through its configure script: its CMake build wants the Windows resources that
# Debian's source leaves out, and renames a header in the source folder.
if [ ! -f "$prefix/.zlib.done" ]; then
  src="$(fetch zlib)"
  echo "== $(basename "$src")"
  started=$SECONDS
  out="$deps/build/zlib"
  rm -rf "$out" && mkdir -p "$out"
  (cd "$out" && emconfigure "$src/configure" --static --prefix="$prefix") >"$out.configure.log" 2>&1 ||
    { tail -n 50 "$out.configure.log" >&2; exit 1; }
  (cd "$out" && emmake make -j "$jobs" libz.a && emmake make install) >"$out.build.log" 2>&1 ||
    { tail -n 50 "$out.build.log" >&2; exit 1; }
  touch "$prefix/.zlib.done"
  echo "   built in $((SECONDS - started)) s"
fi

# Only the modules the app's TrueType font needs (web/freetype-modules.h).
build_package freetype \
  -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
  "-DCMAKE_C_FLAGS=-I$root/web -DFT_CONFIG_MODULES_H=\\\"freetype-modules.h\\\""

build_package libsdl2-ttf \
  -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF

# Sounds are WAV clips: every other format is left out.
build_package libsdl2-mixer \
  -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF \
  -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
  -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON

# PNG through the bundled stb_image (reading) and miniz (writing); nothing else.
build_package libsdl2-image \
  -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JXL=OFF \
  -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF \
  -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF \
  -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF

# Debian's source has no single-header release: the library itself is built.
build_package simdjson "${cxx_flags[@]}" \
  -DSIMDJSON_DEVELOPER_MODE=OFF -DSIMDJSON_ENABLE_THREADS=OFF

# Story files are zips: libzip without encryption or the other compressors. Its type-size
# checks read nothing from a WebAssembly object: the sizes are given.
build_package libzip \
  -DHAVE_SIZEOF_OFF_T=TRUE -DSIZEOF_OFF_T=8 -DHAVE_SIZEOF_SIZE_T=TRUE -DSIZEOF_SIZE_T=4 \
  -DENABLE_COMMONCRYPTO=OFF -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF -DENABLE_OPENSSL=OFF \
  -DENABLE_WINDOWS_CRYPTO=OFF -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF \
  -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF

# Films are GIFs: giflib's library as it is, from its own makefile (it has no configure step);
# only the library and its header are installed.
if [ ! -f "$prefix/.giflib.done" ]; then
  src="$(fetch giflib)"
  echo "== $(basename "$src")"
  started=$SECONDS
  out="$deps/build/giflib"
  rm -rf "$out" && mkdir -p "$out"
  cp -a "$src/." "$out/"
  (cd "$out" && emmake make -j "$jobs" CC=emcc AR=emar "CFLAGS=-std=gnu99 -O2 -Wall" libgif.a) >"$out.build.log" 2>&1 ||
    { tail -n 50 "$out.build.log" >&2; exit 1; }
  mkdir -p "$prefix/include" "$prefix/lib"
  cp "$out/gif_lib.h" "$prefix/include/"
  cp "$out/libgif.a" "$prefix/lib/"
  touch "$prefix/.giflib.done"
  echo "   built in $((SECONDS - started)) s"
fi

build_package googletest "${cxx_flags[@]}" \
  -DBUILD_GMOCK=OFF -Dgtest_disable_pthreads=ON

# Static CMake builds of the SDL2 add-ons install no pkg-config files; the app's build finds
# every SDL library through pkg-config, natively and here alike.
write_pc() {
  local name="$1" requires="$2" pc="$prefix/lib/pkgconfig/$1.pc"
  [ -f "$pc" ] && return
  local version
  version="$(sed -n '1s/^[^(]*(\([0-9.]*\).*/\1/p' "$(fetch "$3")/debian/changelog")"
  cat > "$pc" <<PC
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: $name
Description: $name, static for WebAssembly
Version: $version
Requires: $requires
Libs: -L\${libdir} -l$name
Cflags: -I\${includedir}/SDL2
PC
}
write_pc SDL2_ttf "sdl2 freetype2" libsdl2-ttf
write_pc SDL2_mixer "sdl2" libsdl2-mixer
write_pc SDL2_image "sdl2" libsdl2-image

echo "Web libraries are in $prefix"
