#!/usr/bin/env bash
# Music in the real program: the menu theme plays on the title screen at the music volume, the
# driving theme and the city beds in the driving scene; changing the music volume reaches them.
set -u
BIN="$1"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAILED: $*"; exit 1; }

cat > "$WORK/menu.txt" <<'TXT'
frames 30
expect GameMain/Music:AudioSource.isPlaying == true
expect GameMain/Music:AudioSource.clip == music/menu_theme
set #GameData:GameData.MusicValue 0.25
frames 2
load 1
frames 30
expect DriveSound/Music:AudioSource.isPlaying == true
expect DriveSound/Streets:AudioSource.isPlaying == true
print DriveSound/Music:AudioSource.volume
TXT
out=$("$BIN" --headless --data-dir "$WORK/data" --script "$WORK/menu.txt" 2>&1)
rc=$?
[ $rc -eq 0 ] || { echo "$out" | tail -20; fail "script exited $rc"; }
vol=$(grep '^DriveSound/Music:AudioSource.volume = ' <<<"$out" | awk '{print $3}')
awk -v v="$vol" 'BEGIN { exit !(v > 0.14 && v < 0.16) }' || fail "driving theme at volume $vol, wanted 0.6 x 0.25"
echo "sound scenario passed"
