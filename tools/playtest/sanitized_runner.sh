# Sourced by the long soak and the long journey: builds the playtest runner with
# AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/ and sets
# RUNNER, JOBS and OUT (build-asan/<name>, emptied).
#   sanitized_build <name>
sanitized_build() {
  DIR=build-asan
  OUT=$DIR/$1
  JOBS=$(nproc 2>/dev/null || echo 2)
  cmake -S . -B "$DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DOSR_SANITIZE=ON -DOSR_BUILD_BENCH=OFF >/dev/null
  cmake --build "$DIR" -j "$JOBS" --target orchard-playtest
  rm -rf "$OUT"
  mkdir -p "$OUT"
  export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  export RUNNER="$DIR/tools/playtest/orchard-playtest" OUT
}
