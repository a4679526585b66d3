/*
 * Lends the run a console that lives only for this call, and saves its record on both the normal
 * and the throwing path.
 */
#include "host/ScriptedRun.h"

namespace meridox {

int runScripted(ScriptInput& script, ConsoleHost* display, Charset charset, const ConsoleRun& run, CodePage codePage,
                ScriptRecord* record) {
    ScriptedConsole console(script, display, charset, codePage);
    const auto keep = [&] {
        // Must happen before `console` is destroyed on leaving the function.
        if (record != nullptr) *record = console.record();
    };
    try {
        const int status = run(console);
        keep();
        return status;
    } catch (...) {
        keep();
        throw;
    }
}

}  // namespace meridox
