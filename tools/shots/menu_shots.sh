#!/usr/bin/env bash
# Pictures of every menu in each language, headless (or in a window with --window, which needs a
# display or xvfb-run): tools/shots/menu_shots.sh [OUT_DIR] [WxH] [--window]
# Needs a built game (scripts/play.sh or scripts/test.sh builds one).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=${1:-"$root/build/menu-shots"}
screen=${2:-540x960}
mode=(--headless)
[[ "${3:-}" == "--window" ]] && mode=()
# The most recently built game.
game=""
for candidate in "$root/build/release/apps/skyleap/skyleap" "$root/build/debug/apps/skyleap/skyleap"; do
  if [[ -x "$candidate" && ( -z "$game" || "$candidate" -nt "$game" ) ]]; then
    game=$candidate
  fi
done
[[ -n "$game" ]] || { echo "no built game under build/; run scripts/play.sh or scripts/test.sh first" >&2; exit 1; }
mkdir -p "$out"
# Pictures are what this is for: a sanitizer build's leak report (the tests check leaks) would
# only fail the run over the caches of the window's drivers.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for code in EN ZH_CN ZH_TW; do
  # A run through the menus, choosing the language in settings first.
  cat >"$work/run.txt" <<SCRIPT
click SettingButton
click LanguageButton
click $code
step 2
screenshot $out/${code}_settings.png
click SettingsCloseButton
step 2
screenshot $out/${code}_start_settings_panel.png
click AccountButton
type MobileInput 81234567
step 2
screenshot $out/${code}_account.png
click AccountCloseButton
click SettingButton
click LevelButton
step 20
screenshot $out/${code}_levels.png
key escape
step 20
screenshot $out/${code}_start.png
click StartButton
jumpto 1
step 10
screenshot $out/${code}_in_game.png
fall
step 20
screenshot $out/${code}_game_over.png
click RestartButton
step 5
click StartButton
jumpto 1
raise levelCompleteEvent
step 20
screenshot $out/${code}_level_complete.png
quit
SCRIPT
  "$game" "${mode[@]}" --screen "$screen" --data-dir "$work/menus-$code" --script "$work/run.txt" >/dev/null
  # The review prompt comes on completing the third stage for the first time.
  mkdir -p "$work/review-$code"
  printf '{"language":"%s","user":"{\\"unlocked_stage\\":2}"}' "$code" \
    >"$work/review-$code/preferences.json"
  printf 'click StartButton\nraise levelCompleteEvent\nwait 1.5\nscreenshot %s\nquit\n' \
    "$out/${code}_review.png" >"$work/review.txt"
  "$game" "${mode[@]}" --screen "$screen" --data-dir "$work/review-$code" --script "$work/review.txt" \
    >/dev/null
  # The gacha with gold for a spin and a few skins owned, then halfway through a spin.
  mkdir -p "$work/gacha-$code"
  printf '{"language":"%s","user":"{\\"gold\\":7500,\\"current_skin_id\\":4,\\"skins\\":[1,4,9]}"}' \
    "$code" >"$work/gacha-$code/preferences.json"
  printf 'click GachaButton\nstep 20\nscreenshot %s\nclick SpinButton\nwait 1.3\nscreenshot %s\nquit\n' \
    "$out/${code}_gacha.png" "$out/${code}_gacha_spin.png" >"$work/gacha.txt"
  "$game" "${mode[@]}" --screen "$screen" --data-dir "$work/gacha-$code" --script "$work/gacha.txt" \
    >/dev/null
done
echo "menu pictures in $out"
