#!/bin/bash
# Like wine-run.sh, but gives the Windows program a real console: it runs inside
# a pseudo-terminal (util-linux `script`) sized 80x25, so wine attaches its tty
# console (conhost --unix). The program's stdout/stderr still go straight to
# the caller (e.g. ctest); only stdin is the pty. What conhost draws on the pty
# is discarded, or kept in the file $WINE_TTY_LOG if that is set.
# Exit status of the Windows program is returned unchanged.
here=$(cd "$(dirname "$0")" && pwd)
cmd=$(printf '%q ' "$here/wine-run.sh" "$@")
tty_log=${WINE_TTY_LOG:-/dev/null}

# script's stdin must stay open while the program runs: at EOF a stray NUL byte
# reaches the console (it shows up as a Ctrl+Shift+2 key). A silent coprocess
# holds it open.
coproc KEEP { exec sleep 86400 2>/dev/null; }
exec 3>&1 4>&2
script -qec "stty rows 25 cols 80 2>/dev/null; exec $cmd 1>&3 2>&4 3>&- 4>&-" \
    "$tty_log" <&"${KEEP[0]}" >/dev/null 2>&1
rc=$?
kill "$KEEP_PID" 2>/dev/null
wait "$KEEP_PID" 2>/dev/null
exit $rc
