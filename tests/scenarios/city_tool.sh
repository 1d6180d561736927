#!/usr/bin/env bash
# The city tool meets a broken layout with one message naming the file, row and column, exits 1
# and writes nothing; the shipped layout builds.
# Usage: bash tests/scenarios/city_tool.sh /path/to/vardello   (from the source root)
set -euo pipefail
TOOL="$(dirname "$1")/vardello_city"
[ -x "$TOOL" ] || { echo "city tool $TOOL is missing (build target vardello_city)"; exit 1; }
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$TOOL" --out "$TMP/good" >"$TMP/good.txt" 2>&1 || { cat "$TMP/good.txt"; fail "the shipped layout does not build"; }
for f in Prefabs/City/City.xml city/RoadGraph.xml city/Spots.xml city/TrafficPaths.xml; do
    [ -s "$TMP/good/$f" ] || fail "$f was not written"
done

# broken <name> <sed expression on the map rows> <expected message part>
broken() {
    grep -v '^#' content/city/Layout.txt | sed "$2" >"$TMP/$1.txt"
    if "$TOOL" --out "$TMP/out_$1" --layout "$TMP/$1.txt" >"$TMP/$1.log" 2>&1; then fail "$1: the tool accepted it"; fi
    grep -qF "$3" "$TMP/$1.log" || { cat "$TMP/$1.log"; fail "$1: the message does not say '$3'"; }
    [ ! -e "$TMP/out_$1" ] || fail "$1: something was written"
    echo "$1: $(cat "$TMP/$1.log")"
}
broken unknown-cell '5s/^D|D/D|?/' "$TMP/unknown-cell.txt:5:3: unknown cell '?'"
broken open-street '2s/^D+-/D--/' "row 2, column 2: street '-' does not run between two junctions"
broken lost-junction '9s/^D+------+/D+-------/' "does not end at a junction '+'"
broken short-row '7s/.$//' "row is 83 characters wide"
broken wrong-size '84d' "84 cells square"
echo "city tool checks passed"
