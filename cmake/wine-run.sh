#!/bin/sh
# Run a Windows executable under wine64 without a display.
#   WINEPREFIX   defaults to ${TMPDIR:-/tmp}/wineprefix-$(id -u); created on first use.
#   WINEDEBUG    defaults to -all (wine's fixme/err chatter goes away).
# Exit status of the Windows program is returned unchanged.
: "${WINEPREFIX:=${TMPDIR:-/tmp}/wineprefix-$(id -u)}"
: "${WINEDEBUG:=-all}"
: "${WINEDLLOVERRIDES:=mscoree,mshtml=}"
export WINEPREFIX WINEDEBUG WINEDLLOVERRIDES

WINE=${WINE:-}
if [ -z "$WINE" ]; then
    for c in wine64 /usr/lib/wine/wine64 wine; do
        if command -v "$c" >/dev/null 2>&1; then WINE=$(command -v "$c"); break; fi
    done
fi
[ -n "$WINE" ] || { echo "wine-run.sh: no wine64 found" >&2; exit 127; }

if [ ! -f "$WINEPREFIX/.wine-run-ready" ]; then
    # First use: build the prefix once, serialised across parallel callers.
    mkdir -p "$WINEPREFIX"
    (
        flock 9
        if [ ! -f "$WINEPREFIX/.wine-run-ready" ]; then
            "$WINE" wineboot -i </dev/null >/dev/null 2>&1 &&
                : >"$WINEPREFIX/.wine-run-ready"
        fi
    ) 9>"$WINEPREFIX.lock"
fi

# Start wineserver and wine's background services (services.exe, winedevice.exe,
# ...) with null stdio. If the program itself had to start them, they would
# inherit its stdout/stderr and keep the caller's pipes open (ctest waits ~2.5 s
# per test for them). When the server is already up this costs ~0.05 s.
"$WINE" cmd /c exit </dev/null >/dev/null 2>&1

exec "$WINE" "$@"
