#include "host/ScriptedRun.h"

namespace meridox {

int runScripted(ScriptInput& script, ConsoleHost* display, Charset charset, const ConsoleRun& run) {
    ScriptedConsole console(script, display, charset);
    return run(console);
}

}  // namespace meridox
