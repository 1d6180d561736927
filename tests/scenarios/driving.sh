#!/usr/bin/env bash
# Mission 1 with the Mini from start to finish, as a player sees it: the start at Start_Depot with
# full gauges and the mission's garbage; the first-drive tutorial; sweeping fills the hold and
# pays; a full hold raises its alert once and the radar points to the trash point; the trash
# point empties the hold over its window and pays; the water point refills; running out of fuel
# opens the fuel-refill window (paid refill and the tanker); pause stops the world and the
# traffic; the last item accomplishes the mission (reward, best time, completion, next mission,
# save file); restart and back to the garage. Then free play: a cleared pile brings another.
# Bad command lines exit 2 naming what is wrong.
set -euo pipefail
game="$1"
work="$(mktemp -d)"
[ -n "${KEEP:-}" ] || trap 'rm -rf "$work"' EXIT
fail() { echo "driving.sh: $*" >&2; exit 1; }
run() {  # run NAME ARGS...: the script $work/NAME.txt; output in $work/NAME.out
    local name="$1"; shift
    "$game" --headless --data-dir "${DATA:-$work/data}" --script "$work/$name.txt" "$@" > "$work/$name.out" 2> "$work/$name.err" ||
        fail "$name: $(grep -h 'FAIL\|ERROR' "$work/$name.out" "$work/$name.err" | head -3)"
}
value() { grep "^$2 = " "$work/$1.out" | head -1 | sed "s/^[^=]* = //"; }

# ---- Command line -----------------------------------------------------------------------------
for args in "--mission 13" "--mission 0" "--mission 1 --sweeper Bulldozer" "--sweeper Mini" "--mission 2 --freeplay"; do
    set +e
    # shellcheck disable=SC2086
    "$game" --headless --frames 1 --data-dir "$work/cl" $args > /dev/null 2> "$work/cl.err"
    rc=$?
    set -e
    [ "$rc" -eq 2 ] || fail "'$args' exited $rc, not 2"
done
{ "$game" --headless --frames 1 --data-dir "$work/cl" --mission 13 2>&1 || true; } | grep -q "unknown mission 13; the missions are 1 to 12" ||
    fail "an unknown mission is not named with the valid ones"
{ "$game" --headless --frames 1 --data-dir "$work/cl" --mission 1 --sweeper Bulldozer 2>&1 || true; } | grep -q "unknown sweeper 'Bulldozer'; the sweepers are Sweeper_Mini" ||
    fail "an unknown sweeper is not named with the valid ones"

# A locked mission and sweeper are a test start: allowed, and said so in the log.
cat > "$work/locked.txt" <<'SCRIPT'
frames 3
expect #InGameMain:InGameMain.IsSetUp == true
expect Sweeper_Titan.active == true
expect Sweeper_Mini.active == false
expect #InGameMain:InGameMain.actualMissionStartPoint == City/Points/Start_Station
expect log contains "locked sweeper Sweeper_Titan"
expect log contains "locked mission 5"
quit
SCRIPT
DATA="$work/locked-data" run locked --mission 5 --sweeper titan

# ---- Where the sweeper stands and its brush sweeps (the same in every headless run) ----------
cat > "$work/probe.txt" <<'SCRIPT'
wait 1.5
print Sweeper_Mini/Brushes/Brush0/Spinner:Transform.position
print City/Points/Trash_Depot:Transform.position
print City/Points/Water_Depot:Transform.position
quit
SCRIPT
run probe --mission 1 --sweeper Mini
brush="$(value probe Sweeper_Mini/Brushes/Brush0/Spinner:Transform.position | awk '{print $1, 0, $3}')"
trash="$(value probe City/Points/Trash_Depot:Transform.position)"
water="$(value probe City/Points/Water_Depot:Transform.position)"
[ -n "$brush" ] && [ -n "$trash" ] && [ -n "$water" ] || fail "probe: $(cat "$work/probe.out")"
rm -rf "$work/data"

# Puts the sweeper back at the start, at rest, so the brush stands where the probe saw it.
home='set Sweeper_Mini:Transform.position "-464.5 0.02 505"
set Sweeper_Mini:Transform.eulerAngles "0 270 0"
set Sweeper_Mini:Rigidbody.velocity "0 0 0"
set Sweeper_Mini:Rigidbody.angularVelocity "0 0 0"
wait 1'

# ---- Mission 1, step by step ------------------------------------------------------------------
{
cat <<'SCRIPT'
# The start: the Mini at Start_Depot with full gauges and the mission's 20 items.
frames 2
expect state == INGAME
expect #InGameMain:InGameMain.IsSetUp == true
expect #InGameMain:InGameMain.actualMissionStartPoint == City/Points/Start_Depot
expect Sweeper_Mini:Transform.position == "-464.5 0 505"
expect Sweeper_Compact.active == false
expect #InGameMain:InGameMain.RemainingGarbageCount == 20
expect DrivingUI/HUD/GarbageLeft:UILabel.text == "Garbage left: 20"
expect DrivingUI/HUD/Gauges/FuelGauge:UISlider.value == 1
expect DrivingUI/HUD/Gauges/WaterGauge:UISlider.value == 1
expect DrivingUI/HUD/Gauges/CargoGauge:UISlider.value == 0
expect #GameData:GameData.curSweeperIngameData.SweeperFuel == 900
expect log contains "mission_01_start mission_start=Sweeper_Mini"
expect City/Points/Start_Harbour.active == false
expect City/Points/Trash_Depot.exists == true

# The first drive's tutorial holds the game after a second; Return closes it.
wait 1.2
expect DrivingUI/Message.active == true
expect #InGameMain:InGameMain.IsGamePaused == true
expect #InGameMain:InGameMain.ShouldStopTraffic == true
key Return
wait 0.5
expect DrivingUI/Message.active == false
expect #InGameMain:InGameMain.IsGamePaused == false

# Sweeping: the brush on (Space), an item under it fades out, fills the hold and pays its coins.
key Space
frames 2
expect Sweeper_Mini:CarControll.IsCleaning == true
SCRIPT
echo "set Mission_001/Garbage/Garbage_000:Transform.position \"$brush\""
cat <<'SCRIPT'
wait 1.2
expect #InGameMain:InGameMain.RemainingGarbageCount == 19
expect #GameData:GameData.curSweeperIngameData.SweeperCargoCapacity == 2
expect #GameData:GameData.PlayerCoins == 10
expect log contains "mission_01_clean"

# A full hold: the alert once, the brush stops and the radar points to the trash point.
send InGameMain OnClick DEV_TRASH_FULL
frames 2
expect state == INGAME_MESSAGE_PANEL
expect DrivingUI/Message.active == true
expect DrivingUI/Message/Window/Opener/Pulse/Text:UILabel.text contains "cargo hold is full"
expect Sweeper_Mini:CarControll.IsCleaning == false
expect #InGameMain:InGameMain.IsFlashingEmptyTrashPointOnRadar == true
key Return
wait 1
expect state == INGAME
expect DrivingUI/Message.active == false
expect #InGameMain:InGameMain.IsFlashingEmptyTrashPointOnRadar == true
# Clean is refused now and the cargo gauge blinks; no second alert.
key Space
frames 2
expect Sweeper_Mini:CarControll.IsCleaning == false
expect #InGameMain:InGameMain.IsContainerControlFlashing == true
wait 2
expect DrivingUI/Message.active == false

# The trash point: the window empties the hold over its time and pays 10 coins a unit.
set City/Points/Trash_Depot.active true
SCRIPT
echo "set Sweeper_Mini:Transform.position \"$trash\""
cat <<'SCRIPT'
wait 0.5
expect state == INGAME_REFILL_CARGOS
expect DrivingUI/Refill.active == true
expect #InGameMain:InGameMain.ShouldStopTraffic == true
expect #InGameMain:InGameMain.IsGamePaused == false
wait 8
expect #GameData:GameData.curSweeperIngameData.SweeperCargoCapacity > 0
wait 9
expect #GameData:GameData.curSweeperIngameData.SweeperCargoCapacity <= 0
expect state == INGAME
expect DrivingUI/Refill.active == false
expect #GameData:GameData.PlayerCoins >= 400
expect #InGameMain:InGameMain.IsFlasingMissionPointOnRadar == true
SCRIPT
echo "$home"
cat <<'SCRIPT'

# The water point: an empty tank raises its alert; the window fills it up.
send InGameMain OnClick DEV_WATER_EMPTY
frames 2
expect state == INGAME_MESSAGE_PANEL
expect DrivingUI/Message/Window/Opener/Pulse/Text:UILabel.text contains "water tank is empty"
expect #InGameMain:InGameMain.IsFlashingRefillWaterPointOnRadar == true
key Return
wait 1
set City/Points/Water_Depot.active true
SCRIPT
echo "set Sweeper_Mini:Transform.position \"$water\""
cat <<'SCRIPT'
wait 0.5
expect state == INGAME_REFILL_CARGOS
wait 17
expect state == INGAME
expect #GameData:GameData.curSweeperIngameData.SweeperWater == 240
expect DrivingUI/HUD/Gauges/WaterGauge:UISlider.value == 1
SCRIPT
echo "$home"
cat <<'SCRIPT'

# Out of fuel: the fuel-refill window; the paid refill takes the price at once.
set #GameData:GameData.PlayerCoins 1000
send InGameMain OnClick DEV_FUEL_EMPTY
wait 1.2
expect state == INGAME_FUEL_REFILL
expect DrivingUI/FuelRefill.active == true
expect Sweeper_Mini:CarControll.mIsAutoBrake == true
expect DrivingUI/FuelRefill/Window/Opener/Pulse/RefillNow/Price:UILabel.text == "100"
tap DrivingUI/FuelRefill/Window/Opener/Pulse/RefillNow
wait 1
expect #GameData:GameData.PlayerCoins == 900
expect #GameData:GameData.curSweeperIngameData.SweeperFuel >= 898
expect state == INGAME
expect Sweeper_Mini:CarControll.mIsAutoBrake == false
# ... and the tanker is free, after the window's time.
send InGameMain OnClick DEV_FUEL_EMPTY
wait 1.2
expect state == INGAME_FUEL_REFILL
tap DrivingUI/FuelRefill/Window/Opener/Pulse/WaitTanker
wait 8
expect state == INGAME_FUEL_REFILL
expect #InGameMain:InGameMain.fuelRefillPercentage > 40
wait 9
expect state == INGAME
expect #GameData:GameData.PlayerCoins == 900
expect #GameData:GameData.curSweeperIngameData.SweeperFuel >= 898

# Pause stops the world, the timer and the traffic; Escape again resumes.
key Escape
frames 2
expect state == PAUSE
expect DrivingUI/Pause.active == true
expect #InGameMain:InGameMain.IsGamePaused == true
expect #InGameMain:InGameMain.ShouldStopTraffic == true
expect Sweeper_Mini:Rigidbody.isKinematic == true
print DrivingUI/HUD/Timer:GameTimeBehaviour.elapsedMilliseconds
wait 2
print DrivingUI/HUD/Timer:GameTimeBehaviour.elapsedMilliseconds
key Escape
frames 2
expect state == INGAME
expect #InGameMain:InGameMain.ShouldStopTraffic == false
SCRIPT
echo "$home"
cat <<'SCRIPT'

# The other 19 items, one after another under the brush; the last one accomplishes the mission.
key Space
frames 2
expect Sweeper_Mini:CarControll.IsCleaning == true
SCRIPT
for i in $(seq -w 1 19); do
    echo "set Mission_001/Garbage/Garbage_0$i:Transform.position \"$brush\""
    echo "wait 1"
done
cat <<'SCRIPT'
wait 1
expect #InGameMain:InGameMain.RemainingGarbageCount == 0
expect state == INGAME_MISSION_ACCOMPLISH
expect DrivingUI/Accomplished.active == true
expect DrivingUI/Accomplished/Window/Closer/Reward:UILabel.text == "200"
expect DrivingUI/Accomplished/Window/Closer/Best:UILabel.text != "--:--.--"
expect #GameData:GameData.GameMissionData[0].IsCompletted == true
expect #GameData:GameData.GameMissionData[0].ComplettedMissionCount == 1
expect #GameData:GameData.GameMissionData[1].IsLocked == false
expect #InGameMain:InGameMain.IsGamePaused == true
expect log contains "mission_01_finished mission_finished=Sweeper_Mini"
print #GameData:GameData.PlayerCoins
print #GameData:GameData.GameMissionData[0].BestMissionTime

# Play again: the loading view, then mission 1 anew with all its garbage.
tap DrivingUI/Accomplished/Window/Closer/Restart
wait 1
expect state == INGAME
expect scene == 1
expect #InGameMain:InGameMain.RemainingGarbageCount == 20

# Back to the garage from the pause panel (once the interstitial of the restart has gone).
wait 3
key Escape
frames 2
tap DrivingUI/Pause/Window/Garage
wait 1
expect state == GARAGE
expect scene == 0
quit
SCRIPT
} > "$work/mission.txt"
run mission --mission 1 --sweeper Mini

# The paused timer stood still.
paused=$(grep -c '^DrivingUI/HUD/Timer:GameTimeBehaviour.elapsedMilliseconds = ' "$work/mission.out")
[ "$paused" -eq 2 ] || fail "timer not printed twice"
t1=$(grep '^DrivingUI/HUD/Timer' "$work/mission.out" | sed -n 1p | sed 's/.* = //')
t2=$(grep '^DrivingUI/HUD/Timer' "$work/mission.out" | sed -n 2p | sed 's/.* = //')
[ "$t1" = "$t2" ] || fail "the timer ran on while paused ($t1, $t2)"

# The reward and the completion were saved: a new start reads them back.
coins=$(value mission '#GameData:GameData.PlayerCoins')
cat > "$work/saved.txt" <<SCRIPT
expect #GameData:GameData.PlayerCoins == $coins
expect #GameData:GameData.GameMissionData[0].IsCompletted == true
expect #GameData:GameData.GameMissionData[1].IsLocked == false
quit
SCRIPT
run saved

# ---- Free play: sweeping a pile's last item brings a hidden pile elsewhere -------------------
cat > "$work/fpprobe.txt" <<'SCRIPT'
frames 2
print Freeplay:FreeplayManager.piles
quit
SCRIPT
DATA="$work/probe-data" run fpprobe --freeplay --sweeper Mini
piles=$(value fpprobe Freeplay:FreeplayManager.piles | tr -d '[]' | tr ';' '\n' | sed 's/^ *//')
[ "$(echo "$piles" | wc -l)" -ge 25 ] || fail "free play has fewer than 25 piles"
# The piles shown at start are a random pick: the test shows the first pile itself, counts the
# shown piles, sweeps that pile and counts again.
first=$(echo "$piles" | head -1)
cat > "$work/fpnames.txt" <<SCRIPT
frames 2
print $first:GarbagePile.garbages
quit
SCRIPT
DATA="$work/probe-data" run fpnames --freeplay --sweeper Mini
names=$(value fpnames "$first:GarbagePile.garbages" | tr -d '[]' | tr ';' '\n' | sed 's/^ *//')
[ -n "$names" ] || fail "pile $first has no items"
{
    echo "frames 2"
    echo "expect #InGameMain:InGameMain.IsSetUp == true"
    echo "expect DrivingUI/HUD/Timer.active == false"
    echo "expect DrivingUI/HUD/GarbageLeft.active == false"
    # The free-play introduction, once per installation.
    echo "expect DrivingUI/Message.active == true"
    echo "expect DrivingUI/Message/Window/Opener/Pulse/Text:UILabel.text contains \"Free play\""
    echo "wait 2"
    echo "expect DrivingUI/Message/Window/Opener/Pulse/Text:UILabel.text contains \"Free play\""
    echo "key Return"
    # The first drive's tutorial waits for it and comes next.
    echo "wait 1.5"
    echo "expect DrivingUI/Message/Window/Opener/Pulse/Text:UILabel.text contains \"Drive to the garbage\""
    echo "key Return"
    echo "wait 1.5"
    echo "call $first:GarbagePile.Respawn"
    echo "frames 1"
    for p in $piles; do echo "print $p.active"; done
    echo "key Space"
    echo "frames 2"
    for n in $names; do
        echo "set $n:Transform.position \"$brush\""
        echo "wait 1"
    done
    echo "wait 1"
    echo "expect $first.active == false"
    echo "expect log contains \"freeplay_clean\""
    # The first cleared pile brings the stop-cleaning tip, once per installation.
    echo "expect DrivingUI/Message.active == true"
    echo "expect DrivingUI/Message/Window/Opener/Pulse/Text:UILabel.text contains \"brushes stop\""
    echo "print state"
    for p in $piles; do echo "print $p.active"; done
    echo "quit"
} > "$work/freeplay.txt"
DATA="$work/freeplay-data" run freeplay --freeplay --sweeper Mini
before=$(sed '/^state = /q' "$work/freeplay.out" | grep -c '\.active = true$' || true)
after=$(sed -n '/^state = /,$p' "$work/freeplay.out" | grep -c '\.active = true$' || true)
[ "$before" -gt 0 ] || fail "free play shows no pile"
[ "$after" -eq "$before" ] || fail "free play shows $after piles after a clear, $before before"
echo "driving.sh: all passed"
