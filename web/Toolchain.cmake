# The browser build: Debian's Emscripten, with the libraries that scripts/build-web-deps.sh
# builds into <build folder>/deps/prefix found first and only there.
#
#   cmake -S . -B build-web -G Ninja -DCMAKE_TOOLCHAIN_FILE=web/Toolchain.cmake
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

if(NOT STORYSTAGE_WEB_DEPS)
  set(STORYSTAGE_WEB_DEPS "${CMAKE_BINARY_DIR}/deps/prefix")
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES STORYSTAGE_WEB_DEPS)
list(APPEND CMAKE_FIND_ROOT_PATH "${STORYSTAGE_WEB_DEPS}")
list(APPEND CMAKE_PREFIX_PATH "${STORYSTAGE_WEB_DEPS}")
set(ENV{PKG_CONFIG_LIBDIR} "${STORYSTAGE_WEB_DEPS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# Exceptions unwound by JavaScript: the only kind Debian's prebuilt C++ runtime has.
# clang 14 with libc++ 13 has only the experimental coroutine header (engine/Coro.h).
set(CMAKE_CXX_FLAGS_INIT "-fexceptions -Wno-deprecated-experimental-coroutine")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions")

# Benchmarks measure the native build only.
set(STORYSTAGE_BENCH OFF CACHE BOOL "Build the benchmarks")
