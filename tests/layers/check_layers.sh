#!/usr/bin/env bash
# Checks that every #include under ROOT/src keeps the layers of the game apart:
#   1. only src/platform/ includes SDL, Box2D, Dear ImGui or the operating system;
#   2. src/platform/ includes nothing of the game;
#   3. a game folder includes itself, platform/ and the folders below it, never one above or a
#      sibling, and never the test doubles of platform/testing;
#   4. inside src/platform/, a subsystem includes only itself and the subsystems before it.
# Prints one line per broken rule (file, line, include, rule) and exits 1 if there was any.
# Usage: check_layers.sh [ROOT]   (default: the repository this script sits in)
set -uo pipefail

root="${1:-$(cd "$(dirname "$0")/../.." && pwd)}"
cd "$root" || exit 2

# The layers, lowest first; folders in one entry are siblings and do not include each other.
game_order=("core" "data" "audio lang ads" "battle" "ui" "app")
platform_order=("base" "system" "scene" "render audio" "resources" "physics" "ui" "animation"
  "sdk/ads sdk/attribution" "app")
# The test doubles stand beside the engine layer: they may include any of it, and only the tests
# include them.
doubles="testing"

# Headers that belong to the engine layer alone. The operating system's are the POSIX and Linux
# headers a game would reach for (files, processes, threads, sockets, users, dynamic loading)
# and the Windows, Apple, Android and browser ones; the C and C++ standard headers are not on
# the list, <csignal> and <ctime> included, because they are the same everywhere.
engine_only='^(SDL|SDL2/|box2d/)'
engine_only+='|^(sys|linux|asm|netinet|arpa|net|mach|mach-o|android|emscripten)/'
engine_only+='|^(unistd|fcntl|dlfcn|pthread|sched|semaphore|spawn|poll|termios|syslog|pwd|grp|dirent'
engine_only+='|netdb|ifaddrs|libgen|glob|fnmatch|wordexp|utime|jni|emscripten)\.h$'
engine_only+='|^(windows|winsock2?|ws2tcpip|winbase|winuser|windef|winreg|shlobj|shellapi|objbase|io'
engine_only+='|direct|process|tchar|processthreadsapi|synchapi)\.h$'
engine_only+='|^(TargetConditionals\.h|CoreFoundation/|Foundation/|UIKit/|AppKit/)'
# Dear ImGui's backends include SDL, and its widgets belong to the engine's own screens.
engine_gui='^(imgui|imgui_[a-z_]+\.h$|backends/imgui_impl_)'
include_re='^[[:space:]]*#[[:space:]]*include[[:space:]]*([<"])([^>"]+)[>"]'

declare -A game_rank=() platform_rank=()
order_line() {  # order_line <separator> <order...>: the order in one line, for the messages
  local sep=$1 out="" entry
  shift
  for entry in "$@"; do out+="${out:+$sep}${entry// /, }"; done
  echo "$out"
}
for i in "${!game_order[@]}"; do for name in ${game_order[$i]}; do game_rank[$name]=$i; done; done
for i in "${!platform_order[@]}"; do for name in ${platform_order[$i]}; do platform_rank[$name]=$i; done; done
game_line=$(order_line " <- " "${game_order[@]}")
platform_line=$(order_line " -> " "${platform_order[@]}")

# Sets kind and name to the layer of a path below src/: "game" "core", "platform" "sdk/ads",
# "platform" "testing"; name starts with "?" for a folder that no order places; kind is empty
# for what lies outside src/ (a library's header in quotes) or directly in it.
layer_of() {
  local path=$1 top rest
  kind="" name=""
  top=${path%%/*}
  [[ $top == "$path" ]] && return
  if [[ $top == platform ]]; then
    kind=platform rest=${path#platform/}
    if [[ $rest != */* ]]; then
      name="?"
      return
    fi
    top=${rest%%/*}
    if [[ $top == sdk ]]; then
      rest=${rest#sdk/}
      [[ $rest == */* ]] && top="sdk/${rest%%/*}"
    fi
    if [[ $top == "$doubles" || -n ${platform_rank[$top]+x} ]]; then name=$top; else name="?$top"; fi
  elif [[ -n ${game_rank[$top]+x} ]]; then
    kind=game name=$top
  elif [[ -d src/$top ]]; then
    kind=game name="?$top"
  fi
}

# The compiler looks for a quoted include beside the including file first, then in src/.
resolve() {
  local file=$1 header=$2 dir=${1%/*}
  if [[ -f $dir/$header ]]; then
    resolved=$(realpath -m --relative-to=src "$dir/$header")
  else
    resolved=$header
  fi
}

failures=0
report() {
  echo "$1"
  failures=$((failures + 1))
}

# check_include <file> <line> <from kind> <from name> <quote> <header>
check_include() {
  local file=$1 line=$2 from_kind=$3 from=$4 quote=$5 header=$6 where engine a b
  local close=$quote
  [[ $quote == "<" ]] && close=">"
  where="$file:$line: #include $quote$header$close"

  if [[ $from_kind == game ]]; then
    # Windows headers come in any case (Windows.h, WinSock2.h).
    shopt -s nocasematch
    [[ $header =~ $engine_only ]]
    engine=$?
    shopt -u nocasematch
    if ((engine == 0)); then
      report "$where: only src/platform/ may include SDL, Box2D or the operating system"
      return
    fi
    if [[ $header =~ $engine_gui ]]; then
      report "$where: only src/platform/ may include Dear ImGui, whose backends include SDL"
      return
    fi
  fi
  [[ $quote == "<" ]] && return
  resolve "$file" "$header"
  layer_of "$resolved"
  [[ -z $kind ]] && return

  if [[ $from_kind == platform ]]; then
    if [[ $kind == game ]]; then
      report "$where: src/platform/ may not include game code (${name#\?}/)"
    elif [[ $name == \?* ]]; then
      report "$where: platform/${name#\?} is no subsystem in the order $platform_line"
    elif [[ $from == "$name" || $from == "$doubles" ]]; then
      return
    elif [[ $name == "$doubles" ]]; then
      report "$where: platform $from may not include the test doubles of platform/$doubles"
    else
      a=${platform_rank[$from]} b=${platform_rank[$name]}
      if ((b == a)); then
        report "$where: platform $from may not include its sibling $name ($platform_line)"
      elif ((b > a)); then
        report "$where: platform $from may not include $name, which comes after it ($platform_line)"
      fi
    fi
    return
  fi

  if [[ $kind == platform && $name == "$doubles" ]]; then
    report "$where: game code may not include platform/$doubles, which the game binary does not link"
  elif [[ $kind == platform || $from == "$name" ]]; then
    return
  elif [[ $name == \?* ]]; then
    report "$where: ${name#\?}/ is no game folder in the order $game_line"
  else
    a=${game_rank[$from]} b=${game_rank[$name]}
    if ((b == a)); then
      report "$where: $from may not include its sibling $name ($game_line)"
    elif ((b > a)); then
      report "$where: $from may not include $name, which is above it ($game_line)"
    fi
  fi
}

sources=$(find src -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' -o -name '*.inl' \) |
  LC_ALL=C sort)
if [[ -z $sources ]]; then
  echo "check_layers: no sources under $root/src"
  exit 2
fi

# A file in a folder that no order places would escape every rule: the order must grow first.
declare -A unplaced=()
while IFS= read -r file; do
  layer_of "${file#src/}"
  if [[ -z $kind || $name == \?* ]]; then
    unplaced[${file%/*}/]=$file
    continue
  fi
  file_kind=$kind file_layer=$name
  while IFS= read -r hit; do
    [[ $hit =~ ^([0-9]+):(.*)$ ]] || continue
    line=${BASH_REMATCH[1]}
    [[ ${BASH_REMATCH[2]} =~ $include_re ]] || continue
    check_include "$file" "$line" "$file_kind" "$file_layer" "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}"
  done <<<"$(grep -nE '^[[:space:]]*#[[:space:]]*include' "$file")"
done <<<"$sources"
while IFS= read -r folder; do
  [[ -z $folder ]] && continue
  report "${unplaced[$folder]}: $folder is in no layer; place it in the order in tests/layers/check_layers.sh"
done <<<"$(printf '%s\n' "${!unplaced[@]}" | LC_ALL=C sort)"

if ((failures > 0)); then
  echo "check_layers: $failures broken layering rule(s)"
  exit 1
fi
echo "check_layers: every include keeps the layers"
