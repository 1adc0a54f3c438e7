#!/usr/bin/env bash
# Sets up what the browser build needs: Debian's Emscripten, and SDL2 and Bullet compiled by it
# into static WebAssembly libraries from Debian's own source packages. The compiled libraries go
# to a cache folder that later runs reuse as long as the versions in its stamp still match.
#
#   scripts/web-deps.sh            toolchain and libraries (what `make web` needs)
#   scripts/web-deps.sh --threads  the libraries again, compiled for the page with threads
#                                  (-pthread), into a sysroot of their own beside the first
#   scripts/web-deps.sh --browser  also Chromium and npm (what `make web-test` needs)
#
# RIVULET_WEB_DEPS picks the cache folder (default: $XDG_CACHE_HOME or ~/.cache, /rivulet-web);
# JOBS the number of parallel compile jobs. The machine's apt configuration is never changed:
# the source packages come through a private sources list inside the cache folder.
set -euo pipefail

# Bump when the way the libraries are built changes, so that old caches are rebuilt.
RECIPE=5

say() { echo "web-deps: $*"; }
fail() {
  echo "web-deps: $*" >&2
  exit 1
}

with_browser=0
threads=0
for arg in "$@"; do
  case "$arg" in
    --browser) with_browser=1 ;;
    --threads) threads=1 ;;
    *) fail "unknown argument \"$arg\" (--browser and --threads are known)" ;;
  esac
done
# The threaded libraries: every object of a page with threads must be compiled for shared
# memory (atomics), SDL's and Bullet's too. They keep a sysroot, work folder and stamp of their own.
if [ "$threads" -eq 1 ]; then
  variant="-threads"
  variant_flags=(-pthread)
else
  variant=""
  variant_flags=()
fi

cache_home="${XDG_CACHE_HOME:-${HOME:-/root}/.cache}"
DEPS="${RIVULET_WEB_DEPS:-$cache_home/rivulet-web}"
JOBS="${JOBS:-$(nproc 2>/dev/null || echo 2)}"
SYSROOT="$DEPS/sysroot$variant"
STAMP="$SYSROOT/rivulet-web-deps.stamp"

if ! command -v dpkg >/dev/null || ! command -v apt-get >/dev/null; then
  fail "this script needs a Debian-based system (dpkg and apt-get)."
fi

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null; then
  as_root=(sudo)
else
  as_root=(false)
fi

# --- Debian packages -----------------------------------------------------------------------------
packages=(emscripten cmake make pkg-config dpkg-dev nlohmann-json3-dev libglm-dev libstb-dev python3)
if [ "$with_browser" -eq 1 ]; then
  packages+=(chromium fonts-dejavu-core)
  # npm comes with some builds of Node.js itself; Debian's own npm is needed only without one.
  command -v npm >/dev/null || packages+=(npm)
fi
missing=()
for package in "${packages[@]}"; do
  if ! dpkg -s "$package" 2>/dev/null | grep -q '^Status: install ok installed'; then
    missing+=("$package")
  fi
done
if [ "${#missing[@]}" -gt 0 ]; then
  [ "${as_root[*]}" != false ] ||
    fail "missing packages (${missing[*]}) and neither root nor sudo to install them."
  say "installing ${missing[*]}"
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y --no-install-recommends "${missing[@]}"
else
  say "all ${#packages[@]} packages are installed."
fi

# emcc runs parts of itself in Node.js, which does not look in Debian's module folder by itself.
export NODE_PATH=/usr/share/nodejs

# --- The cache -----------------------------------------------------------------------------------
installed_version() { dpkg-query -W -f='${Version}' "$1" 2>/dev/null; }
# The version of the source package behind a binary package that apt offers (a binary
# rebuild's "+bN" belongs to the binary only).
source_version() {
  apt-cache show --no-all-versions "$1" 2>/dev/null | awk '
    /^Source:/ { if ($3 != "") { gsub(/[()]/, "", $3); src = $3 } }
    /^Version:/ { bin = $2 }
    END { if (src == "") { src = bin; sub(/\+b[0-9]+$/, "", src) } print src }'
}

emscripten_version="$(installed_version emscripten)"
sdl_version="$(source_version libsdl2-dev)"
bullet_version="$(source_version libbullet-dev)"
[ -n "$sdl_version" ] || fail "apt knows no libsdl2-dev package, so no SDL2 source version to use."
[ -n "$bullet_version" ] || fail "apt knows no libbullet-dev package, so no Bullet source version."
wanted="recipe=$RECIPE emscripten=$emscripten_version libsdl2=$sdl_version bullet=$bullet_version"
[ "$threads" -eq 1 ] && wanted="$wanted threads=pthread"

if [ -f "$STAMP" ] && [ "$(cat "$STAMP")" = "$wanted" ]; then
  say "reusing the libraries in $SYSROOT ($wanted)"
  exit 0
fi
if [ -f "$STAMP" ]; then
  say "the cache holds \"$(cat "$STAMP")\"; rebuilding for \"$wanted\""
fi

WORK="$DEPS/work$variant"
rm -rf "$SYSROOT" "$WORK"
mkdir -p "$SYSROOT/include" "$SYSROOT/lib/pkgconfig" "$WORK"

# --- Debian's source packages through a private sources list --------------------------------------
say "[1/5] writing a private sources list (deb-src for the machine's own mirrors and suites)"
APT="$DEPS/apt$variant"
rm -rf "$APT"
mkdir -p "$APT/sources.list.d" "$APT/lists/partial" "$APT/cache/archives/partial"
: >"$APT/sources.list"
n=0
shopt -s nullglob
for file in /etc/apt/sources.list.d/*.sources; do
  n=$((n + 1))
  # Each stanza keeps its URIs, suites, components and keys; only its type changes.
  sed -E 's/^Types:.*/Types: deb-src/' "$file" >"$APT/sources.list.d/$n-$(basename "$file")"
done
for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$file" ] || continue
  n=$((n + 1))
  sed -nE 's/^[[:space:]]*deb([[:space:]])/deb-src\1/p' "$file" >"$APT/sources.list.d/$n-$(basename "$file")"
done
shopt -u nullglob
apt_options=(
  -o "Dir::Etc::SourceList=$APT/sources.list"
  -o "Dir::Etc::SourceParts=$APT/sources.list.d"
  -o "Dir::State::Lists=$APT/lists"
  -o "Dir::Cache=$APT/cache"
)
# As root, apt would hand the download to its unprivileged user, who cannot write in a home
# folder; the download stays with the user who runs this.
[ "$(id -u)" -eq 0 ] && apt_options+=(-o "APT::Sandbox::User=root")

say "[2/5] apt-get update (source indexes only, into $APT)"
apt-get "${apt_options[@]}" update -q

say "[3/5] apt-get source libsdl2=$sdl_version bullet=$bullet_version"
(cd "$WORK" && apt-get "${apt_options[@]}" source -q "libsdl2=$sdl_version" "bullet=$bullet_version")
sdl_src="$(find "$WORK" -maxdepth 1 -type d -name 'libsdl2-*' | head -n1)"
bullet_src="$(find "$WORK" -maxdepth 1 -type d -name 'bullet-*' | head -n1)"
[ -d "$sdl_src" ] || fail "apt-get source left no libsdl2 folder in $WORK"
[ -d "$bullet_src" ] || fail "apt-get source left no bullet folder in $WORK"

# --- Building with Emscripten ---------------------------------------------------------------------
# Both libraries are compiled straight from their sources, not through their CMake projects:
# SDL's configure step alone runs a couple of hundred compile checks, each a slow emcc start, and
# takes minutes, and Bullet's project builds libraries the game never links.

# Compiles the source files named on stdin into the static library $SYSROOT/lib/lib$1.a, with
# the compiler ($2: emcc or em++) and the flags after it; $JOBS at a time.
compile_library() {
  local name="$1" compiler="$2"
  shift 2
  local out="$WORK/objects-$name"
  rm -rf "$out"
  mkdir -p "$out" "$SYSROOT/lib"
  # Each line becomes "NUMBER FILE", which xargs adds after the flags; objects are numbered
  # because several folders hold files of the same name.
  nl -nln -w1 -s' ' |
    xargs -P "$JOBS" -L1 bash -c '
      out="$1" compiler="$2"; shift 2
      n="${@: -2:1}" file="${@: -1}"
      "$compiler" "${@:1:$#-2}" -c "$file" -o "$out/$n.o" 2>>"$out/compile.log" ||
        { echo "$file" >>"$out/failed"; exit 1; }
    ' _ "$out" "$compiler" "$@" ||
    {
      tail -n 30 "$out/compile.log" >&2
      fail "compiling $name failed (whole log: $out/compile.log)"
    }
  emar rcs "$SYSROOT/lib/lib$name.a" "$out"/*.o
}

# SDL2 with its own Emscripten configuration header, and only the parts the game uses: video
# (the canvas, WebGL), events (touch, mouse, keys, the window), timers, audio (the page's Web
# Audio context, and the silent dummy driver); the disk audio driver, joysticks, sensors,
# haptics, the 2D renderer, power and shared-object loading are switched off.
build_sdl2() {
  local src="$1" inc="$SYSROOT/include/SDL2"
  mkdir -p "$inc" "$SYSROOT/lib/pkgconfig"
  cp "$src"/include/*.h "$inc/"
  rm -f "$inc"/SDL_config_*.h "$inc/SDL_config.h"
  cp "$src/include/SDL_config_emscripten.h" "$inc/"
  cat >"$inc/SDL_config.h" <<'CONFIG'
/* SDL's Emscripten configuration with only the parts Rivulet uses (written by
   scripts/web-deps.sh). */
#ifndef SDL_config_h_
#define SDL_config_h_
#include "SDL_platform.h"
#include "SDL_config_emscripten.h"
#undef SDL_AUDIO_DRIVER_DISK
#undef SDL_JOYSTICK_EMSCRIPTEN
#define SDL_JOYSTICK_DISABLED 1
#undef SDL_SENSOR_DUMMY
#define SDL_SENSOR_DISABLED 1
#undef SDL_VIDEO_RENDER_OGL_ES2
#define SDL_RENDER_DISABLED 1
#undef SDL_POWER_EMSCRIPTEN
#define SDL_POWER_DISABLED 1
#undef SDL_LOADSO_DLOPEN
#define SDL_LOADSO_DISABLED 1
/* The game makes no thread through SDL, with or without -pthread: its generic stubs serve. */
#undef SDL_THREAD_PTHREAD
#undef SDL_THREAD_PTHREAD_RECURSIVE_MUTEX
#ifndef SDL_THREADS_DISABLED
#define SDL_THREADS_DISABLED 1
#endif
#endif
CONFIG
  local dirs=(. atomic audio audio/dummy audio/emscripten cpuinfo events file filesystem/emscripten
    libm loadso/dummy stdlib thread thread/generic timer timer/unix video video/emscripten
    video/yuv2rgb)
  local d
  for d in "${dirs[@]}"; do
    printf '%s\n' "$src/src/$d"/*.c
  done | compile_library SDL2 emcc -O2 -DNDEBUG "${variant_flags[@]}" -I"$inc"
  local version
  version="$(sed -n 's/^#define SDL_\(MAJOR\|MINOR\|PATCHLEVEL\)[_A-Z]* *\([0-9]*\).*/\2/p' \
    "$inc/SDL_version.h" | paste -sd.)"
  cat >"$SYSROOT/lib/pkgconfig/sdl2.pc" <<PC
prefix=$SYSROOT
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: sdl2
Description: SDL2 compiled for the browser (video, events, timers and audio only)
Version: $version
Libs: -L\${libdir} -lSDL2
Cflags: -I\${includedir}/SDL2
PC
}

# Bullet: only the three libraries the game links (rigid bodies, collision, their maths), float.
build_bullet() {
  local src="$1" inc="$SYSROOT/include/bullet"
  local parts=(LinearMath BulletCollision BulletDynamics)
  mkdir -p "$inc" "$SYSROOT/lib/pkgconfig"
  (cd "$src/src" && find "${parts[@]}" -name '*.h' -print0 | xargs -0 cp --parents -t "$inc")
  cp "$src/src/btBulletCollisionCommon.h" "$src/src/btBulletDynamicsCommon.h" "$inc/"
  local part
  for part in "${parts[@]}"; do
    find "$src/src/$part" -name '*.cpp' | sort |
      compile_library "$part" em++ -O2 -DNDEBUG "${variant_flags[@]}" -I"$src/src"
  done
  cat >"$SYSROOT/lib/pkgconfig/bullet.pc" <<PC
prefix=$SYSROOT
libdir=\${prefix}/lib
includedir=\${prefix}/include/bullet

Name: bullet
Description: Bullet compiled for the browser (dynamics, collision and maths, float)
Version: ${bullet_version%%+*}
Libs: -L\${libdir} -lBulletDynamics -lBulletCollision -lLinearMath
Cflags: -I\${includedir}
PC
}

mkdir -p "$WORK"
started=$(date +%s)
say "[4/5] compiling SDL2 $sdl_version with emcc ($JOBS jobs)"
build_sdl2 "$sdl_src"
say "      SDL2 done in $(($(date +%s) - started)) s"

started=$(date +%s)
say "[5/5] compiling Bullet $bullet_version with em++ ($JOBS jobs)"
build_bullet "$bullet_src"
say "      Bullet done in $(($(date +%s) - started)) s"

# The header-only libraries, copied so that em++ never needs /usr/include (the machine's own C
# headers there must not mix with Emscripten's).
for header in nlohmann glm stb; do
  [ -d "/usr/include/$header" ] || fail "/usr/include/$header is missing (its -dev package?)"
  cp -r "/usr/include/$header" "$SYSROOT/include/"
done

for pc in sdl2 bullet; do
  [ -f "$SYSROOT/lib/pkgconfig/$pc.pc" ] || fail "$pc.pc was not installed into $SYSROOT/lib/pkgconfig"
done
rm -rf "$WORK" "$APT"
echo "$wanted" >"$STAMP"
say "ready: $SYSROOT ($wanted)"
