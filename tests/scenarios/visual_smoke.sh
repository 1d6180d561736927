#!/usr/bin/env bash
# Visual smoke test: the real window under Xvfb draws the 3D view (lit meshes, fog, particles)
# and the UI; quality level 1 looks different from level 4; a tapped button changes a label;
# sound plays through the OpenAL device (its null driver) and a one-shot clip ends. All of it runs
# twice, on an OpenGL 3.3 core context and on an OpenGL ES 3.0 one (--gles, as on a phone), and
# the two pictures must be the same.
# Usage: bash tests/scenarios/visual_smoke.sh /path/to/vardello [gl|gles]   (from the source root)
set -euo pipefail
BIN="$1"
MODE="${2:-}"
PROBE="$(dirname "$BIN")/vardello_png_probe"
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (package xvfb, see scripts/install-deps)"; exit 1; }
[ -x "$PROBE" ] || { echo "screenshot probe $PROBE is missing (build target vardello_png_probe)"; exit 1; }
TMP="$(mktemp -d)"
trap '[ -n "${KEEP_SHOTS:-}" ] && cp "$TMP"/*.png "$KEEP_SHOTS"/ 2>/dev/null; rm -rf "$TMP"' EXIT
export ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy

if [ -z "$MODE" ]; then
    for m in gl gles; do
        mkdir -p "$TMP/$m"
        echo "=== $m ==="
        KEEP_SHOTS="$TMP/$m" bash "$0" "$BIN" "$m" || exit 1
    done
    # The same scene gives the same picture on both contexts (particles and the frame-rate
    # label move by themselves; everything else must match).
    for shot in q4 q1 g1; do
        same="$("$PROBE" --diff "$TMP/gl/$shot.png" "$TMP/gles/$shot.png" 0 0 1280 720 | awk '{ print $2 }')"
        echo "$shot: $same of the pixels differ between OpenGL 3.3 and OpenGL ES 3.0"
        awk -v c="$same" 'BEGIN { exit !(c < 0.03) }' || { echo "FAIL: $shot differs between the two contexts"; exit 1; }
    done
    echo "visual smoke test passed on both contexts"
    exit 0
fi
GL_FLAGS=()
[ "$MODE" = gles ] && GL_FLAGS=(--gles)

run_window() {  # scene script
    # The pictures are compared at fixed settings: every effect on, the 3D view at full size.
    VARDELLO_LOG=info xvfb-run -a -s "-screen 0 1280x720x24" "$BIN" "${GL_FLAGS[@]}" --quality-ceiling 5 --render-scale 100 --scene "$1" --script "$2" --data-dir "$TMP/data" \
        >"$TMP/out.txt" 2>&1 || { cat "$TMP/out.txt"; echo "FAIL: the windowed run failed"; exit 1; }
    if [ "$MODE" = gles ]; then
        grep -q "OpenGL ES" "$TMP/out.txt" || { cat "$TMP/out.txt"; echo "FAIL: --gles did not give an OpenGL ES context"; exit 1; }
    fi
}

probe() { "$PROBE" "$@"; }
field() { awk -v k="$1" '{ for (i = 1; i < NF; ++i) if ($i == k) print $(i + 1) }'; }
fail() { echo "FAIL: $*"; exit 1; }

# --- 3D view: the render test scene at quality 4, then at quality 1 ---
cat >"$TMP/3d.script" <<EOS
frames 20
screenshot $TMP/q4.png
call /Settings:RenderSettings.SetQualityLevel 1
frames 2
screenshot $TMP/q1.png
expect /Engine:AudioSource.isPlaying == true
expect /Dust:ParticleSystem.particleCount > 10
set /Engine:AudioSource.loop false
set /Engine:AudioSource.clip "click"
call /Engine:AudioSource.Play
wait 0.3
expect /Engine:AudioSource.isPlaying == false
key F12
frames 2
quit
EOS
run_window content/scenes/RenderTest.xml "$TMP/3d.script"
[ -s "$TMP/q4.png" ] || fail "no screenshot written"
whole="$(probe "$TMP/q4.png")"
echo "whole frame: $whole"
echo "$whole" | grep -q "size 1280x720" || fail "screenshot is not 1280x720"
colours="$(echo "$whole" | field colours)"
[ "$colours" -gt 300 ] || fail "the frame is nearly one flat colour ($colours colours)"
# The sky (top band) is blue, the textured road grey, the grass green, the red box red.
sky="$(probe "$TMP/q4.png" 0 0 1280 100)"
ground="$(probe "$TMP/q4.png" 560 650 60 60)"
grass="$(probe "$TMP/q4.png" 40 500 200 150)"
box="$(probe "$TMP/q4.png" 450 350 80 70)"
echo "sky: $sky"; echo "road: $ground"; echo "grass: $grass"; echo "red box: $box"
read -r _ _ _ _ _ _ _ sr sg sb <<<"$sky"
read -r _ _ _ _ _ _ _ gr gg gb <<<"$ground"
read -r _ _ _ _ _ _ _ br bg bb <<<"$box"
read -r _ _ _ _ _ _ _ lr lg lb <<<"$grass"
[ "${lg%.*}" -gt $(( ${lr%.*} + 30 )) ] && [ "${lg%.*}" -gt $(( ${lb%.*} + 30 )) ] || fail "grass texture is not drawn ($grass)"
spread="$(echo "$ground" | field spread)"
awk -v s="$spread" 'BEGIN { exit !(s > 2) }' || fail "the road texture is flat ($ground)"
[ "${sb%.*}" -gt "${sr%.*}" ] || fail "sky is not blue ($sky)"
[ "$(( ${gr%.*} > ${gb%.*} ? ${gr%.*} - ${gb%.*} : ${gb%.*} - ${gr%.*} ))" -lt 40 ] || fail "road is not grey ($ground)"
[ "${br%.*}" -gt $(( ${bg%.*} + 60 )) ] || fail "the lit red box is not drawn ($box)"
# Quality 4 draws shadows: the ground beside the pillar and the ball is dark there, lit at level 1.
for region in "560 362 40 20" "680 385 40 20"; do
    # shellcheck disable=SC2086
    dark="$(probe "$TMP/q4.png" $region | field mean)"
    # shellcheck disable=SC2086
    lit="$(probe "$TMP/q1.png" $region | field mean)"
    echo "shadow at $region: quality 4 red $dark, quality 1 red $lit"
    [ "$lit" -gt $(( dark + 20 )) ] || fail "no shadow at quality 4 (or one at quality 1) at $region"
done

# --- The UI gallery: toolkit widgets over the 3D street; tapping "Tap me" changes a label ---
# Regions follow the gallery's layout at 1280x720 (content/scenes/Gallery.xml): the top bar, the
# "Tap me" button, the sweeper's yellow body, the label under the button and the music slider.
[ -f content/scenes/Gallery.xml ] || fail "content/scenes/Gallery.xml is missing"
{
    cat >"$TMP/gallery.script" <<EOS
frames 60
screenshot $TMP/g0.png
frames 3
screenshot $TMP/g1.png
expect "/UI Root/Right/TapLabel:UILabel.text" contains "Not tapped"
tap "/UI Root/Right/TapButton"
frames 3
screenshot $TMP/g2.png
expect "/UI Root/Right/TapLabel:UILabel.text" contains "tapped!"
quit
EOS
    run_window content/scenes/Gallery.xml "$TMP/gallery.script"
    gcolours="$(probe "$TMP/g1.png" | field colours)"
    [ "$gcolours" -gt 1000 ] || fail "the gallery is nearly flat ($gcolours colours)"
    bar="$(probe "$TMP/g1.png" 0 0 1280 60)"
    button="$(probe "$TMP/g1.png" 1000 400 60 40)"
    body="$(probe "$TMP/g1.png" 590 340 110 70)"
    echo "top bar: $bar"; echo "tap button: $button"; echo "sweeper body: $body"
    read -r _ _ _ _ _ _ _ ar ag ab <<<"$bar"
    read -r _ _ _ _ _ _ _ tr tg tb <<<"$button"
    read -r _ _ _ _ _ _ _ yr yg yb <<<"$body"
    [ "$(echo "$bar" | field colours)" -gt 50 ] && [ "${ab%.*}" -gt "${ar%.*}" ] && [ "${ab%.*}" -lt 120 ] \
        || fail "the UI's top bar with its title is not drawn ($bar)"
    [ "${tg%.*}" -gt $(( ${tr%.*} + 60 )) ] || fail "the green button is not drawn ($button)"
    [ "${yr%.*}" -gt 150 ] && [ "${yg%.*}" -gt 120 ] && [ "${yb%.*}" -lt 100 ] \
        || fail "the 3D sweeper is not drawn under the UI ($body)"
    # What the tap changed on screen, leaving out everything that animates by itself (particles,
    # the logo, the frame-rate label): the new label text and the pressed button, nothing more.
    tapped="$(probe --stable-diff "$TMP/g0.png" "$TMP/g1.png" "$TMP/g2.png")"
    echo "after the tap: $tapped"
    changed="$(echo "$tapped" | field changed)"
    share="$(echo "$tapped" | field share)"
    [ "$changed" -gt 1000 ] || fail "the tapped button did not change what the screen shows ($tapped)"
    awk -v s="$share" 'BEGIN { exit !(s < 0.05) }' || fail "the tap repainted far more than the button and its label ($tapped)"
    label="$(probe --diff "$TMP/g1.png" "$TMP/g2.png" 990 458 240 36 | field changed)"
    echo "label under the button: $label of its pixels changed"
    awk -v c="$label" 'BEGIN { exit !(c > 0.05) }' || fail "the label under the tapped button did not change on screen"
}

# --- A 20:9 phone with a notch on the left: the window opens at the size asked for and the UI
# keeps clear of the notch (the gallery's top bar starts right of it, the dimmed 3D view does not) ---
cat >"$TMP/phone.script" <<EOS
frames 30
screenshot $TMP/phone.png
quit
EOS
VARDELLO_LOG=info xvfb-run -a -s "-screen 0 2560x1200x24" "$BIN" "${GL_FLAGS[@]}" --window 2400x1080 --safe-area 120,0,0,0 \
    --quality-ceiling 5 --render-scale 100 --scene content/scenes/Gallery.xml --script "$TMP/phone.script" \
    --data-dir "$TMP/data" >"$TMP/out.txt" 2>&1 || { cat "$TMP/out.txt"; fail "the phone-sized run failed"; }
phone="$(probe "$TMP/phone.png")"
echo "phone screen: $phone"
echo "$phone" | grep -q "size 2400x1080" || fail "--window 2400x1080 did not give a 2400x1080 frame"
# The title bar is stretched over the safe area only: the notch strip above the 3D view stays sky.
notch="$(probe "$TMP/phone.png" 0 0 110 40)"
bar="$(probe "$TMP/phone.png" 140 0 300 40)"
echo "notch strip: $notch"; echo "title bar: $bar"
read -r _ _ _ _ _ _ _ nr ng nb <<<"$notch"
read -r _ _ _ _ _ _ _ ar ag ab <<<"$bar"
[ "${nb%.*}" -gt $(( ${ab%.*} + 40 )) ] || fail "the title bar runs under the notch ($notch / $bar)"

# F12 wrote a screenshot into the data directory.
ls "$TMP"/data/screenshot-*.png >/dev/null 2>&1 || fail "F12 wrote no screenshot into the data directory"

echo "visual smoke test passed"
