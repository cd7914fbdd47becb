#!/usr/bin/env bash
# The long soak, for use by hand: every level 50 times with each bot, built
# with AddressSanitizer and UndefinedBehaviorSanitizer, each record replayed.
#   tools/playtest/long_soak.sh [runs per level] [first seed]
# Writes its traces, records and level reports into build-asan/soak/.
set -euo pipefail
cd "$(dirname "$0")/../.."

RUNS=${1:-50}
SEED=${2:-1}
DIR=build-asan
OUT=$DIR/soak
JOBS=$(nproc 2>/dev/null || echo 2)

cmake -S . -B "$DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DOSR_SANITIZE=ON -DOSR_BUILD_BENCH=OFF >/dev/null
cmake --build "$DIR" -j "$JOBS" --target orchard-playtest
mkdir -p "$OUT"
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

status=0
for bot in greedy random; do
  echo "== $bot bot, $RUNS runs per level from seed $SEED"
  "$DIR/tools/playtest/orchard-playtest" --all --runs "$RUNS" --seed "$SEED" --bot "$bot" --buy-moves 1 \
    --trace "$OUT/$bot-trace.jsonl" --record "$OUT/$bot-record.jsonl" --report "$OUT/$bot-report.md" || status=$?
  [ $status -ne 0 ] && break
  echo "== replaying the $bot record"
  "$DIR/tools/playtest/orchard-playtest" --replay "$OUT/$bot-record.jsonl" || status=$?
  [ $status -ne 0 ] && break
done
echo "soak finished with status $status; results in $OUT/"
exit $status
