#!/usr/bin/env python3
"""Records the bytes real terminals send for the keys the program reads.

Usage (needs Xvfb, xdotool and the terminals themselves; none of them is a
build or test dependency):

    python3 tests/keys/record/record_keys.py > recorded.tsv
    python3 tests/keys/record/record_keys.py xterm kitty   # some terminals only
    python3 tests/keys/record/record_keys.py --only=answers   # one mode only
    RECORD_KEYS=ctrl+Pause,F1 python3 tests/keys/record/record_keys.py   # some keys only

It starts a private Xvfb display, opens each terminal on it running this
script with --inside, and the copy inside the terminal puts its tty in raw
mode, sends the mode sequences of the mode being recorded (for instance
xterm's modifyOtherKeys level or kitty's keyboard flags, as the program
sets them), then for every key presses it with xdotool (through XTEST, as a
real keyboard would) and records every byte that arrives until the terminal
has been quiet for a while. Each line of output is

    terminal <TAB> version <TAB> mode <TAB> xdotool key <TAB> bytes

with the bytes written as C string escapes (\\x1b[A). A key that sends
nothing has an empty bytes field. The mode "answers" sends the program's
keyboard query instead of pressing keys and records the terminal's answer.

The rows of tests/keys/RecordedKeys.h are made from this output with
tests/keys/record/to_rows.py, which gives each the PC key its name says; the
keys a terminal cannot tell from another, or that send nothing, are then
marked so by hand.
"""
import os
import re
import select
import subprocess
import sys
import termios
import time
import tty

# The keys the program takes, by xdotool's names. "caps:ctrl+c" is Ctrl+C
# with Caps Lock on (Caps Lock is pressed before and after).
KEYS = (
    ["a", "shift+a", "z", "1", "0", "space", "minus", "equal", "period", "slash", "backslash",
     "shift+grave", "shift+minus", "shift+semicolon", "shift+backslash", "shift+2", "shift+1",
     "Return", "ctrl+Return", "KP_Enter", "Escape", "BackSpace", "Tab", "shift+Tab",
     "Insert", "Delete", "Home", "End", "Prior", "Next",
     "Up", "Down", "Left", "Right",
     "ctrl+Left", "ctrl+Right", "ctrl+Home", "ctrl+End", "ctrl+Prior", "ctrl+Next"]
    + [f"F{n}" for n in range(1, 13)]
    + [f"shift+F{n}" for n in range(1, 13)]
    + [f"ctrl+F{n}" for n in range(1, 13)]
    + [f"alt+F{n}" for n in range(1, 13)]
    + ["alt+a", "alt+z", "alt+shift+a", "alt+1", "alt+0", "alt+minus", "alt+equal",
       "ctrl+a", "ctrl+c", "caps:ctrl+c", "ctrl+h", "ctrl+u", "ctrl+z", "ctrl+backslash",
       "ctrl+bracketright", "ctrl+2", "ctrl+space",
       "ctrl+BackSpace", "ctrl+Pause", "ctrl+Print", "shift+Up"]
)

# The program's keyboard query (KeyboardModes::kQuery): recorded as the
# answers row, the bytes the terminal answers it with.
QUERY = "\x1b[?u\x1b[?4m\x1b[>c\x1b[c"
ANSWERS = "answers"

# What each mode sends to the terminal before the keys, and what undoes it.
MODES = {
    ANSWERS: ("", ""),
    "default": ("", ""),
    "modifyOtherKeys 1": ("\x1b[>4;1m", "\x1b[>4m"),
    "modifyOtherKeys 2": ("\x1b[>4;2m", "\x1b[>4m"),
    "application cursor keys": ("\x1b[?1h", "\x1b[?1l"),
    "application cursor keys, modifyOtherKeys 1": ("\x1b[>4;1m\x1b[?1h", "\x1b[?1l\x1b[>4m"),
    "kitty flags 1": ("\x1b[>1u", "\x1b[<u"),
    "kitty flags 5": ("\x1b[>5u", "\x1b[<u"),
    "kitty flags 13": ("\x1b[>13u", "\x1b[<u"),
    "kitty flags 29": ("\x1b[>29u", "\x1b[<u"),
}

# The terminals, the command that runs a program in each, its version
# command, and the modes recorded in it.
TERMINALS = {
    "xterm": (["xterm", "-geometry", "80x25", "-e"], ["xterm", "-version"],
              [ANSWERS, "modifyOtherKeys 1", "modifyOtherKeys 2", "application cursor keys, modifyOtherKeys 1"]),
    "kitty": (["kitty", "-o", "allow_remote_control=no", "--"], ["kitty", "--version"],
              [ANSWERS, "kitty flags 1", "kitty flags 5", "kitty flags 13", "kitty flags 29"]),
    "pterm": (["pterm", "-e"], ["dpkg-query", "-W", "-f", "${Version}", "pterm"],
              [ANSWERS, "default", "application cursor keys"]),
    "urxvt": (["urxvt", "-e"], ["dpkg-query", "-W", "-f", "${Version}", "rxvt-unicode"],
              [ANSWERS, "default", "application cursor keys"]),
}

QUIET = 0.25  # seconds with no byte that end a key's bytes


def escape(data):
    out = []
    for b in data:
        if b == 0x5C:
            out.append("\\\\")
        elif 0x20 <= b < 0x7F:
            out.append(chr(b))
        else:
            out.append(f"\\x{b:02x}")
    return "".join(out)


def read_until_quiet(fd, quiet=QUIET):
    data = b""
    while True:
        ready, _, _ = select.select([fd], [], [], quiet)
        if not ready:
            return data
        data += os.read(fd, 1024)


def press(name):
    if name.startswith("caps:"):
        names = ["Caps_Lock", name[len("caps:"):], "Caps_Lock"]
    else:
        names = [name]
    subprocess.run(["xdotool", "key", "--delay", "60"] + names, check=True)


def inside(terminal, version, mode, out):
    start, end = MODES[mode]
    fd = sys.stdin.fileno()
    saved = termios.tcgetattr(fd)
    window = os.environ.get("WINDOWID")
    if window:
        subprocess.run(["xdotool", "windowfocus", "--sync", window], check=False)
    try:
        tty.setraw(fd)
        os.write(sys.stdout.fileno(), start.encode())
        time.sleep(0.5)
        read_until_quiet(fd)
        with open(out, "a", encoding="utf-8") as f:
            if mode == ANSWERS:
                os.write(sys.stdout.fileno(), QUERY.encode())
                f.write(f"{terminal}\t{version}\t{mode}\t(query)\t{escape(read_until_quiet(fd, 1.0))}\n")
                return
            only = os.environ.get("RECORD_KEYS")
            for key in KEYS if not only else only.split(","):
                press(key)
                data = read_until_quiet(fd)
                f.write(f"{terminal}\t{version}\t{mode}\t{key}\t{escape(data)}\n")
                f.flush()
    finally:
        os.write(sys.stdout.fileno(), end.encode())
        termios.tcsetattr(fd, termios.TCSADRAIN, saved)


def version_of(command):
    text = subprocess.run(command, capture_output=True, text=True).stdout
    found = re.search(r"[0-9]+(\.[0-9]+)*", text)
    return found.group(0) if found else "?"


def outside(names, only=None):
    display = ":57"
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                            stderr=subprocess.DEVNULL)
    env = dict(os.environ, DISPLAY=display, LANG="C.UTF-8", LC_ALL="C.UTF-8")
    out = f"/tmp/record-keys-{os.getpid()}.tsv"
    try:
        time.sleep(1.5)
        for name in names:
            run, version_command, modes = TERMINALS[name]
            version = version_of(version_command)
            for mode in modes if only is None else [m for m in modes if m == only]:
                inner = [sys.executable, os.path.abspath(__file__), "--inside", name, version, mode, out]
                subprocess.run(run + inner, env=env, timeout=300, check=False,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        with open(out, encoding="utf-8") as f:
            sys.stdout.write(f.read())
    finally:
        xvfb.terminate()
        if os.path.exists(out):
            os.remove(out)


if __name__ == "__main__":
    if len(sys.argv) > 1 and sys.argv[1] == "--inside":
        inside(*sys.argv[2:6])
    else:
        only = [a[len("--only="):] for a in sys.argv[1:] if a.startswith("--only=")]
        names = [a for a in sys.argv[1:] if not a.startswith("--only=")]
        outside(names or list(TERMINALS), only[0] if only else None)
