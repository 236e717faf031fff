#!/usr/bin/env bash
# Fails when an include line crosses the code's layers the wrong way: a game folder including a
# folder at its own level or above it, engine/ including game/, protocol/ including the engine,
# the game or the server, the server including the game. Run by CTest as the "layering" test.
# Usage: scripts/check-layers.sh [REPOSITORY_ROOT]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

# The game's folders from the bottom up; folders on one line are peers and include neither
# each other nor anything above them. The README's code layout shows the same table.
LAYERS=(
  "core"
  "ui/localization"
  "data"
  "levels"
  "audio ads"
  "gameplay"
  "ui"
  "network skins"
  "scene"
)

declare -A LEVEL
for i in "${!LAYERS[@]}"; do
  for folder in ${LAYERS[$i]}; do
    LEVEL[$folder]=$i
  done
done

# Sets FOLDER to the game folder a path under game/ belongs to (ui/localization is a layer of
# its own), or to nothing for a file at the top of game/.
folder_of() {
  local rest=${1#game/}
  case "$rest" in
    ui/localization/*) FOLDER="ui/localization" ;;
    */*) FOLDER="${rest%%/*}" ;;
    *) FOLDER="" ;;
  esac
}

failures=0
fail() {
  echo "check-layers: $1" >&2
  failures=$((failures + 1))
}

# Every quoted include of the repository's own folders: "file:line:text".
includes() {
  [ -d "$1" ] || return 0
  grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"('"$2"')/' "$1" || true
}

while IFS=: read -r file line text; do
  [[ $text =~ \"([^\"]+)\" ]] && target=${BASH_REMATCH[1]}
  folder_of "$file"
  from=$FOLDER
  folder_of "$target"
  to=$FOLDER
  [ -n "$from" ] && [ "$from" != "$to" ] || continue
  if [ -z "${LEVEL[$from]+set}" ]; then
    fail "$file:$line: game/$from is not in the table of layers (scripts/check-layers.sh)"
  elif [ -z "${LEVEL[$to]+set}" ]; then
    fail "$file:$line: includes $target from game/$to, which is not in the table of layers"
  elif [ "${LEVEL[$to]}" -ge "${LEVEL[$from]}" ]; then
    fail "$file:$line: includes $target, but game/$from may include only folders below it"
  fi
done < <(includes game game)

while IFS=: read -r file line text; do
  fail "$file:$line: the engine never includes the game: $text"
done < <(includes engine game)
while IFS=: read -r file line text; do
  fail "$file:$line: the protocol stands on the libraries alone: $text"
done < <(includes protocol 'engine|game|server')
while IFS=: read -r file line text; do
  fail "$file:$line: the server shares only the protocol with the game: $text"
done < <(includes server game)

if [ "$failures" -gt 0 ]; then
  echo "check-layers: $failures include lines break the layers" >&2
  exit 1
fi
echo "check-layers: every include follows the layers"
