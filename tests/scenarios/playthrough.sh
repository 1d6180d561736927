#!/usr/bin/env bash
# The game plays its own missions to the end: each one with the first sweeper whose level opens it,
# headless at the fixed step, driven by the autopilot with the player's inputs only. A run must
# reach the accomplished panel within its game-time limit and leave the reward in the save file.
# Free play runs ten minutes of game time and must sweep piles clean all along.
#
#   bash tests/scenarios/playthrough.sh build/vardello            # all twelve and free play
#   bash tests/scenarios/playthrough.sh build/vardello 3,7,free   # a choice
#
# The runs go side by side, as many at once as the machine has cores (VARDELLO_PLAYTHROUGH_JOBS
# to choose); VARDELLO_PLAYTHROUGH picks the set when no second argument is given. Missions play
# the same way every time; free play draws its piles from VARDELLO_PLAYTHROUGH_SEED (default 1,
# so a failure can be played again; "clock" for a fresh draw each run).
set -u
BIN="$1"
WHICH="${2:-${VARDELLO_PLAYTHROUGH:-all}}"
[ "$WHICH" = all ] && WHICH="1,2,3,4,5,6,7,8,9,10,11,12,free"
JOBS="${VARDELLO_PLAYTHROUGH_JOBS:-$(nproc)}"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# The first sweeper whose level opens each mission, and a game-time limit from the balance table.
SWEEPERS=(x Mini Mini Mini Compact Compact City City Vacuum Vacuum Heavy Heavy Titan)
LIMITS=(x 900 900 1500 1500 1800 1800 2400 2400 2700 2700 3000 3600)
# Free play: the Titan (it may sweep every kind), ten minutes, at least this many piles swept
# clean. (With seeds 1 to 28 the autopilot swept 19 to 28, 26 on the median, 20 or more with
# 27 of them; seed 1 sweeps 26.)
FREE_SECONDS=600
FREE_PILES=20
FREE_SEED="${VARDELLO_PLAYTHROUGH_SEED:-1}"

figures() {
    for q in DistanceDriven TrashTrips WaterTrips FuelUsed BackOuts Recoveries Reversals; do echo "print Autopilot:Autopilot.$q"; done
    echo "print #GameData:GameData.PlayerCoins"
    echo "print time"
}

# One run: its result line into $WORK/<run>.result, "FAILED: ..." when it fails.
play() {
    local run="$1" out rc start wall
    if [ "$run" = free ]; then
        { echo "frames 10"; echo "wait $FREE_SECONDS"; figures; echo "print Freeplay:FreeplayManager.PilesCleaned"; } > "$WORK/free.txt"
        start=$(date +%s%N)
        local seed=()
        [ "$FREE_SEED" = clock ] || seed=(--seed "$FREE_SEED")
        out=$("$BIN" --headless --data-dir "$WORK/free" --freeplay --sweeper Titan --autopilot "${seed[@]}" --script "$WORK/free.txt" 2>&1)
        rc=$?
        wall=$(( ($(date +%s%N) - start) / 1000000 ))
        if [ $rc -ne 0 ]; then
            { echo "$out" | grep -v '^\[info\]' | tail -15; echo "FAILED: free play exited $rc"; } > "$WORK/free.result"
            return
        fi
        local piles
        piles=$(grep '^Freeplay:FreeplayManager.PilesCleaned = ' <<<"$out" | awk '{print $3}')
        {
            echo "free play (Titan, seed $FREE_SEED): piles swept clean ${piles:-0} $(grep -E '^(Autopilot:|time|#GameData)' <<<"$out" | sed 's/Autopilot:Autopilot.//;s/#GameData:GameData.//' | tr '\n' ' ') wall ${wall} ms"
            [ "${piles:-0}" -ge "$FREE_PILES" ] || echo "FAILED: free play swept ${piles:-0} piles clean in $FREE_SECONDS s, fewer than $FREE_PILES"
        } > "$WORK/free.result"
        return
    fi
    local n=$run
    if ! { [ "$n" -ge 1 ] && [ "$n" -le 12 ]; } 2>/dev/null; then echo "FAILED: no mission $n" > "$WORK/$run.result"; return; fi
    {
        echo "frames 10"
        echo "until state == INGAME_MISSION_ACCOMPLISH ${LIMITS[$n]}"
        figures
    } > "$WORK/m$n.txt"
    start=$(date +%s%N)
    out=$("$BIN" --headless --data-dir "$WORK/m$n" --mission "$n" --sweeper "${SWEEPERS[$n]}" --autopilot --script "$WORK/m$n.txt" 2>&1)
    rc=$?
    wall=$(( ($(date +%s%N) - start) / 1000000 ))
    {
        if [ $rc -ne 0 ]; then
            echo "$out" | grep -v '^\[info\]' | tail -15
            echo "FAILED: mission $n (${SWEEPERS[$n]}) did not finish within ${LIMITS[$n]} s of game time"
        elif [ ! -s "$WORK/m$n/Vardello.dat" ]; then
            echo "FAILED: mission $n: no save file written"
        else
            echo "mission $n (${SWEEPERS[$n]}): $(grep -E '^(Autopilot:|time|#GameData)' <<<"$out" | sed 's/Autopilot:Autopilot.//;s/#GameData:GameData.//' | tr '\n' ' ') wall ${wall} ms"
        fi
    } > "$WORK/$run.result"
}

IFS=',' read -ra RUNS <<<"$WHICH"
started=$(date +%s)
for run in "${RUNS[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$JOBS" ]; do wait -n; done
    play "$run" &
done
wait
failed=0
for run in "${RUNS[@]}"; do
    cat "$WORK/$run.result"
    grep -q '^FAILED' "$WORK/$run.result" && failed=1
done
echo "wall time of the set: $(( $(date +%s) - started )) s"
[ $failed -eq 0 ] || exit 1
echo "playthrough passed"
