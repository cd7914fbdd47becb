#!/usr/bin/env bash
# The long journey, for use by hand beside the long soak: a player's game
# from a fresh store to level 40 over seven days, every launch but the last
# killed at a random moment, on several seeds side by side, built with
# AddressSanitizer and UndefinedBehaviorSanitizer; each record is replayed.
#   tools/playtest/long_journey.sh [seeds] [until level] [days] [launches]
# Writes each seed's trace, record and log into build-asan/journey/.
set -euo pipefail
cd "$(dirname "$0")/../.."

SEEDS=${1:-8}
UNTIL=${2:-40}
DAYS=${3:-7}
LAUNCHES=${4:-21}
. tools/playtest/sanitized_runner.sh
sanitized_build journey
export UNTIL DAYS LAUNCHES

# One seed's journey, then its record replayed.
journey_seed() {
  local seed=$1 base="$OUT/seed$1"
  "$RUNNER" --journey --until-level "$UNTIL" --days "$DAYS" --launches "$LAUNCHES" --kill-at random \
    --seed "$seed" --trace "$base-trace.jsonl" --record "$base-record.jsonl" >"$base.log" 2>&1 &&
    "$RUNNER" --journey --replay "$base-record.jsonl" >>"$base.log" 2>&1 ||
    { echo "seed $seed: failed (see $base.log)"; tail -n 3 "$base.log"; return 1; }
  tail -n 1 "$base.log"
}
export -f journey_seed

status=0
echo "== journeys to level $UNTIL over $DAYS days, $LAUNCHES launches, seeds 1-$SEEDS"
seq 1 "$SEEDS" | xargs -P "$JOBS" -I{} bash -c "journey_seed {}" || status=1
echo "journeys finished with status $status; results in $OUT/"
exit $status
