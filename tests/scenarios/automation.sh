#!/usr/bin/env bash
# The real program, headless, driven by scripts: output, exit codes and bad input.
set -u
BIN="$1"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAILED: $*"; exit 1; }

cat > "$WORK/scene.xml" <<'XML'
<Scene name="Scripted">
  <GameObject name="Main Camera" tag="MainCamera"><Transform position="0 6 -12" rotation="15 0 0"/></GameObject>
  <GameObject name="Box" tag="Crate"><Transform position="1 2 3"/></GameObject>
</Scene>
XML

# 1. A passing script: frames, queries, setting an object inactive, comments.
cat > "$WORK/ok.txt" <<'TXT'
# comments and blank lines are skipped

frames 3
print frame
print "Main Camera":Transform.position
expect #Crate:Transform.position == "1 2 3"
set Box.active false
expect Box.active == false
expect Box.exists == true
wait 0.5
expect time >= 0.5
app pause
app resume
expect scene == -1
TXT
out=$("$BIN" --headless --data-dir "$WORK/data" --scene "$WORK/scene.xml" --script "$WORK/ok.txt" 2>&1)
rc=$?
[ $rc -eq 0 ] || fail "passing script exited $rc: $out"
grep -qx "frame = 3" <<<"$out" || fail "frame not printed: $out"
grep -qx "Main Camera:Transform.position = 0 6 -12" <<<"$out" || fail "position not printed: $out"

# 2. A failing expect names the line and exits 1.
printf 'frames 1\nexpect frame == 7\nprint frame\n' > "$WORK/fail.txt"
out=$("$BIN" --headless --data-dir "$WORK/data" --scene "$WORK/scene.xml" --script "$WORK/fail.txt" 2>&1)
rc=$?
[ $rc -eq 1 ] || fail "failing expect exited $rc"
grep -qx "FAIL line 2: frame == 7 (was 1)" <<<"$out" || fail "no FAIL line: $out"
grep -q "frame = " <<<"$out" && fail "the script went on after a failure"

# 3. Script from standard input; an unknown command is an error with its line.
out=$(printf 'frames 1\nfly away\n' | "$BIN" --headless --data-dir "$WORK/data" --scene "$WORK/scene.xml" --script - 2>&1)
[ $? -eq 1 ] || fail "unknown command did not fail"
grep -q "ERROR line 2: unknown command fly" <<<"$out" || fail "unknown command not reported: $out"

# 4. Frames then quit; bad options exit 2 with the usage.
"$BIN" --headless --data-dir "$WORK/data" --frames 10 >/dev/null 2>&1 || fail "--frames 10 did not exit 0"
for bad in "--bogus" "--frames -3" "--dt zero" "--frames"; do
  out=$("$BIN" $bad 2>&1); rc=$?
  [ $rc -eq 2 ] || fail "'$bad' exited $rc"
  grep -q "usage: vardello" <<<"$out" || fail "'$bad' printed no usage"
done

# 5. A broken scene file stops the start with one message naming the file and line, exit 1.
printf '<Scene>\n  <GameObject name="A">\n    <Transform position="x y z"/>\n  </GameObject>\n</Scene>\n' > "$WORK/broken.xml"
out=$("$BIN" --headless --data-dir "$WORK/data" --scene "$WORK/broken.xml" --frames 1 2>&1); rc=$?
[ $rc -eq 1 ] || fail "broken scene exited $rc"
grep -q "broken.xml:3: <Transform>: bad vector 'x y z' for position" <<<"$out" || fail "broken scene message: $out"
[ "$(grep -c 'broken.xml' <<<"$out")" -eq 1 ] || fail "more than one message: $out"
# 6. --dt sets the headless frame time; comments may follow a command; --data-dir is created.
printf 'frames 2 # two frames of half a second\nexpect time == 1 #game seconds\nexpect frame == 2\n' > "$WORK/dt.txt"
out=$("$BIN" --headless --dt 0.5 --data-dir "$WORK/new/deeper/data" --scene "$WORK/scene.xml" --script "$WORK/dt.txt" 2>&1)
[ $? -eq 0 ] || fail "--dt script failed: $out"
[ -d "$WORK/new/deeper/data" ] || fail "--data-dir was not created"

# 7. A scene index other than 0 or 1 is a bad value (exit 2); a send nobody answers is an error.
out=$("$BIN" --headless --scene 7 --frames 1 2>&1); rc=$?
[ $rc -eq 2 ] || fail "--scene 7 exited $rc"
grep -q "usage: vardello" <<<"$out" || fail "--scene 7 printed no usage"
out=$(printf 'send Box Explode\n' | "$BIN" --headless --data-dir "$WORK/data" --scene "$WORK/scene.xml" --script - 2>&1)
[ $? -eq 1 ] || fail "an unanswered send did not fail"
grep -q "ERROR line 1: send: no component of Box answers Explode" <<<"$out" || fail "unanswered send: $out"

# 8. A broken prefab behind an <Instance>: one message naming the prefab file, line and problem.
mkdir -p "$WORK/content/Prefabs"
printf '<Prefab>\n  <GameObject name="Bad">\n    <Nope/>\n  </GameObject>\n</Prefab>\n' > "$WORK/content/Prefabs/Bad.xml"
printf '<Scene>\n  <Instance prefab="Prefabs/Bad"/>\n</Scene>\n' > "$WORK/uses_bad.xml"
out=$("$BIN" --headless --data-dir "$WORK/data" --content "$WORK/content" --scene "$WORK/uses_bad.xml" --frames 1 2>&1); rc=$?
[ $rc -eq 1 ] || fail "broken prefab exited $rc"
grep -q "uses_bad.xml:2: <Instance>: cannot load prefab 'Prefabs/Bad': .*Bad.xml:3: <Nope>: unknown component Nope" <<<"$out" \
  || fail "broken prefab message: $out"
[ "$(grep -c 'Bad.xml' <<<"$out")" -eq 1 ] || fail "more than one message for the broken prefab: $out"
# 9. A directory is no scene and no script.
out=$("$BIN" --headless --data-dir "$WORK/data" --scene "$WORK" --frames 1 2>&1); rc=$?
[ $rc -eq 1 ] || fail "a directory as scene exited $rc"
grep -q "$WORK: cannot read the file" <<<"$out" || fail "directory scene message: $out"
out=$("$BIN" --headless --data-dir "$WORK/data" --script "$WORK" 2>&1); rc=$?
[ $rc -eq 1 ] || fail "a directory as script exited $rc"
grep -q "cannot read script" <<<"$out" || fail "directory script message: $out"
# 10. A frame limit that ends the run before the script is a failure, not a pass.
printf 'frames 5\nwait 10\nexpect frame == 0\n' > "$WORK/long.txt"
out=$("$BIN" --headless --data-dir "$WORK/data" --scene "$WORK/scene.xml" --frames 20 --script "$WORK/long.txt" 2>&1); rc=$?
[ $rc -eq 1 ] || fail "a script cut short by --frames exited $rc"
grep -q -- "--frames 20 ran out at script line 2" <<<"$out" || fail "cut-short message: $out"
printf 'frames 20\nexpect frame == 20\n' > "$WORK/short.txt"
out=$("$BIN" --headless --data-dir "$WORK/data" --scene "$WORK/scene.xml" --frames 20 --script "$WORK/short.txt" 2>&1) \
  || fail "a script that ends within --frames failed: $out"
echo "automation scenarios passed"
