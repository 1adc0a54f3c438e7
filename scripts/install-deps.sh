#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running Rivulet need. Safe to run every
# time: when everything is already installed it touches nothing and needs no network or root.
set -euo pipefail

# The one list of build and run dependencies; add new ones here.
PACKAGES=(
  build-essential
  cmake
  pkg-config
  clang-format
  clang
  libclang-rt-14-dev
  googletest
  libgtest-dev
  libbenchmark-dev
  nlohmann-json3-dev
  libglm-dev
  libstb-dev
  libsdl2-dev
  libbullet-dev
  libgles-dev
  libegl-dev
  libgles2
  libegl1
  libegl-mesa0
  libgl1-mesa-dri
  fonts-dejavu-core
  # The content tools (tools/*.py); a test re-runs the sound tool against assets/Sounds.
  python3
)

if ! command -v dpkg >/dev/null || ! command -v apt-get >/dev/null; then
  echo "install-deps: this script needs a Debian-based system (dpkg and apt-get)." >&2
  exit 1
fi

missing=()
for package in "${PACKAGES[@]}"; do
  # `dpkg -s` also succeeds for removed packages whose config files remain, so read the status.
  if ! dpkg -s "$package" 2>/dev/null | grep -q '^Status: install ok installed'; then
    missing+=("$package")
  fi
done

if [ "${#missing[@]}" -eq 0 ]; then
  echo "install-deps: all ${#PACKAGES[@]} packages are installed."
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null; then
  as_root=(sudo)
else
  echo "install-deps: missing packages (${missing[*]}) and neither root nor sudo to install them." >&2
  exit 1
fi

echo "install-deps: installing ${missing[*]}"
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
  apt-get install -y --no-install-recommends "${missing[@]}"
