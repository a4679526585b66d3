#!/usr/bin/env python3
"""The real meridox.exe under wine: the typical run with the batch name
D:\\DOORX must write the second worked example on wine's drive D: and end
with status 0, typed in an 80x25 pseudo-terminal as a terminal sends keys, or
played from a key script on standard input, drawn on that terminal's console
or with no console at all.

    typed_run.py WINE_RUN MERIDOX_EXE DRIVE_D_DIR [--script | --script-alone | --dosbox | --codepage]

With --dosbox, D: is no drive of wine's but the folder a DOSBox
configuration with Windows directories mounts; the file must land there.
With --codepage, the answers hold an O stroke, typed in code page 850: the
file must hold its bytes there, be named in Unicode, and standard error
(a pipe) must be UTF-8 throughout.

WINE_RUN is cmake/wine-run.sh; DRIVE_D_DIR the host directory that is D:.
"""
import subprocess
import tempfile
import fcntl
import os
import pty
import select
import struct
import sys
import termios
import time

EXPECTED = (b"@ECHO OFF\r\nD:\r\nCD\\WC30\\DOORS\\QX\r\nQX QX%WCNODEID%.CFG\r\n"
            b"D:\r\nCD\\WC30\r\n\r\n")


# One line a prompt: blank lines for the any-key prompts, the menu, each
# answer and the confirmation; the closing screens' prompts pass on their own
# at the script's end.
SCRIPT = b"\r\n\r\n2\r\nD:\\DOORX\r\nd:\\wc30\\doors\\qx\r\nd:\\wc30\r\ny\r\n4\r\nqx\r\nqx\r\ny\r\n"


class Terminal:
    def __init__(self, argv, stdin_path=None):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            if stdin_path is not None:
                os.dup2(os.open(stdin_path, os.O_RDONLY), 0)
            os.execv(argv[0], argv)
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        self.output = b""
        self.seen = 0

    def read(self, seconds):
        end = time.time() + seconds
        while time.time() < end:
            ready, _, _ = select.select([self.fd], [], [], 0.05)
            if ready:
                try:
                    data = os.read(self.fd, 65536)
                except OSError:
                    return
                if not data:
                    return
                self.output += data

    def wait_for(self, text, seconds=20):
        """Reads until text has been drawn after the last text waited for."""
        end = time.time() + seconds
        while time.time() < end:
            found = self.output.find(text, self.seen)
            if found >= 0:
                self.seen = found + len(text)
                return True
            self.read(0.1)
        return False

    def settle(self, quiet=0.5, seconds=15):
        """Reads until nothing more has come for a while."""
        end = time.time() + seconds
        while time.time() < end:
            before = len(self.output)
            self.read(quiet)
            if len(self.output) == before:
                return

    def type(self, keys):
        os.write(self.fd, keys)
        self.settle()

    def status(self, seconds=20):
        end = time.time() + seconds
        while time.time() < end:
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid == self.pid:
                return os.waitstatus_to_exitcode(status)
            self.read(0.1)
        return None


def check(target, status):
    if status != 0:
        print("exit status %r" % status)
        return 1
    with open(target, "rb") as written:
        content = written.read()
    if content != EXPECTED:
        print("D:\\DOORX.BAT holds %r" % content)
        return 1
    os.remove(target)
    print("D:\\DOORX.BAT: the 69 bytes of the typical run; exit status 0")
    return 0


def scripted(wine_run, exe, target, on_console):
    with tempfile.NamedTemporaryFile(suffix=".keys", delete=False) as keys:
        keys.write(SCRIPT)
    try:
        if on_console:
            term = Terminal([wine_run, exe], keys.name)
            status = term.status(60)
            if b"BAT FILE INFO" not in term.output:
                print("the table was not drawn; the terminal shows:\n%r" % term.output[-2000:])
                return 1
            return check(target, status)
        with open(keys.name, "rb") as script:
            done = subprocess.run([wine_run, exe], stdin=script, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.PIPE, timeout=60, check=False)
        if b"meridox: wrote D:\\DOORX.BAT" not in done.stderr:
            print("standard error: %r" % done.stderr)
            return 1
        return check(target, done.returncode)
    finally:
        os.remove(keys.name)


def windows_path(host_path):
    """The path wine's Z: drive gives a host path."""
    return "Z:" + host_path.replace("/", "\\")


def through_dosbox(wine_run, exe):
    with tempfile.TemporaryDirectory() as work:
        board = os.path.join(work, "My BBS")
        os.mkdir(board)
        config = os.path.join(work, "dosbox.conf")
        with open(config, "w", newline="\r\n") as conf:
            conf.write("[autoexec]\n@mount -t dir d: \"%s\"\nd:\n" % windows_path(board))
        script = os.path.join(work, "typical.keys")
        with open(script, "wb") as keys:
            keys.write(SCRIPT)
        with open(script, "rb") as keys:
            done = subprocess.run([wine_run, exe, "--dosbox", windows_path(config)], stdin=keys,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=60, check=False)
        if b"meridox: wrote D:\\DOORX.BAT as " not in done.stderr:
            print("standard error: %r" % done.stderr)
            return 1
        return check(os.path.join(board, "DOORX.BAT"), done.returncode)


def in_code_page_850(wine_run, exe, drive_d):
    target = os.path.join(drive_d, "D\u00d8ORX.BAT")
    if os.path.exists(target):
        os.remove(target)
    script = ("\r\n\r\n2\r\nD:\\D\u00d8ORX\r\nd:\\wc30\\doors\\qx\u00f8\r\nd:\\wc30\r\ny\r\n4\r\nqx\r\nqx\r\n"
              "y\r\n").encode("utf-8")
    done = subprocess.run([wine_run, exe, "--codepage", "850"], input=script, stdout=subprocess.DEVNULL,
                          stderr=subprocess.PIPE, timeout=60, check=False)
    try:
        said = done.stderr.decode("utf-8")
    except UnicodeDecodeError:
        print("standard error is not UTF-8: %r" % done.stderr)
        return 1
    for text in ("meridox: wrote D:\\D\u00d8ORX.BAT (", "the door directory D:\\WC30\\DOORS\\QX\u00f8 "):
        if text not in said:
            print("standard error lacks %r: %r" % (text, said))
            return 1
    if done.returncode != 0 or not os.path.exists(target):
        print("exit status %r; D: holds %r" % (done.returncode, os.listdir(drive_d)))
        return 1
    with open(target, "rb") as written:
        content = written.read()
    os.remove(target)
    expected = EXPECTED.replace(b"\\QX\r\n", b"\\QX\x9b\r\n", 1)
    if content != expected:
        print("D:\\D\u00d8ORX.BAT holds %r" % content)
        return 1
    print("D:\\D\u00d8ORX.BAT holds the code page 850 bytes; standard error is UTF-8")
    return 0


def main():
    wine_run, exe, drive_d = sys.argv[1:4]
    if len(sys.argv) > 4 and sys.argv[4] == "--dosbox":
        return through_dosbox(wine_run, exe)
    if len(sys.argv) > 4 and sys.argv[4] == "--codepage":
        return in_code_page_850(wine_run, exe, drive_d)
    mode = sys.argv[4] if len(sys.argv) > 4 else ""
    target = os.path.join(drive_d, "DOORX.BAT")
    if os.path.exists(target):
        os.remove(target)
    if mode in ("--script", "--script-alone"):
        return scripted(wine_run, exe, target, mode == "--script")
    term = Terminal([wine_run, exe])
    # The console shows only the cells that change, so a screen is known by
    # a text of its own only where all of it is new: the splash and the
    # file-creation screen. Between them each answer is typed once what the
    # last one brought has been drawn.
    if not term.wait_for(b"Presents"):
        print("no splash screen; the terminal shows:\n%r" % term.output[-2000:])
        return 1
    term.settle()
    for keys in [b" ", b" ", b"2\r", b"D:\\DOORX\r", b"d:\\wc30\\doors\\qx\r", b"d:\\wc30\r", b"y\r",
                 b"4\r", b"qx\r", b"qx\r", b"y\r"]:
        term.type(keys)
    if not term.wait_for(b"One moment please"):
        print("no file-creation screen; the terminal shows:\n%r" % term.output[-2000:])
        return 1
    for keys in [b"k", b"k", b"k"]:
        term.type(keys)
    return check(target, term.status())


if __name__ == "__main__":
    sys.exit(main())
