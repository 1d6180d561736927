#!/usr/bin/env bash
# The profile on a fresh data directory: the first start writes Vardello.dat with the catalogue's
# values, the second start reads it back; an older-layout file is read and rewritten in the
# current layout; a damaged catalogue stops the start with one message and exit code 1.
set -euo pipefail
game="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "profile.sh: $*" >&2; exit 1; }

data="$work/data"
VARDELLO_LOG=debug "$game" --headless --frames 5 --data-dir "$data" 2> "$work/first.log" || fail "first start failed"
[ -f "$data/Vardello.dat" ] || fail "no Vardello.dat after the first start"
grep -q "Data Saved" "$work/first.log" || fail "first start did not log 'Data Saved'"
! grep -q "Data Loaded" "$work/first.log" || fail "first start logged 'Data Loaded'"

# 187 bytes of header and sweepers, then 12 mission records of 43 bytes ("mission_NN", no best time).
size=$(stat -c %s "$data/Vardello.dat")
[ "$size" -eq $((187 + 12 * 43)) ] || fail "Vardello.dat has $size bytes"
head -c 5 "$data/Vardello.dat" | od -An -tx1 | tr -d ' \n' | grep -qx "0453433230" || fail "version text is not SC20"
# Sweeper 0 (offset 33): unlocked, a full tank of 900, 240 water, empty hold.
od -An -tx1 -j33 -N13 "$data/Vardello.dat" | tr -d ' \n' | grep -qx "0084030000f000000000000000" ||
    fail "sweeper 0 record: $(od -An -tx1 -j33 -N13 "$data/Vardello.dat")"
grep -aq "mission_12" "$data/Vardello.dat" || fail "mission_12 missing from the file"
cp "$data/Vardello.dat" "$work/first.dat"

VARDELLO_LOG=debug "$game" --headless --frames 5 --data-dir "$data" 2> "$work/second.log" || fail "second start failed"
grep -q "Data Loaded" "$work/second.log" || fail "second start did not log 'Data Loaded'"
cmp -s "$data/Vardello.dat" "$work/first.dat" || fail "the second start changed the file"

# The player's progress survives: a saved coin balance and an unlocked mission read back.
cat > "$work/progress.txt" <<'SCRIPT'
set #GameData:GameData.PlayerCoins 4321
call #GameData:GameData.UnlockNextMission 1
call #GameData:GameData.SaveGameData
quit
SCRIPT
"$game" --headless --script "$work/progress.txt" --data-dir "$data" > /dev/null || fail "progress script failed"
cat > "$work/check.txt" <<'SCRIPT'
expect #GameData:GameData.PlayerCoins == 4321
expect #GameData:GameData.GameMissionData[1].IsLocked == false
expect #GameData:GameData.GameMissionData[2].IsLocked == true
quit
SCRIPT
"$game" --headless --script "$work/check.txt" --data-dir "$data" > "$work/check.out" || fail "progress not read back: $(cat "$work/check.out")"

# An older layout (version text "SC10", three 13-byte sweeper records, no missions) is read and the
# next save writes the current layout.
old="$work/old"
mkdir -p "$old"
printf '\x04SC10\x00\x01\x00\x00\x00\x3f\x00\x00\x00\x3f\x00\x00\x00\x3f\xe8\x03\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x01\x01' > "$old/Vardello.dat"
for slot in 0 1 2; do printf '\x00\x0a\x00\x00\x00\x05\x00\x00\x00\x00\x00\x00\x00' >> "$old/Vardello.dat"; done
printf '\x00\x00\x00\x00' >> "$old/Vardello.dat"
cat > "$work/old.txt" <<'SCRIPT'
expect #GameData:GameData.PlayerCoins == 1000
expect #GameData:GameData.GameSweeperSettings[2].IsLocked == false
expect #GameData:GameData.GameSweeperSettings[2].ActualFuelLevel == 10
call #GameData:GameData.SaveGameData
quit
SCRIPT
"$game" --headless --script "$work/old.txt" --data-dir "$old" > "$work/old.out" || fail "older layout: $(cat "$work/old.out")"
size=$(stat -c %s "$old/Vardello.dat")
[ "$size" -eq $((187 + 12 * 43)) ] || fail "after the older layout the file has $size bytes"
head -c 5 "$old/Vardello.dat" | od -An -tx1 | tr -d ' \n' | grep -qx "0453433230" || fail "older layout not rewritten as SC20"

# A damaged catalogue: one message naming file, element, attribute and value; exit code 1; no file.
content="$work/content"
cp -r content "$content"
sed -i '0,/FuelCapacity="[0-9]*"/s//FuelCapacity="lots"/' "$content/raw/GameSettings.xml"
set +e
"$game" --headless --frames 5 --data-dir "$work/broken" --content "$content" > /dev/null 2> "$work/broken.log"
rc=$?
set -e
[ "$rc" -eq 1 ] || fail "damaged catalogue: exit code $rc"
grep -q "GameSettings.xml: Sweeper (line [0-9]*): FuelCapacity 'lots': not a whole number" "$work/broken.log" ||
    fail "damaged catalogue message: $(cat "$work/broken.log")"
[ ! -e "$work/broken/Vardello.dat" ] || fail "a damaged catalogue wrote a save file"
echo "profile.sh: ok"
