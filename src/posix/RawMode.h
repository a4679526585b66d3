#pragma once
// The terminal's modes: saved when the terminal is taken, raw while the
// program runs, and put back as they were on the way out. Raw here means no
// echo, no line editing, no signals or flow control from keys (Ctrl+C,
// Ctrl+S, Ctrl+Q, Ctrl+Z, Ctrl+V and Ctrl+O arrive as keys) and no output
// processing. Switching never throws away keys already typed. A terminal
// that has hung up takes no modes any more: entering raw mode says so, and
// leaving it is given up quietly.
#include <termios.h>

namespace meridox {

class RawMode {
public:
    // Saves the modes of fd and enters raw mode; a descriptor that is not a
    // terminal is left alone, and one that has hung up is left to the first
    // read to find.
    explicit RawMode(int fd);
    ~RawMode();
    RawMode(const RawMode&) = delete;
    RawMode& operator=(const RawMode&) = delete;

    // False when the terminal has hung up; any other refusal throws
    // std::system_error.
    [[nodiscard]] bool enter();
    void leave();

    bool isTerminal() const { return isTerminal_; }
    int fd() const { return fd_; }
    const termios& saved() const { return saved_; }

    // The modes raw mode uses, made from the saved ones.
    static termios rawFrom(const termios& modes);

private:
    int fd_;
    bool isTerminal_ = false;
    bool raw_ = false;
    termios saved_{};
};

}  // namespace meridox
