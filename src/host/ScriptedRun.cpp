#include "host/ScriptedRun.h"

namespace meridox {

int runScripted(ScriptInput& script, ConsoleHost* display, Charset charset, const ConsoleRun& run,
                CodePage codePage) {
    ScriptedConsole console(script, display, charset, codePage);
    return run(console);
}

}  // namespace meridox
