#!/usr/bin/env bash
# The game plays its own missions to the end: each one with the first sweeper whose level opens it,
# headless at the fixed step, driven by the autopilot with the player's inputs only. A run must
# reach the accomplished panel within its game-time limit and leave the reward in the save file.
#
#   bash tests/scenarios/playthrough.sh build/vardello            # what CI plays: missions 1 and 2
#   bash tests/scenarios/playthrough.sh build/vardello all        # all twelve and free play
#   bash tests/scenarios/playthrough.sh build/vardello 3,7,free   # a choice
set -u
BIN="$1"
WHICH="${2:-1,2}"
[ "$WHICH" = all ] && WHICH="1,2,3,4,5,6,7,8,9,10,11,12,free"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAILED: $*"; exit 1; }

# The first sweeper whose level opens each mission, and a game-time limit from the balance table.
SWEEPERS=(x Mini Mini Mini Compact Compact City City Vacuum Vacuum Heavy Heavy Titan)
LIMITS=(x 900 900 1500 1500 1800 1800 2400 2400 2700 2700 3000 6000)

figures() {
    for q in DistanceDriven TrashTrips WaterTrips BackOuts Recoveries Taps; do echo "print Autopilot:Autopilot.$q"; done
    echo "print #GameData:GameData.PlayerCoins"
    echo "print time"
}

IFS=',' read -ra RUNS <<<"$WHICH"
for run in "${RUNS[@]}"; do
    if [ "$run" = free ]; then
        # Free play: ten minutes of game time, piles cleared and brought back elsewhere.
        { echo "frames 10"; echo "print #GameData:GameData.PlayerCoins"; echo "wait 600"; figures;
          echo "print Freeplay:FreeplayManager.PilesCleaned"; } > "$WORK/free.txt"
        start=$(date +%s%N)
        out=$("$BIN" --headless --data-dir "$WORK/free" --freeplay --sweeper Titan --autopilot --script "$WORK/free.txt" 2>&1)
        rc=$?
        wall=$(( ($(date +%s%N) - start) / 1000000 ))
        [ $rc -eq 0 ] || { echo "$out" | tail -15; fail "free play exited $rc"; }
        coins=$(grep '^#GameData:GameData.PlayerCoins = ' <<<"$out" | awk '{print $3}' | tr '\n' ' ')
        piles=$(grep '^Freeplay:FreeplayManager.PilesCleaned = ' <<<"$out" | awk '{print $3}')
        echo "free play: coins $coins; piles cleared $piles; $(grep -E '^Autopilot:' <<<"$out" | sed 's/Autopilot:Autopilot.//' | tr '\n' ' ') wall ${wall} ms"
        [ "${piles:-0}" -ge 1 ] || fail "free play: no pile cleared in ten minutes"
        continue
    fi
    n=$run
    [ "$n" -ge 1 ] && [ "$n" -le 12 ] 2>/dev/null || fail "no mission $n"
    {
        echo "frames 10"
        echo "until state == INGAME_MISSION_ACCOMPLISH ${LIMITS[$n]}"
        figures
    } > "$WORK/m$n.txt"
    start=$(date +%s%N)
    out=$("$BIN" --headless --data-dir "$WORK/m$n" --mission "$n" --sweeper "${SWEEPERS[$n]}" --autopilot --script "$WORK/m$n.txt" 2>&1)
    rc=$?
    wall=$(( ($(date +%s%N) - start) / 1000000 ))
    if [ $rc -ne 0 ]; then
        echo "$out" | grep -v '^\[info\]' | tail -15
        fail "mission $n (${SWEEPERS[$n]}) did not finish within ${LIMITS[$n]} s of game time"
    fi
    [ -s "$WORK/m$n/Vardello.dat" ] || fail "mission $n: no save file written"
    echo "mission $n (${SWEEPERS[$n]}): $(grep -E '^(Autopilot:|time|#GameData)' <<<"$out" | sed 's/Autopilot:Autopilot.//;s/#GameData:GameData.//' | tr '\n' ' ') wall ${wall} ms"
done
echo "playthrough passed"
