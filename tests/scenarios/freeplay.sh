#!/usr/bin/env bash
# Free play as a player sees it, in one run: the manager's start number of the city's piles show
# at the start; the sweeper (the Titan, which may clean every kind) visits every pile's items in
# turn with the brush on; each shown pile it sweeps clean hides, and one hidden pile farther than
# the respawn distance shows instead, so as many piles keep showing; a hidden pile it drives to
# stays as it is.
set -euo pipefail
game="$1"
work="$(mktemp -d)"
[ -n "${KEEP:-}" ] || trap 'rm -rf "$work"' EXIT
fail() { echo "freeplay.sh: $*" >&2; exit 1; }
run() {  # run NAME: the script $work/NAME.txt in free play with the Titan; output in $work/NAME.out
    local name="$1"
    "$game" --headless --data-dir "$work/data" --freeplay --sweeper Titan --script "$work/$name.txt" \
        > "$work/$name.out" 2> "$work/$name.err" ||
        fail "$name: $(grep -h 'FAIL\|ERROR' "$work/$name.out" "$work/$name.err" | head -3)"
}
value() { grep "^$2 = " "$work/$1.out" | head -1 | sed "s/^[^=]* = //"; }

# The introduction and the stop-cleaning tip were seen before: no message holds the game.
mkdir -p "$work/data"
printf '# Vardello stored settings\nFreeplayTutorialShown=1\nFreeplayStopCleanShown=1\n' > "$work/data/settings.ini"

# ---- Where the piles and their items lie, and where the brush sits on the sweeper ----------
cat > "$work/probe.txt" <<'SCRIPT'
frames 2
print Freeplay:FreeplayManager.piles
print Freeplay:FreeplayManager.startPiles
print Freeplay:FreeplayManager.minRespawnDistance
print Sweeper_Titan:Transform.position
print Sweeper_Titan/Brushes/Brush0/Spinner:Transform.position
quit
SCRIPT
run probe
piles=$(value probe Freeplay:FreeplayManager.piles | tr -d '[]' | tr ';' '\n' | sed 's/^ *//')
[ "$(echo "$piles" | wc -l)" -ge 25 ] || fail "free play has fewer than 25 piles"
shown=$(value probe Freeplay:FreeplayManager.startPiles)
respawn=$(value probe Freeplay:FreeplayManager.minRespawnDistance)
[ "$shown" -ge 1 ] 2>/dev/null || fail "free play shows no piles at the start ($shown)"
read -r sx _ sz <<< "$(value probe Sweeper_Titan:Transform.position)"
read -r bx _ bz <<< "$(value probe Sweeper_Titan/Brushes/Brush0/Spinner:Transform.position)"
{
    echo "frames 2"
    for p in $piles; do echo "print $p:Transform.position"; echo "print $p:GarbagePile.garbages"; done
    echo "quit"
} > "$work/items.txt"
run items
{
    echo "frames 2"
    for p in $piles; do
        for n in $(value items "$p:GarbagePile.garbages" | tr -d '[]' | tr ';' '\n'); do echo "print $n:Transform.position"; done
    done
    echo "quit"
} > "$work/itempos.txt"
run itempos

# ---- The drive: every pile's items under the brush, the piles' flags after each pile -------
{
    echo "frames 2"
    echo "expect #InGameMain:InGameMain.IsSetUp == true"
    echo "expect DrivingUI/Message.active == false"
    echo "expect Freeplay:FreeplayManager.VisiblePiles == $shown"
    echo "key Space"
    echo "wait 1"
    echo "expect Sweeper_Titan:CarControll.IsCleaning == true"
    for p in $piles; do echo "print $p.active"; done
    for p in $piles; do
        for n in $(value items "$p:GarbagePile.garbages" | tr -d '[]' | tr ';' '\n'); do
            read -r ix _ iz <<< "$(value itempos "$n:Transform.position")"
            # The sweeper stands turned as at the start, so its brush lands on the item.
            px=$(awk -v i="$ix" -v b="$bx" -v s="$sx" 'BEGIN { printf "%.3f", i - (b - s) }')
            pz=$(awk -v i="$iz" -v b="$bz" -v s="$sz" 'BEGIN { printf "%.3f", i - (b - s) }')
            echo "set Sweeper_Titan:Transform.position \"$px 0.02 $pz\""
            echo "set Sweeper_Titan:Transform.eulerAngles \"0 270 0\""
            echo "set Sweeper_Titan:Rigidbody.velocity \"0 0 0\""
            echo "set Sweeper_Titan:Rigidbody.angularVelocity \"0 0 0\""
            echo "wait 1"
        done
        # The hold never fills in this run: its alert would hold the game.
        echo "set #GameData:GameData.curSweeperIngameData.SweeperCargoCapacity 0"
        for q in $piles; do echo "print $q.active"; done
    done
    echo "expect Freeplay:FreeplayManager.VisiblePiles == $shown"
    echo "quit"
} > "$work/drive.txt"
run drive

# ---- What the flags say -------------------------------------------------------------------
count=$(echo "$piles" | wc -l)
grep '\.active = ' "$work/drive.out" | sed 's/.* = //' > "$work/flags"
[ "$(wc -l < "$work/flags")" -eq $(( (count + 1) * count )) ] || fail "the drive printed $(wc -l < "$work/flags") flags"
for p in $piles; do value items "$p:Transform.position"; done > "$work/pilepos"
awk -v n="$count" -v want="$shown" -v respawn="$respawn" '
    NR == FNR { x[FNR - 1] = $1; z[FNR - 1] = $3; next }
    { f[int((FNR - 1) / n), (FNR - 1) % n] = ($1 == "true") }
    END {
        shown = 0
        for (i = 0; i < n; ++i) shown += f[0, i]
        if (shown != want) { print "the start shows " shown " piles, not " want; exit 1 }
        cleared = 0
        for (k = 0; k < n; ++k) {
            visible = 0; appeared = -1; gone = 0
            for (i = 0; i < n; ++i) {
                visible += f[k + 1, i]
                if (f[k + 1, i] && !f[k, i]) { if (appeared >= 0) { print "pile " k + 1 ": two piles appeared"; exit 1 } appeared = i }
                if (!f[k + 1, i] && f[k, i]) gone += 1
            }
            if (visible != want) { print "after pile " k + 1 " " visible " piles show, not " want; exit 1 }
            if (!f[k, k]) {
                if (appeared >= 0 || gone) { print "driving to hidden pile " k + 1 " changed the piles"; exit 1 }
                continue
            }
            if (f[k + 1, k]) { print "pile " k + 1 " was swept and still shows"; exit 1 }
            if (appeared < 0 || gone != 1) { print "sweeping pile " k + 1 " brought no other pile"; exit 1 }
            d = sqrt((x[appeared] - x[k]) ^ 2 + (z[appeared] - z[k]) ^ 2)
            if (d <= respawn) { print "pile " appeared + 1 " came back " d " m from pile " k + 1; exit 1 }
            cleared += 1
        }
        if (cleared < want) { print "only " cleared " piles were swept clean"; exit 1 }
        print cleared " piles swept, each replaced by a distant one"
    }' "$work/pilepos" "$work/flags" > "$work/result" || fail "$(cat "$work/result")"
grep -q "freeplay_clean" "$work/drive.out" "$work/drive.err" "$work/data/analytics.jsonl" 2>/dev/null ||
    fail "sweeping in free play logged no freeplay_clean event"
echo "freeplay.sh: $(cat "$work/result")"
