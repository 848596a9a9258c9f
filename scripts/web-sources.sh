#!/usr/bin/env bash
# Fetches the Debian source packages that the project compiles itself into build/web-deps/src/, once:
# Box2D for every build (cmake/box2d/box2d.cmake runs `scripts/web-sources.sh box2d` when it is missing),
# and SDL2, SDL2_ttf and FreeType for the browser build (no arguments: all of them). Names given as
# arguments fetch only those. apt checks every downloaded file against the
# archive's signed index (the Release file signed with Debian's archive key, then the Sources
# index's hashes); dpkg-source then checks the files against the .dsc before unpacking.
# The system's apt configuration is left as it is: the deb-src entry, the package lists and the
# download cache all live under build/web-deps/apt/.
set -euo pipefail
cd "$(dirname "$0")/.."

# Source package and the upstream version the build was checked with.
sources=(
  "libsdl2 2.26.5"
  "libsdl2-ttf 2.20.1"
  "freetype 2.12.1"
  "box2d 2.4.1"
)

if [ $# -gt 0 ]; then
  wanted=()
  for name in "$@"; do
    found=
    for entry in "${sources[@]}"; do
      [ "${entry%% *}" = "$name" ] && wanted+=("$entry") && found=1
    done
    if [ -z "$found" ]; then
      echo "web-sources: unknown source package $name (known: ${sources[*]%% *})" >&2
      exit 2
    fi
  done
  sources=("${wanted[@]}")
fi

deps=$PWD/build/web-deps
src=$deps/src
apt_dir=$deps/apt
mkdir -p "$src" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/parts"
# Several builds may configure at once (each preset fetches Box2D when it is missing): one fetch at a
# time, and the others then find the packages present.
exec 9>"$deps/.fetch.lock"
flock 9

all_present=1
for entry in "${sources[@]}"; do
  read -r name _ <<<"$entry"
  [ -f "$src/$name.stamp" ] || all_present=0
done
if [ "$all_present" = 1 ]; then
  echo "web-sources: source packages present: ${sources[*]%% *}"
  exit 0
fi

cat >"$apt_dir/sources.list" <<LIST
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main
LIST
apt_opts=(
  -o "Dir::Etc::SourceList=$apt_dir/sources.list"
  -o "Dir::Etc::SourceParts=$apt_dir/parts"
  -o "Dir::State::Lists=$apt_dir/lists"
  -o "Dir::Cache=$apt_dir/cache"
  -o "Acquire::AllowInsecureRepositories=false"
  -o "Acquire::AllowDowngradeToInsecureRepositories=false"
  -o "APT::Sandbox::User=root"
  -o "Acquire::Languages=none"
)
apt-get "${apt_opts[@]}" -q update

for entry in "${sources[@]}"; do
  read -r name upstream <<<"$entry"
  [ -f "$src/$name.stamp" ] && continue
  work=$(mktemp -d "$src/.fetch-$name.XXXXXX")
  # --download-only: apt fetches and checks the files; unpacking is done below, on its own.
  (cd "$work" && apt-get "${apt_opts[@]}" -q source --download-only "$name")
  dsc=$(ls "$work"/*.dsc)
  version=$(sed -n 's/^Version: //p' "$dsc")
  case "$version" in
    "$upstream"*) ;;
    *)
      echo "web-sources: $name is at $version in the archive; the build was checked with $upstream" >&2
      exit 1
      ;;
  esac
  rm -rf "${src:?}/$name"
  # Quiet unless it fails: without the maintainers' keyring it warns that it cannot check the
  # upload's own signature, which apt's check of the archive signature above already covers.
  if ! dpkg-source --no-copy -x "$dsc" "$src/$name" >"$work/unpack.log" 2>&1; then
    cat "$work/unpack.log" >&2
    exit 1
  fi
  rm -rf "$work"
  echo "$version" >"$src/$name.stamp"
  echo "web-sources: $name $version unpacked"
done
