#!/usr/bin/env bash
# Runs check_layers.sh on a small source tree made here, one file per case, and checks that it
# passes every allowed include and names the file, the line and the rule of every other.
set -uo pipefail

checker="$(cd "$(dirname "$0")" && pwd)/check_layers.sh"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

# file below src/ | the include on its second line | the rule it breaks, empty when allowed
allowed=(
  'core/ok.cpp|<cstdio>|'
  'core/platform_ok.cpp|"platform/scene/engine.h"|'
  'data/core_ok.cpp|"core/callback.h"|'
  'data/library_ok.cpp|"nlohmann/json.hpp"|'
  'audio/data_ok.cpp|"data/data_cfg.h"|'
  'battle/audio_ok.cpp|"audio/audio_manager.h"|'
  'battle/lang_ok.cpp|"lang/words.h"|'
  'ui/battle_ok.cpp|"battle/battle.h"|'
  'app/ui_ok.cpp|"ui/login_scene.h"|'
  'platform/system/os_ok.cpp|<unistd.h>|'
  'platform/render/sdl_ok.cpp|<SDL2/SDL.h>|'
  'platform/app/imgui_ok.cpp|<imgui.h>|'
  'platform/ui/audio_ok.cpp|"platform/audio/audio_clip.h"|'
  'platform/ui/beside_ok.cpp|"beside.h"|'
  'platform/ui/relative_ok.cpp|"../physics/below.h"|'
  'platform/resources/audio_ok.cpp|"platform/audio/audio_clip.h"|'
  'platform/sdk/ads/ui_ok.cpp|"platform/ui/button.h"|'
  'platform/app/sdk_ok.cpp|"platform/sdk/attribution/attribution_sdk.h"|'
  'platform/testing/app_ok.cpp|"platform/app/application.h"|'
)
broken=(
  'core/sdl.cpp|<SDL.h>|only src/platform/ may include SDL, Box2D or the operating system'
  'battle/sdl_ttf.cpp|<SDL2/SDL_ttf.h>|only src/platform/ may include SDL, Box2D or the operating system'
  'ui/box2d.cpp|<box2d/box2d.h>|only src/platform/ may include SDL, Box2D or the operating system'
  'data/unistd.cpp|<unistd.h>|only src/platform/ may include SDL, Box2D or the operating system'
  'app/sys.cpp|<sys/stat.h>|only src/platform/ may include SDL, Box2D or the operating system'
  'audio/windows.cpp|<Windows.h>|only src/platform/ may include SDL, Box2D or the operating system'
  'app/imgui.cpp|<imgui.h>|only src/platform/ may include Dear ImGui'
  'ui/imgui_backend.cpp|<backends/imgui_impl_sdl.h>|only src/platform/ may include Dear ImGui'
  'platform/ui/game_audio.cpp|"audio/audio_manager.h"|src/platform/ may not include game code (audio/)'
  'platform/app/game_app.cpp|"app/game_services.h"|src/platform/ may not include game code (app/)'
  'platform/scene/game_core.cpp|"core/callback.h"|src/platform/ may not include game code (core/)'
  'core/data.cpp|"data/data_cfg.h"|core may not include data, which is above it'
  'ui/app.cpp|"app/game_services.h"|ui may not include app, which is above it'
  'audio/lang.cpp|"lang/words.h"|audio may not include its sibling lang'
  'ads/audio.cpp|"audio/audio_manager.h"|ads may not include its sibling audio'
  'core/doubles.cpp|"platform/testing/fixed_clock.h"|game code may not include platform/testing'
  'core/unknown.cpp|"lab/bench.h"|lab/ is no game folder in the order'
  'platform/render/ui.cpp|"platform/ui/canvas.h"|platform render may not include ui, which comes after it'
  'platform/render/relative.cpp|"../ui/above.h"|platform render may not include ui, which comes after it'
  'platform/render/audio.cpp|"platform/audio/audio_clip.h"|platform render may not include its sibling audio'
  'platform/sdk/ads/sibling.cpp|"platform/sdk/attribution/event_log.h"|platform sdk/ads may not include its sibling'
  'platform/app/doubles.cpp|"platform/testing/fixed_clock.h"|platform app may not include the test doubles'
  'platform/scene/unknown.cpp|"platform/net/socket.h"|platform/net is no subsystem in the order'
)

failed=0
fail() {
  echo "FAILED: $1"
  failed=1
}

add_cases() {
  local entry path include
  for entry in "$@"; do
    IFS='|' read -r path include _ <<<"$entry"
    mkdir -p "$tree/src/$(dirname "$path")"
    printf '// a case of the layering check\n#include %s\n' "$include" >"$tree/src/$path"
  done
}
# What the relative and beside includes find; they include nothing themselves.
mkdir -p "$tree/src/platform/ui" "$tree/src/platform/physics" "$tree/src/lab"
: >"$tree/src/platform/ui/beside.h"
: >"$tree/src/platform/ui/above.h"
: >"$tree/src/platform/physics/below.h"

add_cases "${allowed[@]}"
output=$(bash "$checker" "$tree")
rc=$?
[[ $rc -eq 0 ]] || fail "the allowed includes alone exit with $rc:"$'\n'"$output"
[[ $output == "check_layers: every include keeps the layers" ]] || fail "the allowed includes alone print: $output"

add_cases "${broken[@]}"
: >"$tree/src/lab/bench.h"
output=$(bash "$checker" "$tree")
rc=$?
[[ $rc -eq 1 ]] || fail "the broken includes exit with $rc, not 1"
for entry in "${allowed[@]}"; do
  IFS='|' read -r path _ _ <<<"$entry"
  grep -qF "src/$path:" <<<"$output" && fail "src/$path is reported although it is allowed"
done
for entry in "${broken[@]}"; do
  IFS='|' read -r path include rule <<<"$entry"
  expected="src/$path:2: #include $include: $rule"
  [[ $(grep -cF "src/$path:" <<<"$output") -eq 1 && $(grep -F "src/$path:" <<<"$output") == "$expected"* ]] ||
    fail "expected one line starting \"$expected\", got: $(grep -F "src/$path:" <<<"$output")"
done
# A folder that no order places is reported once, by one of its files.
[[ $(grep -c '^src/lab/[a-z_.]*: src/lab/ is in no layer' <<<"$output") -eq 1 ]] ||
  fail "src/lab/ is not reported once as a folder in no layer"
summary="check_layers: $((${#broken[@]} + 1)) broken layering rule(s)"
[[ $(tail -n 1 <<<"$output") == "$summary" ]] || fail "the last line is not \"$summary\": $(tail -n 1 <<<"$output")"

((failed)) && echo "--- what check_layers.sh printed:" && echo "$output"
exit $failed
