#!/usr/bin/env bash
# Compares what two builds make of the same designs, byte for byte.
#
#   tools/byteident/compare.sh [--cells "20 34 120"] [--jobs N] [--work DIR] A B
#
# A and B are each a build folder (one that holds tools/wl_byteident,
# tools/wl_template and bin/apame_lnx32) or a git revision of this checkout,
# which is exported into DIR/<commit>/src and built there in Release (only the
# three programs; a second run reuses the build). A revision older than the
# tool gets this checkout's tools/byteident. For each cell count, each side's
# wl_template writes the default design and its wl_byteident writes what the
# program makes of it into DIR/out/<side>/<cells>; then every file of the two
# sides is compared. Prints the files that differ or stand on one side only;
# exit code 0 when there are none, 1 when there are, 2 when a side could not
# be built or run. The same build on both sides shows that a run repeats
# itself.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../.." && pwd)
cells="20 34 120"
jobs=2
work=${TMPDIR:-/tmp}/byteident
usage="usage: $0 [--cells \"20 34 120\"] [--jobs N] [--work DIR] A B"
sides=()
while [ $# -gt 0 ]; do
  case "$1" in
    --cells) cells=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --work) work=$2; shift 2 ;;
    -h|--help) echo "$usage"; exit 0 ;;
    -*) echo "$usage" >&2; exit 2 ;;
    *) sides+=("$1"); shift ;;
  esac
done
[ ${#sides[@]} -eq 2 ] || { echo "$usage" >&2; exit 2; }
mkdir -p "$work"
work=$(cd "$work" && pwd)

# The build folder of a side: the folder itself, or the Release build of
# the revision's tree.
build_of() { # <side> -> prints the build folder
  local side=$1
  if [ -d "$side" ]; then
    (cd "$side" && pwd)
    return
  fi
  local commit
  commit=$(git -C "$repo" rev-parse --verify --quiet "$side^{commit}") \
    || { echo "compare.sh: $side is neither a build folder nor a revision" >&2; return 2; }
  local src=$work/$commit/src
  if [ ! -e "$src/CMakeLists.txt" ]; then
    mkdir -p "$src"
    git -C "$repo" archive "$commit" | tar -x -C "$src"
  fi
  if ! git -C "$repo" cat-file -e "$commit:tools/byteident/main.cpp" 2>/dev/null; then
    echo "compare.sh: $side has no tools/byteident: this checkout's is used" >&2
    rm -rf "$src/tools/byteident"
    cp -r "$here" "$src/tools/byteident"
  fi
  # As setup.sh builds, so that the shared compiler cache serves every tree.
  export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/ccache} CCACHE_BASEDIR=$src CCACHE_NOHASHDIR=1
  cmake -S "$src" -B "$src/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null \
    && cmake --build "$src/build/release" -j "$jobs" --target wl_byteident wl_template apame_lnx32 >&2 \
    || { echo "compare.sh: $side ($commit) does not build" >&2; return 2; }
  echo "$src/build/release"
}

builds=()
for s in "${sides[@]}"; do
  builds+=("$(build_of "$s")") || exit 2
done

out=$work/out
rm -rf "$out"
mkdir -p "$out"

# One side's outputs for one cell count.
make_side() { # <build> <folder> <cells>
  local build=$1 dir=$2 n=$3
  mkdir -p "$dir/design"
  (cd "$dir/design" && "$build/tools/wl_template" --cells "$n" --name template template.ini >figures.txt 2>&1) \
    && "$build/tools/wl_byteident" --solver-dir "$build/bin" "$dir/design/template.ini" "$dir/made" \
         2>"$dir/times.txt"
}

failed=0
running=0
for n in $(printf "%s\n" $cells | sort -rn); do  # the largest first: they take longest
  for k in 0 1; do
    name=$([ $k -eq 0 ] && echo a || echo b)
    ( make_side "${builds[$k]}" "$out/$name/$n" "$n" || { echo "compare.sh: side $name, $n cells failed" >&2; exit 1; } ) &
    running=$((running + 1))
    if [ $running -ge "$jobs" ]; then
      wait -n || failed=1
      running=$((running - 1))
    fi
  done
done
while [ $running -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done
[ $failed -eq 0 ] || exit 2

# Every file of either side, compared with its namesake. An output folder's
# mark (".wingloft-project") names the project by its path, here a scratch
# folder of each run: it is no output of the design.
differ=0
total=0
while IFS= read -r f; do
  total=$((total + 1))
  if [ ! -e "$out/a/$f" ]; then
    echo "only in B: $f"; differ=$((differ + 1))
  elif [ ! -e "$out/b/$f" ]; then
    echo "only in A: $f"; differ=$((differ + 1))
  elif ! cmp -s "$out/a/$f" "$out/b/$f"; then
    echo "differs:   $f"; differ=$((differ + 1))
  fi
done < <( (cd "$out/a" && find . -type f ! -name times.txt ! -name .wingloft-project
            cd "$out/b" && find . -type f ! -name times.txt ! -name .wingloft-project) \
          | sed 's|^\./||' | sort -u)

echo "A: ${sides[0]} (${builds[0]})"
echo "B: ${sides[1]} (${builds[1]})"
echo "$total files, $differ differ; outputs in $out"
[ $differ -eq 0 ]
