#!/usr/bin/env bash
# The script blocks of docs/automation.md run as written: every indented block whose first line is
# a script command or a comment runs headless on a fresh data directory and must end with exit
# code 0. Blocks of shell lines (starting with the program's name or printf) are skipped.
set -euo pipefail
game="$1"
doc="docs/automation.md"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "docs_examples.sh: $*" >&2; exit 1; }

# Split the page into its indented blocks, one file each.
awk -v dir="$work" '
    /^    / { if (!inblock) { n++; inblock = 1; first = NR } sub(/^    /, ""); print > (dir "/block" n ".txt"); next }
    { if (inblock) { close(dir "/block" n ".txt"); print n, first > (dir "/lines") } inblock = 0 }
    END { if (inblock) print n, first > (dir "/lines") }' "$doc"

commands="frames|wait|until|key|axis|tilt|pointer|tap|send|call|set|load|print|expect|app|quit|#"
ran=0
while read -r n line; do
    block="$work/block$n.txt"
    first="$(head -n1 "$block" | awk '{print $1}')"
    [[ "$first" =~ ^($commands) ]] || continue
    data="$work/data$n"
    if ! "$game" --headless --data-dir "$data" --frames 20000 --script "$block" >"$work/out$n" 2>&1; then
        grep -E '^(FAIL|ERROR)' "$work/out$n" >&2 || tail -5 "$work/out$n" >&2
        fail "the example at $doc:$line does not run as written"
    fi
    ran=$((ran + 1))
done <"$work/lines"
[ "$ran" -ge 3 ] || fail "only $ran script blocks found in $doc"
echo "docs_examples.sh: $ran examples of $doc ran"
