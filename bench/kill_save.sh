#!/usr/bin/env bash
# Saved variables survive a crash: runs vorlen-play on tests/fixtures/counter (a button whose taps
# add 1 to the saved variable "count") RUNS times, killing it with SIGKILL after a random number
# of milliseconds, and checks after every kill that the variables database passes
# "PRAGMA integrity_check" and that the saved count never goes down (every run starts from what
# the previous one committed and only adds). Prints the number of runs, kills and the last count.
#   bench/kill_save.sh [BUILD_DIR] [RUNS]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
runs=${2:-200}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The fixture, with its move to p2 at five taps put out of reach, so every tap counts.
cp -r "$top/tests/fixtures/counter" "$work/json"
sed -i 's/"302": "0:5"/"302": "0:1000000000"/' "$work/json/counter_SYM_p1.json"
"$build/tools/vltf/vorlen-vltf" build "$work/json" "$work/counter" >/dev/null
# A tap every 50 ms of simulated time, for 200 simulated seconds: longer than any run lives.
for i in $(seq 1 4000); do
    printf '%s tap 100 309\n' "$(awk "BEGIN { print $i * 0.05 }")"
done >"$work/events.txt"
db="$work/data/counter/counter_env.db"
last=0
kills=0
for run in $(seq 1 "$runs"); do
    ms=$((RANDOM % 400 + 20))
    set +e
    (timeout -s KILL "$(awk "BEGIN { print $ms / 1000 }")" "$build/tools/play/vorlen-play" \
        --data "$work/data" --size 512x384 --seed "$run" --events "$work/events.txt" \
        --trace /dev/null --log /dev/null "$work/counter") 2>/dev/null
    status=$?
    set -e
    [ "$status" -eq 137 ] && kills=$((kills + 1))
    [ -f "$db" ] || continue
    result=$(python3 - "$db" <<'PY'
import sqlite3, sys
c = sqlite3.connect(sys.argv[1])
ok = c.execute("pragma integrity_check").fetchone()[0]
row = c.execute("select VALUE from gv where NAME = 'count'").fetchone()
print(ok, row[0] if row else "none")
PY
    )
    read -r ok count <<<"$result"
    if [ "$ok" != ok ]; then
        echo "run $run: integrity check says $ok" >&2
        exit 1
    fi
    if [ "$count" != none ]; then
        if [ "${count%.*}" -lt "$last" ]; then
            echo "run $run: the saved count went down from $last to $count" >&2
            exit 1
        fi
        last=${count%.*}
    fi
done
echo "kill_save: $runs runs, $kills killed by SIGKILL, database intact, saved count $last (never lost)"
