#!/bin/sh
# Runs a command in a private D-Bus session with an unlocked, empty keyring and a throw-away
# home, so a test never touches the user's own keyring or files.
set -eu
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT INT TERM
export HOME="$scratch/home"
export XDG_DATA_HOME="$scratch/data"
export XDG_CONFIG_HOME="$scratch/config"
export XDG_CACHE_HOME="$scratch/cache"
export XDG_RUNTIME_DIR="$scratch/runtime"
mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# A fresh keyring is only created unlocked with a non-empty password; with an empty one the
# daemon asks a prompter that cannot show, and every keyring call waits forever.
dbus-run-session -- sh -c \
    'echo -n "throw-away" | gnome-keyring-daemon --unlock --components=secrets >/dev/null; exec "$@"' \
    keyring-session "$@"
