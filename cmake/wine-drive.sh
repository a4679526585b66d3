#!/bin/sh
# Wine's drives for the Windows tests.
#   wine-drive.sh LETTER DIR        make DIR (created if need be) wine's drive LETTER:
#   wine-drive.sh share NAME DIR    make DIR/SHARE... wine's \\NAME\SHARE...: each
#                                   folder of DIR is a share of server NAME
#   wine-drive.sh stop              stop the wine server and what it started
# The prefix is $WINEPREFIX (as wine-run.sh makes it). A drive is linked
# while no wine server runs, so that every part of wine sees it.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
: "${WINEPREFIX:=${TMPDIR:-/tmp}/wineprefix-$(id -u)}"
export WINEPREFIX

server=
for c in wineserver64 /usr/lib/wine/wineserver64 wineserver; do
    if command -v "$c" >/dev/null 2>&1; then server=$(command -v "$c"); break; fi
done

stop() {
    [ -n "$server" ] && "$server" -k >/dev/null 2>&1 || true
    [ -n "$server" ] && "$server" -w >/dev/null 2>&1 || true
}

if [ "$1" = stop ]; then
    stop
    exit 0
fi

# The prefix is made by the first run, if no test has made it yet.
"$here/wine-run.sh" cmd /c exit </dev/null >/dev/null 2>&1 || true
stop

if [ "$1" = share ]; then
    mkdir -p "$3" "$WINEPREFIX/dosdevices/unc"
    ln -sfn "$3" "$WINEPREFIX/dosdevices/unc/$2"
    exit 0
fi

letter=$(printf '%s' "$1" | tr 'A-Z' 'a-z')
mkdir -p "$2"
ln -sfn "$2" "$WINEPREFIX/dosdevices/$letter:"
