#!/usr/bin/env bash
# Installs what is missing, builds the optimised game and its server, and starts the game.
#
# The game talks to a local skyleap-server at http://127.0.0.1:9002 (or $SKYLEAP_SERVER): when
# nothing answers there, this script starts one on SQLite in the player's data folder, prints its
# lines (the login PINs among them) in this terminal, and stops it when the game quits.
# --offline plays without any server. Every other argument goes to the game; with --server URL
# the game uses that server and none is started. `-j N` (or JOBS=N) sets how many build jobs run
# at once; the default is one per core.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs="${JOBS:-$(nproc)}"
offline=0
own_server=0
data_dir=""
game_args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --offline) offline=1 ;;
    -j) jobs="${2:-}"; [ $# -gt 1 ] && shift ;;
    --server) own_server=1; game_args+=("$1"); [ $# -gt 1 ] && { shift; game_args+=("$1"); } ;;
    --data-dir) game_args+=("$1"); [ $# -gt 1 ] && { shift; data_dir="$1"; game_args+=("$1"); } ;;
    --help|-h|--version) offline=1; game_args+=("$1") ;;
    *) game_args+=("$1") ;;
  esac
  shift
done

if ! [[ "$jobs" =~ ^[1-9][0-9]*$ ]]; then
  echo "play.sh: -j and JOBS take a whole number of build jobs, not '$jobs'" >&2
  exit 2
fi

bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target skyleap skyleap-server
game=./build/release/apps/skyleap/skyleap
server_bin=./build/release/server/skyleap-server

if [ "$offline" = 1 ] || [ "$own_server" = 1 ]; then
  exec "$game" "${game_args[@]}"
fi

address="${SKYLEAP_SERVER:-http://127.0.0.1:9002}"
answers() {
  curl --silent --fail --max-time 2 --output /dev/null "$address/api/v1/app/version/android"
}

server_pid=""
stop_server() {
  if [ -n "$server_pid" ] && kill -0 "$server_pid" 2>/dev/null; then
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
}
trap stop_server EXIT
trap 'exit 130' INT TERM

if answers; then
  echo "play.sh: using the game server that answers at $address"
else
  # host:port of a loopback address: only a server on this machine is ours to start.
  listen="${address#http://}"
  listen="${listen%%/*}"
  case "$listen" in
    127.0.0.1:*)
      player_data="${data_dir:-${XDG_DATA_HOME:-$HOME/.local/share}/skyleap}"
      mkdir -p "$player_data/server"
      echo "play.sh: starting skyleap-server on $listen (SQLite in $player_data/server)"
      echo "play.sh: log in from the game's settings (the person icon); the PIN appears below"
      "$server_bin" --listen "$listen" --data-dir "$player_data/server" --pin-sender console &
      server_pid=$!
      for _ in $(seq 1 100); do
        answers && break
        kill -0 "$server_pid" 2>/dev/null || break
        sleep 0.1
      done
      if ! answers; then
        echo "play.sh: the server did not start; playing offline" >&2
        stop_server
        server_pid=""
        exec "$game" "${game_args[@]}"
      fi
      ;;
    *)
      echo "play.sh: nothing answers at $address; the game will play offline until it does" >&2
      ;;
  esac
fi

status=0
"$game" --server "$address" "${game_args[@]}" || status=$?
exit "$status"
