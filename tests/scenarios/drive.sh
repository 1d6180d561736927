#!/usr/bin/env bash
# The drive-test scene in the real program: full throttle on the vertical axis brings the
# sweeper's body into its speed range; braking stops it; the brushes follow the cleaning flag.
set -u
BIN="$1"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAILED: $*"; exit 1; }

cat > "$WORK/drive.txt" <<'TXT'
frames 5
expect Sweeper_Mini.active == true
expect Sweeper_Compact.active == false
expect Sweeper_Mini:CarControll.HasCarControlData == true
print Sweeper_Mini:Rigidbody.velocity
axis Vertical 1
wait 2
print Sweeper_Mini:Rigidbody.velocity
wait 4
print Sweeper_Mini:Rigidbody.velocity
print Sweeper_Mini:CarControll.speed
print Sweeper_Mini:CarControll.CurrentGear
axis Vertical -1
wait 4
print Sweeper_Mini:Rigidbody.velocity
axis Vertical 0
call Sweeper_Mini:CarControll.SetAutoBrake
wait 3
set Sweeper_Mini:CarControll.IsCleaning true
wait 1
expect Sweeper_Mini/Brushes/Brush0/Spinner.exists == true
print Sweeper_Mini/Brushes/Brush0:SweeperBrushBehaviour.IsCleaningSimulate
TXT

out=$("$BIN" --headless --data-dir "$WORK/data" --scene content/scenes/DriveTest.xml --script "$WORK/drive.txt" 2>&1)
rc=$?
echo "$out"
[ $rc -eq 0 ] || fail "script exited $rc"

# Speeds in km/h from the printed body velocities (m/s), in print order.
mapfile -t kmh < <(grep '^Sweeper_Mini:Rigidbody.velocity = ' <<<"$out" |
    awk '{ printf "%.2f\n", sqrt($3*$3 + $4*$4 + $5*$5) * 3.6 }')
[ ${#kmh[@]} -eq 4 ] || fail "expected four velocity lines, got ${#kmh[@]}"
echo "speeds (km/h): at rest ${kmh[0]}, after 2 s ${kmh[1]}, after 6 s ${kmh[2]}, after braking ${kmh[3]}"
awk -v v="${kmh[0]}" 'BEGIN { exit !(v < 1) }' || fail "not at rest at the start: ${kmh[0]} km/h"
awk -v a="${kmh[1]}" -v b="${kmh[2]}" 'BEGIN { exit !(a > 5 && b > a) }' || fail "speed does not rise: ${kmh[1]} then ${kmh[2]}"
awk -v v="${kmh[2]}" 'BEGIN { exit !(v >= 35 && v <= 60) }' || fail "speed after 6 s of full throttle ${kmh[2]} km/h, wanted 35-60"
awk -v v="${kmh[3]}" 'BEGIN { exit !(v < 25) }' || fail "braking did not slow the sweeper: ${kmh[3]} km/h"
grep -qx 'Sweeper_Mini/Brushes/Brush0:SweeperBrushBehaviour.IsCleaningSimulate = true' <<<"$out" ||
    fail "brush did not start with the cleaning flag"
echo "drive scenario passed"

# The way out: Escape asks, Escape again goes back to driving, P pauses the sweeper in the same
# window, the leave button ends the program with exit code 0. C switches the brush and the
# read-out shows it.
cat > "$WORK/leave.txt" <<'TXT'
frames 5
axis Vertical 1
wait 2
axis Vertical 0
key C
frames 2
expect HUD/Stats:UILabel.text contains "brush on"
key Escape
frames 2
expect QuitConfirm:QuitConfirm.IsOpen == true
expect Sweeper_Mini:Rigidbody.isKinematic == true
key Escape
frames 2
expect QuitConfirm:QuitConfirm.IsOpen == false
expect Sweeper_Mini:Rigidbody.isKinematic == false
key P
frames 2
expect QuitConfirm/Window/Box/Title:UILabel.text == Paused
tap QuitConfirm/Window/Box/Leave
frames 5
print never-reached
TXT
out=$("$BIN" --headless --data-dir "$WORK/data" --scene content/scenes/DriveTest.xml --script "$WORK/leave.txt" 2>&1)
rc=$?
echo "$out" | tail -5
[ $rc -eq 0 ] || fail "leave script exited $rc"
if grep -q never-reached <<<"$out"; then fail "the leave button did not end the program"; fi
echo "way out passed"
