#!/usr/bin/env bash
# testshard.sh <index> <count> <program> <folder> [<runner> ...]
# Runs shard <index> (0 .. count-1) of a QtTest program: the program's test
# functions, and each row of a data-driven one, are numbered in the order the
# program lists them (-datatags) and the shard runs those whose number leaves
# <index> over <count>. The shards of a program thus run every function and
# row exactly once between them, a function added later included, without a
# list to keep up. Rows split too, as one data-driven function is often most
# of a program's time.
# The program runs from a link of its own in <folder>: the tests of the main
# window write the application directory's files beside the program, and the
# shards of one program run side by side. <runner> (the leak check's rerun)
# is put before the program when given.
set -u
index=$1 count=$2 program=$3 folder=$4
shift 4

mkdir -p "$folder" || exit 1
copy=$folder/$(basename "$program")
ln -f "$program" "$copy" 2>/dev/null || cp -f "$program" "$copy" || exit 1

# Listing the functions checks nothing: no leak check for it.
listing=$(ASAN_OPTIONS=detect_leaks=0 "$copy" -datatags) || {
  echo "FAIL: $program -datatags failed:"
  echo "$listing"
  exit 1
}
# Each line is "<class> <function>" or "<class> <function> <row tag>".
units=()
while IFS= read -r line; do
  [ -n "$line" ] || continue
  rest=${line#* }
  case "$rest" in
    *" "*) units+=("${rest%% *}:${rest#* }") ;;
    *) units+=("$rest") ;;
  esac
done <<<"$listing"
if [ ${#units[@]} -eq 0 ]; then
  echo "FAIL: $program lists no test function"
  exit 1
fi

mine=()
for i in "${!units[@]}"; do
  [ $((i % count)) -eq "$index" ] && mine+=("${units[$i]}")
done
if [ ${#mine[@]} -eq 0 ]; then
  # No arguments would run every function.
  echo "Shard $index of $count of $(basename "$program"): nothing to run (${#units[@]} functions and rows)"
  exit 0
fi
echo "Shard $index of $count of $(basename "$program"): ${#mine[@]} of ${#units[@]} functions and rows"
cd "$folder" || exit 1
exec "$@" "$copy" "${mine[@]}"
