#pragma once
// The signals the terminal reacts to, relayed to the program's own loop: the
// handlers only write the signal's number to a pipe (and note a signal that
// ends the program), and the loop reads them when it waits. Handled:
// SIGWINCH (resize), SIGTSTP and SIGCONT (suspend and resume), and SIGTERM,
// SIGHUP, SIGINT and SIGQUIT, which end the program.
#include <vector>

namespace meridox {

class SignalRelay {
public:
    SignalRelay();   // one at a time
    ~SignalRelay();  // puts the earlier handlers back
    SignalRelay(const SignalRelay&) = delete;
    SignalRelay& operator=(const SignalRelay&) = delete;

    // Readable when a signal has arrived.
    int fd() const { return readFd_; }
    // The signals that arrived since the last call, in order.
    std::vector<int> take();
    // The last signal that ends the program to have arrived, or 0; readable
    // from anywhere, for a write interrupted by it.
    static int endingSignal();
    static bool ends(int signo);

    // Stops the process as SIGTSTP would have without this handler, and
    // returns once it is continued.
    void stopProcess();

private:
    int readFd_ = -1;
    int writeFd_ = -1;
};

}  // namespace meridox
