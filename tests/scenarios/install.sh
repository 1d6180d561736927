#!/usr/bin/env bash
# Install scenario: `cmake --install` into a temporary prefix puts the program, the content with
# the generated content merged in, the desktop entry, the icon and the AppStream metadata there;
# the installed game runs headless from the prefix with its content read-only and reads nothing
# from the build or source tree; CPack makes a Debian package of the same files.
# Usage: bash tests/scenarios/install.sh /path/to/build/vardello   (from the source root)
set -euo pipefail
BIN="$1"
BUILD="$(cd "$(dirname "$BIN")" && pwd)"
TMP="$(mktemp -d)"
trap 'chmod -R u+w "$TMP" 2>/dev/null; rm -rf "$TMP"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
export ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy

PREFIX="$TMP/prefix"
cmake --install "$BUILD" --prefix "$PREFIX" >"$TMP/install.txt" 2>&1 || { cat "$TMP/install.txt"; fail "cmake --install failed"; }
CONTENT="$PREFIX/share/vardello/content"
for f in bin/vardello share/vardello/content/scenes/Menu.xml share/vardello/content/fonts/DejaVuSans.ttf \
         share/vardello/content/fonts/LICENSE.txt share/applications/org.vardello.Vardello.desktop \
         share/icons/hicolor/scalable/apps/org.vardello.Vardello.svg share/metainfo/org.vardello.Vardello.metainfo.xml; do
    [ -e "$PREFIX/$f" ] || fail "$f is not installed"
done
# Everything the content tools wrote sits beside the hand-made content.
(cd "$BUILD/generated-content" && find . -type f) | while read -r f; do
    [ -f "$CONTENT/$f" ] || fail "generated $f is not in the installed content"
done
[ -n "$(cd "$BUILD/generated-content" && find . -type f | head -1)" ] || fail "the build wrote no generated content"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$PREFIX/share/applications/org.vardello.Vardello.desktop" || fail "the desktop entry is not valid"
fi
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net --explain "$PREFIX/share/metainfo/org.vardello.Vardello.metainfo.xml" >"$TMP/as.txt" 2>&1 \
        || { cat "$TMP/as.txt"; fail "the AppStream metadata is not valid"; }
fi

# The installed game, content read-only: it starts, reads its own folder, loads the driving scene.
chmod -R a-w "$CONTENT"
cat >"$TMP/run.script" <<EOS
frames 10
expect contentroot contains "$PREFIX/"
expect generatedroot contains "$PREFIX/"
expect scene == 0
load 1
frames 20
expect scene == 1
expect #GameData.exists == true
EOS
(cd "$TMP" && "$PREFIX/bin/vardello" --headless --script "$TMP/run.script" --data-dir "$TMP/data") >"$TMP/run.txt" 2>&1 \
    || { cat "$TMP/run.txt"; fail "the installed game did not run"; }
if grep -q "\[error\]" "$TMP/run.txt"; then cat "$TMP/run.txt"; fail "the installed game logged errors"; fi
[ -f "$TMP/data/Vardello.dat" ] || fail "the installed game wrote no profile into its data directory"
chmod -R u+w "$CONTENT"

# The Debian package holds the same program and files, and nothing of the tests or tools.
cpack --config "$BUILD/CPackConfig.cmake" -B "$TMP/pkg" >"$TMP/cpack.txt" 2>&1 || { cat "$TMP/cpack.txt"; fail "cpack failed"; }
DEB="$(ls "$TMP"/pkg/*.deb 2>/dev/null | head -1)"
[ -n "$DEB" ] || fail "cpack wrote no .deb"
dpkg-deb -c "$DEB" >"$TMP/deb.txt"
for f in ./usr/bin/vardello ./usr/share/vardello/content/scenes/Menu.xml ./usr/share/applications/org.vardello.Vardello.desktop; do
    grep -q " $f\$" "$TMP/deb.txt" || fail "the package lacks $f"
done
if grep -q "vardello_tests\|vardello_bench\|png_probe" "$TMP/deb.txt"; then fail "the package carries test or tool programs"; fi
dpkg-deb -f "$DEB" Depends | grep -q "libsdl2" || fail "the package does not depend on the run-time libraries ($(dpkg-deb -f "$DEB" Depends))"
echo "package: $(basename "$DEB"), depends on: $(dpkg-deb -f "$DEB" Depends)"
echo "install scenario passed"
