#!/usr/bin/env bash
# Installs the Debian packages this project builds and tests with. Packages already present are skipped.
# With --web also what the browser build needs: emscripten (the sources of its libraries come from
# scripts/web-sources.sh), the tools that pack the page, and chromium, firefox-esr and WebKitGTK with
# python3-websocket for its tests.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang-format ccache
  libsdl2-dev libsdl2-ttf-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core xvfb xauth imagemagick python3-pil openbox
  clang libclang-rt-14-dev
  # Box2D is compiled from Debian's source package (cmake/box2d/box2d.cmake): dpkg-source unpacks it.
  dpkg-dev
)
if [ "${1:-}" = "--web" ]; then
  # brotli and librsvg2-bin write the page's compressed copies and PNG icons, python3-fonttools
  # cuts the font down for its data file; firefox-esr and webkit2gtk-driver (WebKitGTK's
  # MiniBrowser) are the other two engines of the browser tests, and pulseaudio the sound server
  # that Firefox needs to start any audio (the tests give it one that plays into nothing).
  packages+=(emscripten node-acorn chromium python3-websocket brotli librsvg2-bin python3-fonttools
    firefox-esr webkit2gtk-driver pulseaudio)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "bootstrap: all packages present"
  exit 0
fi

# Root installs them itself (a fresh machine has no sudo); another user needs sudo, or asks root.
if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null; then
  as_root=(sudo)
else
  echo "bootstrap: missing ${missing[*]}" >&2
  echo "bootstrap: there is no sudo to install them as $(id -un); as root, run:" >&2
  echo "  apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
  exit 1
fi
echo "bootstrap: installing ${missing[*]}${as_root[*]:+ (through sudo)}"
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
