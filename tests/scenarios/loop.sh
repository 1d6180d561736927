#!/usr/bin/env bash
# The whole loop in the real program, headless, through taps on the real buttons: the first start
# opens the main menu, the garage shows the Mini, mission 1 is driven to the end by the autopilot,
# the accomplished panel leads back to the garage with the coins and mission 2 open; then buying
# the Compact, an upgrade that the next drive's hold has, a refill, mission 4 with the Compact,
# and quitting from the menu, after which the next start has the same profile.
set -u
BIN="$1"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAILED: $*"; exit 1; }
DATA="$WORK/data"
run() {  # run SCRIPT [OPTIONS...]: one start of the game on the profile in $DATA; output in $out
    local script="$WORK/$1"
    shift
    # A tap releases in the frame after it: one more frame lets the click land.
    sed -i 's/^tap .*/&\nframes 1/' "$script"
    out=$("$BIN" --headless --data-dir "$DATA" --ads "load=1000" "$@" --script "$script" 2>&1)
    rc=$?
    [ $rc -eq 0 ] || fail "$(basename "$script") exited $rc: $(grep -E 'FAIL|ERROR' <<<"$out")"
}
value() { grep -F -- "$1 = " <<<"$out" | tail -1 | sed 's/^[^=]* = //'; }
UI='"UI Root'

# 1. First start to the end of mission 1 and back to the garage. Mission 1 takes the autopilot
#    about three and a half minutes of game time; the accomplished panel waits for its button.
cat > "$WORK/first.txt" <<TXT
frames 2
expect state == MAIN_MENU
expect log contains "Data Saved"
expect #GameData:GameData.PlayerCoins == 0
tap $UI/MainMenu/Play"
expect state == GARAGE
expect $UI/Garage/Info/Name:UILabel.text" == Mini
expect $UI/Garage/Lock.active" == false
tap $UI/Garage/Actions/Go"
expect state == MISSION
frames 30
tap $UI/Missions/Instruction/Window/Closer/OK"
frames 20
tap $UI/Missions/List/Grid/mission_01"
frames 3
expect scene == 1
expect state == INGAME
wait 360
expect state == INGAME_MISSION_ACCOMPLISH
print #GameData:GameData.PlayerCoins
tap "DrivingUI/Accomplished/Window/Closer/Garage"
frames 40
expect scene == 0
expect state == GARAGE
expect $UI/Garage.active" == true
expect $UI/Garage/Info/Name:UILabel.text" == Mini
print $UI/Coins/Amount:UILabel.text"
expect #GameData:GameData.GameMissionData[0].IsCompletted == true
expect #GameData:GameData.GameMissionData[1].IsLocked == false
tap $UI/Garage/Actions/Go"
frames 30
tap $UI/Missions/Instruction/Window/Closer/OK"
frames 20
expect $UI/Missions/List/Grid/mission_01/Done.active" == true
expect $UI/Missions/List/Grid/mission_01/Best/Time:UILabel.text" contains ":"
expect $UI/Missions/List/Grid/mission_02/Locked.active" == false
expect $UI/Missions/List/Grid/mission_03/Locked.active" == true
key Escape
frames 2
key Escape
frames 2
expect state == MAIN_MENU
key Escape
frames 2
TXT
run first.txt --autopilot
coins=$(value "#GameData:GameData.PlayerCoins")
[ -n "$coins" ] && [ "$coins" -ge 200 ] || fail "mission 1 paid $coins coins (its reward is 200)"
shown=$(value "UI Root/Coins/Amount:UILabel.text")
[ "$shown" = "$(printf "%'d" "$coins" 2>/dev/null || echo "$coins")" ] || [ "$shown" = "$coins" ] ||
    fail "the garage shows $shown coins, the profile has $coins"

# 2. The next start has the same profile. With enough coins the Compact is bought; a cargo step
#    and a refill; then mission 4 (opened here as if missions 2 and 3 were done) with the Compact,
#    whose hold in the drive is the upgraded one.
cat > "$WORK/second.txt" <<TXT
frames 2
expect #GameData:GameData.PlayerCoins == $coins
expect #GameData:GameData.GameMissionData[1].IsLocked == false
set #GameData:GameData.PlayerCoins 3000
tap $UI/MainMenu/Play"
tap $UI/Garage/Next"
frames 30
expect $UI/Garage/Info/Name:UILabel.text" == Compact
expect $UI/Garage/Lock.active" == true
tap $UI/Garage/Actions/Buy"
expect #GameData:GameData.GameSweeperSettings[1].IsLocked == false
expect #GameData:GameData.PlayerCoins == 1000
expect $UI/Garage/Lock.active" == false
print #GameData:GameData.GameSweeperSettings[1].SweeperCargoCapacity
tap $UI/Garage/Actions/Upgrade"
tap $UI/Upgrade/Window/Cargo/Button"
expect #GameData:GameData.GameSweeperSettings[1].CargoUpgradeLevel == 2
print #GameData:GameData.GameSweeperSettings[1].SweeperCargoCapacity
key Escape
frames 2
set #GameData:GameData.GameSweeperSettings[1].ActualFuelLevel 100
tap $UI/Garage/Actions/Refill"
expect #GameData:GameData.GameSweeperSettings[1].ActualFuelLevel == #FULL#
call #GameData:GameData.UnlockNextMission 2
call #GameData:GameData.UnlockNextMission 3
tap $UI/Garage/Actions/Go"
expect state == MISSION
frames 120
expect $UI/Missions/Instruction.active" == false
expect $UI/Missions/List/Grid/mission_04/Locked.active" == false
tap $UI/Missions/List/Grid/mission_04"
frames 3
expect scene == 1
expect #GameData:GameData.SelectedSweeperIndex == 1
expect #GameData:GameData.SelectedMissionIndex == 4
expect #GameData:GameData.curSweeperIngameData.curSweeperData.CargoUpgradeLevel == 2
print #GameData:GameData.curSweeperIngameData.curSweeperData.SweeperCargoCapacity
TXT
printf 'frames 1\nprint #GameData:GameData.GameSweeperSettings[1].SweeperFuelCapacity\n' > "$WORK/probe.txt"
full=$("$BIN" --headless --data-dir "$WORK/probe" --script "$WORK/probe.txt" 2>&1 | grep -F "SweeperFuelCapacity = " | sed 's/^[^=]* = //')
[ -n "$full" ] || fail "cannot read the Compact's fuel capacity"
sed -i "s/#FULL#/$full/" "$WORK/second.txt"
run second.txt
caps=$(grep -F "GameSweeperSettings[1].SweeperCargoCapacity = " <<<"$out" | sed 's/^[^=]* = //')
before=$(head -1 <<<"$caps")
after=$(tail -1 <<<"$caps")
[ "$after" -gt "$before" ] || fail "the cargo step did not raise the hold ($before to $after)"
drive=$(value "#GameData:GameData.curSweeperIngameData.curSweeperData.SweeperCargoCapacity")
[ "$drive" = "$after" ] || fail "the drive's hold is $drive, the garage's $after"

# 3. Quitting from the menu saves: tilt steering switched on and the options left with the back
#    key (which does not save them), then the back key on the main menu quits. The next start has
#    that and everything the garage did.
cat > "$WORK/quit.txt" <<TXT
frames 2
tap $UI/MainMenu/Options"
tap $UI/Options/Window/Tilt/Toggle"
expect #GameData:GameData.bUseTiltSteering == true
key Escape
frames 2
expect state == MAIN_MENU
key Escape
frames 2
TXT
run quit.txt
cat > "$WORK/third.txt" <<TXT
frames 2
expect state == MAIN_MENU
expect #GameData:GameData.GameSweeperSettings[1].IsLocked == false
expect #GameData:GameData.GameSweeperSettings[1].CargoUpgradeLevel == 2
expect #GameData:GameData.GameSweeperSettings[1].ActualFuelLevel == $full
expect #GameData:GameData.bUseTiltSteering == true
TXT
run third.txt
echo "loop.sh: all passed ($coins coins from mission 1)"
