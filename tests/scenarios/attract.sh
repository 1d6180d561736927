#!/usr/bin/env bash
# The attract mode in the real program: the main menu left alone for a minute starts free play
# driven by the autopilot; the first key brings the menu back with the profile as it was.
set -u
BIN="$1"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAILED: $*"; exit 1; }
cat > "$WORK/attract.txt" <<'TXT'
frames 10
expect state == MAIN_MENU
print #GameData:GameData.PlayerCoins
wait 58
expect state == MAIN_MENU
wait 4
frames 5
expect state == INGAME
expect AttractMode:AttractMode.DemoRunning == true
expect Autopilot:Autopilot.IsActive == true
wait 90
expect Autopilot:Autopilot.DistanceDriven > 100
print #GameData:GameData.PlayerCoins
key Space
frames 5
expect state == MAIN_MENU
print #GameData:GameData.PlayerCoins
TXT
out=$("$BIN" --headless --data-dir "$WORK/data" --script "$WORK/attract.txt" 2>&1)
rc=$?
[ $rc -eq 0 ] || { echo "$out" | grep -v '^\[info\]' | tail -10; fail "script exited $rc"; }
mapfile -t coins < <(grep '^#GameData:GameData.PlayerCoins = ' <<<"$out" | awk '{print $3}')
[ "${coins[0]}" = "${coins[2]}" ] || fail "the demo's coins were kept: ${coins[*]}"
# The demo swept piles (the free-play hints came up and were answered), yet a player's first free
# play still shows them.
[ "${coins[1]}" -gt "${coins[0]}" ] || fail "the demo swept nothing: coins ${coins[*]}"
! grep -qE '^Freeplay(Tutorial|StopClean)Shown=' "$WORK/data/settings.ini" 2>/dev/null ||
    fail "the demo used up the free-play hints: $(grep Freeplay "$WORK/data/settings.ini" | tr '\n' ' ')"
echo "attract mode passed (coins ${coins[*]})"
