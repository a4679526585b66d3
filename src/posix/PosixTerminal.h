#pragma once
// The console host of the program on a POSIX terminal: the VT console over
// the terminal's descriptors. The link is made first and outlives the
// console, which gives the terminal back through it on every way out.
#include "console/Cp437.h"
#include "posix/PosixLink.h"
#include "terminal/VtConsole.h"

namespace meridox {

class PosixTerminal : private PosixLink, public VtConsole {
public:
    // Keys are read from inFd, the screen written to outFd (see PosixLink).
    PosixTerminal(int inFd, int outFd, Charset charset = Charset::Utf8, KeySource keys = KeySource::Terminal,
                  Erase erase = Erase::InColour, CodePage codePage = CodePage())
        : PosixLink(inFd, outFd, keys), VtConsole(static_cast<PosixLink&>(*this), charset, erase, codePage) {}

    using VtConsole::stdioIsConsole;
};

}  // namespace meridox
