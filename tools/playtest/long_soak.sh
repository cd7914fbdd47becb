#!/usr/bin/env bash
# The long soak, for use by hand: every level 50 times with each bot, built
# with AddressSanitizer and UndefinedBehaviorSanitizer, each record replayed.
# The levels are played side by side, one runner per level, as many at once
# as the machine has cores.
#   tools/playtest/long_soak.sh [runs per level] [first seed]
# Writes its traces, records and level reports into build-asan/soak/, one set
# per bot and level.
set -euo pipefail
cd "$(dirname "$0")/../.."

RUNS=${1:-50}
SEED=${2:-1}
. tools/playtest/sanitized_runner.sh
sanitized_build soak
export RUNS SEED

# One level with one bot, then its record replayed; the output names the
# level, so a failure can be found in the log.
soak_level() {
  local bot=$1 level=$2 base="$OUT/$1-level$2" report=()
  # A report is a table over runs: one run has none.
  [ "$RUNS" -gt 1 ] && report=(--report "$base-report.md")
  "$RUNNER" --level "$level" --runs "$RUNS" --seed "$SEED" --bot "$bot" --buy-moves 1 \
    --trace "$base-trace.jsonl" --record "$base-record.jsonl" "${report[@]}" >"$base.log" 2>&1 &&
    "$RUNNER" --replay "$base-record.jsonl" >>"$base.log" 2>&1 ||
    { echo "level $level, $bot bot: failed (see $base.log)"; tail -n 3 "$base.log"; return 1; }
}
export -f soak_level

status=0
for bot in greedy random; do
  echo "== $bot bot, $RUNS runs per level from seed $SEED, $JOBS levels at a time"
  seq 1 150 | xargs -P "$JOBS" -I{} bash -c "soak_level $bot {}" || status=1
done
# Stuck plays fail their level but the other runs go on: count them all.
stuck=$(cat "$OUT"/*-record.jsonl 2>/dev/null | grep -c '"outcome":"stuck"' || true)
echo "stuck plays (moves left, no swap that makes a run): $stuck"
[ "$stuck" -eq 0 ] || status=1
echo "soak finished with status $status; results in $OUT/"
exit $status
