#!/usr/bin/env bash
# Table rows survive a crash: runs vorlen-play on tests/fixtures/album (a button whose taps import
# the desktop host's image as a new row of the table "photos", its file next to the database)
# RUNS times, killing it with SIGKILL after a random number of milliseconds, and checks after
# every kill that the project database passes "PRAGMA integrity_check", that every row's file
# is there and decodes as the imported PNG, and that no row committed by an earlier run is
# gone. Prints the number of runs, kills and rows.
#   bench/kill_tables.sh [BUILD_DIR] [RUNS]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
runs=${2:-200}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/tools/vltf/vorlen-vltf" build "$top/tests/fixtures/album" "$work/album" >/dev/null
python3 - "$work/photo.png" <<'PY'
import struct, sys, zlib
w = h = 8
raw = b"".join(b"\0" + b"\xc0\x40\x20\xff" * w for _ in range(h))
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
png += chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")
open(sys.argv[1], "wb").write(png)
PY
# A tap on the camera button every 50 ms of simulated time: more taps than any run lives for.
for i in $(seq 1 4000); do
    printf '%s tap 100 84\n' "$(awk "BEGIN { print $i * 0.05 }")"
done >"$work/events.txt"
db="$work/data/album/album.db"
kills=0
rows="$work/rows.txt"
: >"$rows"
for run in $(seq 1 "$runs"); do
    ms=$((RANDOM % 400 + 20))
    set +e
    (timeout -s KILL "$(awk "BEGIN { print $ms / 1000 }")" "$build/tools/play/vorlen-play" \
        --data "$work/data" --size 512x384 --seed "$run" --events "$work/events.txt" \
        --import-image "$work/photo.png" --trace /dev/null --log /dev/null "$work/album") \
        2>/dev/null
    status=$?
    set -e
    [ "$status" -eq 137 ] && kills=$((kills + 1))
    [ -f "$db" ] || continue
    if ! result=$(python3 - "$db" "$work/data/album" "$work/photo.png" "$rows" <<'PY'
import os, sqlite3, sys
db, directory, photo, known = sys.argv[1:5]
c = sqlite3.connect(db)
ok = c.execute("pragma integrity_check").fetchone()[0]
if ok != "ok":
    sys.exit("integrity check says " + ok)
tables = [r[0] for r in c.execute("select name from sqlite_master where type='table'")]
rows = [r[0] for r in c.execute("select ROWID from photos")] if "photos" in tables else []
expected = open(photo, "rb").read()
for rowid in rows:
    path = os.path.join(directory, "photos_pic_DBF%d.png" % rowid)
    if not os.path.exists(path):
        sys.exit("row %d has no file" % rowid)
    if open(path, "rb").read() != expected:
        sys.exit("row %d has a file that is not the imported image" % rowid)
lost = set(int(x) for x in open(known).read().split()) - set(rows)
if lost:
    sys.exit("rows committed before are gone: %s" % sorted(lost)[:10])
open(known, "w").write(" ".join(str(r) for r in rows))
print(len(rows))
PY
    ); then
        echo "run $run (killed after $ms ms): $result" >&2
        exit 1
    fi
    count=$result
done
echo "kill_tables: $runs runs, $kills killed by SIGKILL, database intact, ${count:-0} rows, each with its file"
