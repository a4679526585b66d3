#!/usr/bin/env python3
"""Turns record_keys.py's output into rows for tests/keys/RecordedKeys.h.

    python3 tests/keys/record/to_rows.py < recorded.tsv

Each row gets the PC key code the key pressed gives on a PC keyboard, worked
out here from the key's name alone (never from what the program reads), as
a C++ expression over console/KeyCodes.h and tests/support/KeyNames.h. A
row whose bytes are another key's, or that has no bytes, is marked so by
hand afterwards, with the key the program reads instead.
"""
import sys

CHARS = {
    "a": "a", "shift+a": "A", "z": "z", "1": "1", "0": "0", "space": " ", "minus": "-",
    "equal": "=", "period": ".", "slash": "/", "backslash": "\\\\", "shift+grave": "~",
    "shift+minus": "_", "shift+semicolon": ":", "shift+backslash": "|", "shift+2": "@",
    "shift+1": "!",
}
CODES = {
    "Return": "ch(keys::kEnter)", "KP_Enter": "ch(keys::kEnter)", "ctrl+Return": "ch(keys::kCtrlEnter)",
    "Escape": "ch(keys::kEsc)", "BackSpace": "ch(keys::kBackspace)", "Tab": "ch(keys::kTab)",
    "shift+Tab": "ext(keys::kShiftTab)",
    "Insert": "ext(keys::kIns)", "Delete": "ext(keys::kDel)", "Home": "ext(keys::kHome)",
    "End": "ext(keys::kEnd)", "Prior": "ext(keys::kPgUp)", "Next": "ext(keys::kPgDn)",
    "Up": "ext(keys::kUp)", "Down": "ext(keys::kDown)", "Left": "ext(keys::kLeft)",
    "Right": "ext(keys::kRight)",
    "ctrl+Left": "ext(keys::kCtrlLeft)", "ctrl+Right": "ext(keys::kCtrlRight)",
    "ctrl+Home": "ext(keys::kCtrlHome)", "ctrl+End": "ext(keys::kCtrlEnd)",
    "ctrl+Prior": "ext(keys::kCtrlPgUp)", "ctrl+Next": "ext(keys::kCtrlPgDn)",
    "alt+a": "ext(keys::altLetterScan('A'))", "alt+z": "ext(keys::altLetterScan('Z'))",
    "alt+shift+a": "ext(keys::altLetterScan('A'))", "alt+1": "ext(keys::kAlt1)",
    "alt+0": "ext(keys::kAlt0)", "alt+minus": "ext(keys::kAltMinus)",
    "alt+equal": "ext(keys::kAltEquals)",
    "ctrl+a": "test::ctrl('A')", "ctrl+c": "test::ctrl('C')", "caps:ctrl+c": "test::ctrl('C')",
    "ctrl+h": "test::ctrl('H')", "ctrl+u": "test::ctrl('U')", "ctrl+z": "test::ctrl('Z')",
    "ctrl+backslash": "test::ctrl('\\\\')", "ctrl+bracketright": "test::ctrl(']')",
    "ctrl+2": "ext(keys::kCtrl2)", "ctrl+space": "ext(keys::kCtrl2)",
    "ctrl+BackSpace": "test::kCtrlBackspace", "ctrl+Pause": "keys::ctrlBreak()",
    "ctrl+Print": "ext(keys::kCtrlPrtSc)", "shift+Up": "ext(keys::kUp)",
}
FUNCTION_BASES = {"": ("kF1", "kF11"), "shift+": ("kShiftF1", "kShiftF11"),
                  "ctrl+": ("kCtrlF1", "kCtrlF11"), "alt+": ("kAltF1", "kAltF11")}


def expected(key):
    if key in CHARS:
        return f"\"{CHARS[key]}\""
    if key in CODES:
        return CODES[key]
    for prefix, (first, eleventh) in FUNCTION_BASES.items():
        rest = key[len(prefix):]
        if key.startswith(prefix) and rest.startswith("F") and rest[1:].isdigit():
            n = int(rest[1:])
            if n <= 10:
                return f"ext(keys::{first} + {n - 1})" if n > 1 else f"ext(keys::{first})"
            return f"ext(keys::{eleventh} + {n - 11})" if n > 11 else f"ext(keys::{eleventh})"
    raise SystemExit(f"no PC key known for {key}")


def literal(escaped):
    # record_keys.py writes C escapes; a \x escape followed by a hex digit
    # needs the string literal split there.
    out, i = [], 0
    while i < len(escaped):
        if escaped.startswith("\\x", i):
            out.append(escaped[i:i + 4])
            i += 4
            if i < len(escaped) and escaped[i] in "0123456789abcdefABCDEF":
                out.append("\" \"")
        elif escaped[i] == "\"":
            out.append("\\\"")
            i += 1
        elif escaped.startswith("\\\\", i):
            out.append("\\\\")
            i += 2
        else:
            out.append(escaped[i])
            i += 1
    return "\"" + "".join(out) + "\"s"


# The mode the program puts each terminal in, and the names of the
# recordings in the header.
PROGRAM_MODE = {"xterm": "modifyOtherKeys 1", "kitty": "kitty flags 1", "pterm": "default", "urxvt": "default"}
NAMES = {
    ("xterm", "modifyOtherKeys 1"): "kXtermLevel1",
    ("xterm", "modifyOtherKeys 2"): "kXtermLevel2",
    ("xterm", "application cursor keys, modifyOtherKeys 1"): "kXtermAppCursor",
    ("kitty", "kitty flags 1"): "kKittyFlags1",
    ("kitty", "kitty flags 5"): "kKittyFlags5",
    ("kitty", "kitty flags 13"): "kKittyFlags13",
    ("kitty", "kitty flags 29"): "kKittyFlags29",
    ("pterm", "default"): "kPterm",
    ("pterm", "application cursor keys"): "kPtermAppCursor",
    ("urxvt", "default"): "kUrxvt",
    ("urxvt", "application cursor keys"): "kUrxvtAppCursor",
}


def main():
    rows = [line.rstrip("\n").split("\t") for line in sys.stdin]
    program = {(r[0], r[3]): r[4] for r in rows if r[2] == PROGRAM_MODE.get(r[0])}
    for terminal, version, mode, key, data in rows:
        if mode == "answers":
            name = NAMES[(terminal, PROGRAM_MODE[terminal])]
            print(f"        {{\"{terminal} {version}\", {literal(data)}, {name}}},")
            continue
        # In a mode the program does not set, only what differs from the
        # program's own mode is kept.
        if mode != PROGRAM_MODE[terminal] and program.get((terminal, key)) == data:
            continue
        print(f"        {{{NAMES[(terminal, mode)]}, \"{key}\", {literal(data)}, {{{expected(key)}}}}},")


main()
