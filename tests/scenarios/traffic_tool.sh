#!/usr/bin/env bash
# The traffic tool on loops of its own: cars only on usable loops, spread out and set on their
# path; a loop of one point is named and skipped; unreadable loops stop it with the file named.
set -u
BIN="$1"
TOOL="$(dirname "$BIN")/vardello_traffic"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAILED: $*"; exit 1; }
[ -x "$TOOL" ] || fail "no traffic tool at $TOOL"

# Two square loops 200 m round and one of a single point.
square() {  # name x0 z0
  local n=$1 x=$2 z=$3
  echo "<Path name=\"$n\" district=\"Depot\" length=\"200\">"
  for p in "0 0" "25 0" "50 0" "50 25" "50 50" "25 50" "0 50" "0 25"; do
    set -- $p
    echo "<Point x=\"$((x + $1))\" y=\"0\" z=\"$((z + $2))\"/>"
  done
  echo "</Path>"
}
{
  echo "<TrafficPaths>"
  square TrafficPath_01 0 0
  square TrafficPath_02 200 0
  echo '<Path name="TrafficPath_03" district="Park" length="0"><Point x="500" y="0" z="0"/></Path>'
  echo "</TrafficPaths>"
} > "$WORK/paths.xml"

out=$("$TOOL" --out "$WORK/gen" --paths "$WORK/paths.xml" --cars 8 2>&1) || fail "tool failed: $out"
echo "$out" | grep -q "TrafficPath_03 has 1 point" || fail "the one-point loop was not named: $out"
prefab="$WORK/gen/Prefabs/Traffic/Traffic.xml"
[ -f "$prefab" ] || fail "no prefab written"
cars=$(grep -c '<GameObject name="TrafficCar_' "$prefab")
[ "$cars" -ge 8 ] && [ "$cars" -le 12 ] || fail "expected 8 cars (200 m loops hold 6 each), got $cars"
grep -q 'SplineRoot="/City/TrafficPaths/TrafficPath_03"' "$prefab" && fail "cars on the one-point loop"
[ "$(grep -c 'SplineRoot="/City/TrafficPaths/TrafficPath_01"' "$prefab")" -ge 1 ] || fail "no car on loop 1"
[ "$(grep -c 'SplineRoot="/City/TrafficPaths/TrafficPath_02"' "$prefab")" -ge 1 ] || fail "no car on loop 2"

# The same inputs give the same file.
cp "$prefab" "$WORK/first.xml"
"$TOOL" --out "$WORK/gen" --paths "$WORK/paths.xml" --cars 8 > /dev/null 2>&1 || fail "second run failed"
cmp -s "$prefab" "$WORK/first.xml" || fail "the tool is not deterministic"

# A broken file stops it, naming the file.
echo "<TrafficPaths><Path name=\"X\"><Point x=\"1\"" > "$WORK/broken.xml"
out=$("$TOOL" --out "$WORK/gen2" --paths "$WORK/broken.xml" 2>&1) && fail "a broken file was accepted"
echo "$out" | grep -q "broken.xml" || fail "the message does not name the file: $out"
echo "traffic tool OK ($cars cars)"
