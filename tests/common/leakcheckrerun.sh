#!/bin/sh
# Runs a test program of the checked build. The leak check of this toolchain
# (GCC 12's LeakSanitizer) now and then crashes in its own tracer at the
# program's exit ("Tracer caught signal 11"), after every check of the program
# has passed; the program then fails without a leak having been looked for.
# Only then is it run once more, and that run's result counts. Every other
# failure, a leak found among them, counts at once.
out=$(mktemp) || exit 1
"$@" >"$out" 2>&1
rc=$?
cat "$out"
if [ "$rc" -ne 0 ] && grep -q "^Tracer caught signal" "$out" \
    && grep -q "LeakSanitizer has encountered a fatal error" "$out"; then
  rm -f "$out"
  echo "The leak check crashed in its tracer at the exit, not in the program: it runs once more."
  exec "$@"
fi
rm -f "$out"
exit "$rc"
