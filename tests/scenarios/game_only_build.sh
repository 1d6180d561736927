#!/usr/bin/env bash
# The game-only build a phone toolchain takes: tests, benchmarks, developer tools and content
# tools off, the generated content taken from this build. It must configure without any of them
# and produce only the game.
# Usage: bash tests/scenarios/game_only_build.sh /path/to/build/vardello   (from the source root)
set -euo pipefail
BUILD="$(cd "$(dirname "$1")" && pwd)"
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
cmake -S . -B "$TMP" -G Ninja -DVARDELLO_BUILD_TESTS=OFF -DVARDELLO_BUILD_BENCHMARKS=OFF -DVARDELLO_BUILD_TOOLS=OFF \
      -DVARDELLO_GENERATE_CONTENT=OFF -DVARDELLO_GENERATED_CONTENT_DIR="$BUILD/generated-content" >"$TMP/configure.txt" 2>&1 \
    || { cat "$TMP/configure.txt"; fail "the game-only build does not configure"; }
programs="$(grep -o "^build [A-Za-z_]*: " "$TMP/build.ninja" | awk '{ sub(":", "", $2); print $2 }' | sort -u)"
echo "$programs" | grep -qx "vardello" || fail "no game target"
for t in vardello_tests vardello_bench vardello_png_probe vardello_synth_sounds vardello_city vardello_music; do
    if echo "$programs" | grep -qx "$t"; then fail "the game-only build still has $t"; fi
done
grep -q "VARDELLO_GENERATED_CONTENT=\\\\\"$BUILD/generated-content" "$TMP/build.ninja" \
    || fail "the game does not read the host build's generated content"
echo "game-only build configures with the game alone"
