#!/usr/bin/env bash
# The include check on a small tree that breaks each kind of rule once (and keeps to them
# elsewhere): every break is reported with its file and line, nothing else is, and the exit
# code is 1. Then the same tree with the breaks removed passes.
set -euo pipefail
repo="$(cd "$(dirname "$0")/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "check_layers.sh: $*" >&2; exit 1; }

mkdir -p "$work/scripts" "$work"/{core,data,world,app} "$work"/platform/{engine,render}
cp "$repo/scripts/layers.txt" "$work/scripts/"
put() { mkdir -p "$(dirname "$work/$1")"; printf '%b' "$2" > "$work/$1"; }
put core/A.h '#include "platform/engine/Log.h"\n#include <vector>\n#include "data/GameData.h"\n'
put core/B.cpp '#include "core/A.h"\n#include "platform/render/Mesh.h"\n'
put data/C.h '#include "core/A.h"\n#include "platform/render/Mesh.h"\n  #  include "world/W.h"\n#include <SDL.h>\n'
put world/W.cpp '#include "data/C.h"\n#include "app/Host.h"\n#include <btBulletDynamicsCommon.h>\n#include "imgui.h"\n'
put platform/engine/Log.h '#include <string>\n#include "core/A.h"\n'
put platform/render/Mesh.h '#include "platform/engine/Log.h"\n#include <epoxy/gl.h>\n'
put platform/engine/Other.h '#include "platform/render/Mesh.h"\n'
put app/Host.cpp '#include "world/W.h"\n#include <SDL.h>\n'

set +e
out="$(bash "$repo/scripts/check-layers" "$work")"
rc=$?
set -e
[ "$rc" -eq 1 ] || fail "exit code $rc on a tree with breaks:\n$out"
expected='core/A.h:3: includes data/GameData.h: core includes only platform/engine
core/B.cpp:2: includes platform/render/Mesh.h: core includes only platform/engine
data/C.h:3: includes world/W.h: data may not include world (see scripts/layers.txt)
data/C.h:4: includes SDL.h: data never includes it (it goes through platform/)
platform/engine/Log.h:2: includes core/A.h: platform/engine may not include core (see scripts/layers.txt)
platform/engine/Other.h:1: includes platform/render/Mesh.h: platform/engine may not include platform/render (see scripts/layers.txt)
world/W.cpp:2: includes app/Host.h: world may not include app (see scripts/layers.txt)
world/W.cpp:3: includes btBulletDynamicsCommon.h: world never includes it (it goes through platform/)
world/W.cpp:4: includes imgui.h: world never includes it (it goes through platform/)
check-layers: 9 include(s) break the folder rules'
[ "$out" = "$expected" ] || fail "reported:\n$out\nexpected:\n$expected"

sed -i '3d' "$work/core/A.h"
sed -i '2d' "$work/core/B.cpp"
sed -i '3,4d' "$work/data/C.h"
sed -i '2,4d' "$work/world/W.cpp"
sed -i '2d' "$work/platform/engine/Log.h"
rm "$work/platform/engine/Other.h"
bash "$repo/scripts/check-layers" "$work" >/dev/null || fail "the mended tree still fails: $(bash "$repo/scripts/check-layers" "$work")"
