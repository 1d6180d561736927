#!/usr/bin/env bash
# The menu scene in the real program, driven through taps on its buttons and keys: every screen
# and the device back key, buying with too few and enough coins, an upgrade, options kept across
# starts, the mission list's locks and best times after a finished mission, and the keyboard.
set -u
BIN="$1"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAILED: $*"; exit 1; }
run() {  # run DATA SCRIPT: the game on that data directory; the output is kept in $out
    # A tap releases in the frame after it: one more frame lets the click land.
    sed -i 's/^tap .*/&\nframes 1/' "$WORK/$2"
    out=$("$BIN" --headless --data-dir "$WORK/$1" --ads "load=1000" --script "$WORK/$2" 2>&1)
    rc=$?
    [ $rc -eq 0 ] || fail "$2 exited $rc: $(grep -E 'FAIL|ERROR' <<<"$out")"
}
UI='"UI Root'

# 1. Every screen through its buttons, and back with the device back key.
cat > "$WORK/screens.txt" <<TXT
frames 2
expect state == MAIN_MENU
tap $UI/MainMenu/Options"
expect state == OPTIONS
expect $UI/Options.active" == true
key Escape
frames 2
expect state == MAIN_MENU
tap $UI/MainMenu/Credits"
expect $UI/Credits.active" == true
key Escape
frames 2
tap $UI/MainMenu/Play"
expect state == GARAGE
expect $UI/Garage/Info/Name:UILabel.text" == Mini
tap $UI/Garage/Actions/Upgrade"
expect state == UPGRADE
key Escape
frames 2
expect state == GARAGE
tap $UI/Garage/Actions/Go"
expect state == MISSION
expect $UI/Missions/Instruction.active" == true
frames 30
tap $UI/Missions/Instruction/Window/Closer/OK"
frames 20
expect $UI/Missions/Instruction.active" == false
key Escape
frames 2
expect state == GARAGE
tap $UI/Garage/Back"
expect state == MAIN_MENU
key Escape
frames 2
expect log contains "Data Saved"
TXT
run d1 screens.txt

# 2. Buying the Compact: refused with too few coins (and said why), then bought; an upgrade.
cat > "$WORK/buy.txt" <<TXT
frames 2
set #GameData:GameData.PlayerCoins 1999
tap $UI/MainMenu/Play"
tap $UI/Garage/Next"
frames 30
expect #GameData:GameData.SelectedSweeperIndex == 1
expect $UI/Garage/Lock.active" == true
expect $UI/Garage/Actions/Price:UILabel.text" == 2,000
tap $UI/Garage/Actions/Buy"
expect #GameData:GameData.PlayerCoins == 1999
expect #GameData:GameData.GameSweeperSettings[1].IsLocked == true
expect $UI/Garage/Message/Text:UILabel.text" contains "Not enough coins"
set #GameData:GameData.PlayerCoins 2500
tap $UI/Garage/Actions/Buy"
expect #GameData:GameData.PlayerCoins == 500
expect #GameData:GameData.GameSweeperSettings[1].IsLocked == false
expect $UI/Garage/Lock.active" == false
expect $UI/Coins/Amount:UILabel.text" == 500
tap $UI/Garage/Actions/Upgrade"
tap $UI/Upgrade/Window/Cargo/Button"
expect #GameData:GameData.PlayerCoins == 50
expect #GameData:GameData.GameSweeperSettings[1].CargoUpgradeLevel == 2
expect $UI/Upgrade/Window/Cargo/Done/Step2.active" == true
tap $UI/Upgrade/Window/Cargo/Button"
expect #GameData:GameData.PlayerCoins == 50
quit
TXT
run d2 buy.txt
cat > "$WORK/bought.txt" <<TXT
frames 2
expect #GameData:GameData.PlayerCoins == 50
expect #GameData:GameData.GameSweeperSettings[1].IsLocked == false
expect #GameData:GameData.GameSweeperSettings[1].CargoUpgradeLevel == 2
TXT
run d2 bought.txt

# 3. Options are kept: tilt steering switched on shows its sensitivity and is there next start.
cat > "$WORK/options.txt" <<TXT
frames 2
tap $UI/MainMenu/Options"
expect $UI/Options/Window/TiltSensitivity.active" == false
tap $UI/Options/Window/Tilt/Toggle"
expect #GameData:GameData.bUseTiltSteering == true
expect $UI/Options/Window/TiltSensitivity.active" == true
tap $UI/Options/Back"
expect state == MAIN_MENU
quit
TXT
run d3 options.txt
cat > "$WORK/options2.txt" <<TXT
frames 2
expect #GameData:GameData.bUseTiltSteering == true
tap $UI/MainMenu/Options"
expect $UI/Options/Window/Tilt/Toggle:UIToggle.value" == true
expect $UI/Options/Window/TiltSensitivity.active" == true
TXT
run d3 options2.txt

# 4. After mission 1 is finished, the list shows its time and opens mission 2.
cat > "$WORK/finished.txt" <<TXT
frames 2
set #GameData:GameData.GameMissionData[0].IsCompletted true
set #GameData:GameData.GameMissionData[0].BestMissionTime 00:01:05.2370000
call #GameData:GameData.UnlockNextMission 1
call #GameData:GameData.SaveGameData
quit
TXT
run d4 finished.txt
cat > "$WORK/list.txt" <<TXT
frames 2
tap $UI/MainMenu/Play"
tap $UI/Garage/Actions/Go"
frames 30
tap $UI/Missions/Instruction/Window/Closer/OK"
frames 20
expect $UI/Missions/List/Grid/mission_01/Best/Time:UILabel.text" == 01:05.23
expect $UI/Missions/List/Grid/mission_01/Done.active" == true
expect $UI/Missions/List/Grid/mission_02/Locked.active" == false
expect $UI/Missions/List/Grid/mission_03/Locked.active" == true
tap $UI/Missions/List/Grid/mission_03"
expect state == MISSION
tap $UI/Missions/List/Grid/mission_02"
expect state == INGAME
expect #GameData:GameData.SelectedMissionIndex == 2
TXT
run d4 list.txt

# 5. The keyboard: the first arrow selects Play, Return presses it; in the garage Return drives.
cat > "$WORK/keys.txt" <<TXT
frames 2
key Down
frames 1
key Return
frames 1
expect state == GARAGE
key Right
frames 30
expect #GameData:GameData.SelectedSweeperIndex == 1
key Left
frames 30
key Return
frames 1
expect state == MISSION
TXT
run d5 keys.txt
# 6. A rewarded video pays the remote amount; a remote amount that would take coins below zero or
#    past the largest count stops there.
for amount in "-500:0" "2147483647:2147483647" "750:850"; do
    printf '{"rewarded_amount": %s}\n' "${amount%%:*}" > "$WORK/remote.json"
    cat > "$WORK/reward.txt" <<TXT
frames 2
set #GameData:GameData.PlayerCoins 100
call #GameMain:GameMain.OnRewardEarned 10
expect #GameData:GameData.PlayerCoins == ${amount##*:}
expect $UI/Coins/Amount:UILabel.text" != 100
TXT
    out=$("$BIN" --headless --data-dir "$WORK/d6" --remote-config "$WORK/remote.json" --script "$WORK/reward.txt" 2>&1) ||
        fail "reward of ${amount%%:*}: $(grep -E 'FAIL|ERROR' <<<"$out")"
done
echo "menu.sh: all passed"
