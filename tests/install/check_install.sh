#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks that what a player gets is whole and plays
# from there: the program, its resources (found from where the program lies, not from the source
# tree), the licences, a valid desktop entry and its icon, and nothing of the tests, benchmarks
# or tools.
#   check_install.sh BUILD_DIR
set -uo pipefail

build="$1"
prefix=$(cd "$(mktemp -d)" && pwd -P)
trap 'rm -rf "$prefix"' EXIT
failures=0
fail() { echo "check_install: $*" >&2; failures=$((failures + 1)); }

if ! cmake --install "$build" --prefix "$prefix" >/dev/null; then
  echo "check_install: cmake --install $build failed" >&2
  exit 1
fi

for file in bin/tilerise share/tilerise/assets/Json share/tilerise/assets/fonts/DejaVuSans.ttf \
  share/tilerise/assets/fonts/DejaVu-LICENSE.txt share/doc/tilerise/LICENSES.md share/doc/tilerise/copyright \
  share/applications/tilerise.desktop share/icons/hicolor/scalable/apps/tilerise.svg; do
  [ -e "$prefix/$file" ] || fail "missing $file"
done

# The one program; a test, benchmark or tool installed by mistake would be a second one.
programs=$(cd "$prefix" && find . -type f -perm -u+x | sort | tr '\n' ' ')
[ "$programs" = "./bin/tilerise " ] || fail "programs installed: $programs(only ./bin/tilerise belongs)"

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/tilerise.desktop" || fail "the desktop entry is not valid"
fi
icon=$(sed -n 's/^Icon=//p' "$prefix/share/applications/tilerise.desktop")
[ -e "$prefix/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no icon named $icon for the desktop entry"

# The asset check names the root it loaded: the installed one, and every file there sound.
check=$("$prefix/bin/tilerise" --check-assets 2>&1)
status=$?
summary=$(printf '%s\n' "$check" | tail -n 1)
[ $status -eq 0 ] || fail "the installed asset check failed ($status): $check"
case "$summary" in
  *" under $prefix/share/tilerise/assets, "*) ;;
  *) fail "the installed program checked another root: $summary" ;;
esac

shot="$prefix/shot.png"
if ! "$prefix/bin/tilerise" --headless --frames 5 --fixed-dt 0.0166667 --data-dir "$prefix/data" \
  --screenshot "$shot"; then
  fail "the installed program did not play five frames headless"
fi
[ -s "$shot" ] || fail "the installed program wrote no screenshot"

[ $failures -eq 0 ] || exit 1
echo "check_install: the game installs whole and plays from $prefix"
