#!/usr/bin/env bash
# The city at street level in the real window under Xvfb: standing on the lane 25 m behind
# Start_Depot, the picture shows the sky, the textured road, buildings along the street and the
# start marker ahead, and it is more than a flat picture.
# Usage: bash tests/scenarios/city_view.sh /path/to/vardello   (from the source root)
set -euo pipefail
BIN="$1"
PROBE="$(dirname "$BIN")/vardello_png_probe"
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (package xvfb, see scripts/install-deps)"; exit 1; }
TMP="$(mktemp -d)"
trap '[ -n "${KEEP_SHOTS:-}" ] && cp "$TMP"/*.png "$KEEP_SHOTS"/ 2>/dev/null; rm -rf "$TMP"' EXIT
export ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy
fail() { echo "FAIL: $*"; exit 1; }
field() { awk -v k="$1" '{ for (i = 1; i < NF; ++i) if ($i == k) print $(i + 1) }'; }

# Where the point stands and which way its lane runs, from a headless run of the fly-through scene.
printf 'frames 1\nprint /City/Points/Start_Depot:Transform.position\nprint /City/Points/Start_Depot:Transform.rotation\n' |
    "$BIN" --headless --data-dir "$TMP/data" --scene content/scenes/CityTour.xml --script - >"$TMP/point.txt" 2>&1 ||
    { cat "$TMP/point.txt"; fail "the city did not load"; }
read -r px py pz <<<"$(grep 'Transform.position =' "$TMP/point.txt" | sed 's/.*= //')"
read -r _ yaw _ <<<"$(grep 'Transform.rotation =' "$TMP/point.txt" | sed 's/.*= //')"
eye="$(awk -v x="$px" -v z="$pz" -v a="$yaw" 'BEGIN { r = a * 3.14159265 / 180; printf "%.2f 3 %.2f", x - 25 * sin(r), z - 25 * cos(r) }')"

cat >"$TMP/view.script" <<EOS
frames 2
set "Main Camera":CityTour.enabled false
set "Main Camera":Transform.position "$eye"
set "Main Camera":Transform.rotation "4 $yaw 0"
frames 5
screenshot $TMP/street.png
EOS
xvfb-run -a -s "-screen 0 1280x720x24" "$BIN" --render-scale 100 --data-dir "$TMP/data" --scene content/scenes/CityTour.xml \
    --script "$TMP/view.script" >"$TMP/out.txt" 2>&1 || { cat "$TMP/out.txt"; fail "the windowed run failed"; }
[ -s "$TMP/street.png" ] || fail "no screenshot written"

whole="$("$PROBE" "$TMP/street.png")"
sky="$("$PROBE" "$TMP/street.png" 0 0 1280 60)"
road="$("$PROBE" "$TMP/street.png" 500 640 280 70)"
marker="$("$PROBE" "$TMP/street.png" 610 330 60 120)"
left="$("$PROBE" "$TMP/street.png" 0 200 200 200)"
right="$("$PROBE" "$TMP/street.png" 1080 200 200 200)"
echo "whole: $whole"; echo "sky: $sky"; echo "road: $road"; echo "marker: $marker"; echo "left: $left"; echo "right: $right"
[ "$(echo "$whole" | field colours)" -gt 2000 ] || fail "the street view is nearly flat"
read -r _ _ _ _ _ _ _ sr sg sb <<<"$sky"
read -r _ _ _ _ _ _ _ rr rg rb <<<"$road"
read -r _ _ _ _ _ _ _ mr mg mb <<<"$marker"
[ "${sb%.*}" -gt $(( ${sr%.*} + 20 )) ] || fail "no blue sky at the top ($sky)"
[ "$(( ${rr%.*} > ${rb%.*} ? ${rr%.*} - ${rb%.*} : ${rb%.*} - ${rr%.*} ))" -lt 30 ] || fail "the road is not grey ($road)"
awk -v s="$(echo "$road" | field spread)" 'BEGIN { exit !(s > 3) }' || fail "the road has no texture or markings ($road)"
[ "${mg%.*}" -gt $(( ${mr%.*} + 15 )) ] || fail "the green start marker is not ahead ($marker)"
# Buildings line the street: both sides are neither sky nor one flat colour.
for side in "$left" "$right"; do
    read -r _ _ _ _ _ _ _ br bg bb <<<"$side"
    awk -v s="$(echo "$side" | field spread)" 'BEGIN { exit !(s > 8) }' || fail "no buildings beside the street ($side)"
    [ "${bb%.*}" -lt $(( ${sb%.*} - 15 )) ] || [ "${br%.*}" -gt $(( ${sr%.*} + 15 )) ] || fail "only sky beside the street ($side)"
done
echo "city street view passed"
