#!/usr/bin/env bash
# Sets up what the browser build needs: Debian's Emscripten, and SDL2 and Bullet compiled by it
# into static WebAssembly libraries from Debian's own source packages. The compiled libraries go
# to a cache folder that later runs reuse as long as the versions in its stamp still match.
#
#   scripts/web-deps.sh            toolchain and libraries (what `make web` needs)
#   scripts/web-deps.sh --browser  also Chromium and npm (what `make web-test` needs)
#
# RIVULET_WEB_DEPS picks the cache folder (default: $XDG_CACHE_HOME or ~/.cache, /rivulet-web);
# JOBS the number of parallel compile jobs. The machine's apt configuration is never changed:
# the source packages come through a private sources list inside the cache folder.
set -euo pipefail

# Bump when the way the libraries are built changes, so that old caches are rebuilt.
RECIPE=2

say() { echo "web-deps: $*"; }
fail() {
  echo "web-deps: $*" >&2
  exit 1
}

with_browser=0
for arg in "$@"; do
  case "$arg" in
    --browser) with_browser=1 ;;
    *) fail "unknown argument \"$arg\" (only --browser is known)" ;;
  esac
done

cache_home="${XDG_CACHE_HOME:-${HOME:-/root}/.cache}"
DEPS="${RIVULET_WEB_DEPS:-$cache_home/rivulet-web}"
JOBS="${JOBS:-$(nproc 2>/dev/null || echo 2)}"
SYSROOT="$DEPS/sysroot"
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

if [ -f "$STAMP" ] && [ "$(cat "$STAMP")" = "$wanted" ]; then
  say "reusing the libraries in $SYSROOT ($wanted)"
  exit 0
fi
if [ -f "$STAMP" ]; then
  say "the cache holds \"$(cat "$STAMP")\"; rebuilding for \"$wanted\""
fi

rm -rf "$SYSROOT" "$DEPS/work"
mkdir -p "$SYSROOT/include" "$SYSROOT/lib/pkgconfig" "$DEPS/work"

# --- Debian's source packages through a private sources list --------------------------------------
say "[1/5] writing a private sources list (deb-src for the machine's own mirrors and suites)"
APT="$DEPS/apt"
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
(cd "$DEPS/work" && apt-get "${apt_options[@]}" source -q "libsdl2=$sdl_version" "bullet=$bullet_version")
sdl_src="$(find "$DEPS/work" -maxdepth 1 -type d -name 'libsdl2-*' | head -n1)"
bullet_src="$(find "$DEPS/work" -maxdepth 1 -type d -name 'bullet-*' | head -n1)"
[ -d "$sdl_src" ] || fail "apt-get source left no libsdl2 folder in $DEPS/work"
[ -d "$bullet_src" ] || fail "apt-get source left no bullet folder in $DEPS/work"

# --- Building with Emscripten ---------------------------------------------------------------------
build() {
  local name="$1" src="$2"
  shift 2
  local dir="$DEPS/work/build-$name"
  emcmake cmake -S "$src" -B "$dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$SYSROOT" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$dir.configure.log" 2>&1 ||
    {
      tail -n 30 "$dir.configure.log" >&2
      fail "configuring $name failed (whole log: $dir.configure.log)"
    }
  cmake --build "$dir" -j"$JOBS" >"$dir.build.log" 2>&1 ||
    {
      tail -n 30 "$dir.build.log" >&2
      fail "building $name failed (whole log: $dir.build.log)"
    }
  cmake --install "$dir" >"$dir.install.log" 2>&1 ||
    {
      tail -n 30 "$dir.install.log" >&2
      fail "installing $name failed (whole log: $dir.install.log)"
    }
}

started=$(date +%s)
say "[4/5] building SDL2 $sdl_version with emcmake ($JOBS jobs; a few minutes)"
mkdir -p "$DEPS/work"
# Only the parts the game uses: video (the canvas, WebGL), events (touch, mouse, keys), timers.
build sdl2 "$sdl_src" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_AUDIO=OFF \
  -DSDL_RENDER=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF \
  -DSDL_POWER=OFF -DSDL_LOCALE=OFF -DSDL_MISC=OFF
say "      SDL2 done in $(($(date +%s) - started)) s"

started=$(date +%s)
say "[5/5] building Bullet $bullet_version with emcmake"
build bullet "$bullet_src" -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF \
  -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF \
  -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF -DBUILD_BULLET3=OFF \
  -DINSTALL_LIBS=ON \
  -DUSE_DOUBLE_PRECISION=OFF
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
rm -rf "$DEPS/work" "$APT"
echo "$wanted" >"$STAMP"
say "ready: $SYSROOT ($wanted)"
