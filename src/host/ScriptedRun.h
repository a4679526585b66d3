#pragma once
// A run whose keys come from a script (standard input a file or a pipe)
// rather than from the keyboard, the same on every host: the script's bytes
// are the keys, and the screens are drawn on the host's display when it has
// one and nowhere when it has none. The host brings what only it knows: how
// the script is read, how its display is opened, and the run itself.
#include <functional>
#include <optional>
#include <utility>

#include "console/ConsoleHost.h"
#include "console/Cp437.h"
#include "host/ScriptedConsole.h"

namespace meridox {

// The run on the console given; returns its exit status.
using ConsoleRun = std::function<int(ConsoleHost&)>;

// The display a script's run is drawn on, made from the arguments, or none
// when there is nothing to draw on (its constructor throws NoConsole). A
// script needs no display, so that is no error; any other failure to open
// one goes on to the entry.
template <class Display, class... Args>
std::optional<Display> displayIfAny(Args&&... args) {
    try {
        return std::optional<Display>(std::in_place, std::forward<Args>(args)...);
    } catch (const NoConsole&) {
        return std::nullopt;
    }
}

// The run with the script's bytes as its keys, read as `charset` says and
// typed in `codePage`, drawn on `display` (nullptr: nowhere). Returns what
// the run returns; the script's record goes to `record` however the run
// ends.
int runScripted(ScriptInput& script, ConsoleHost* display, Charset charset, const ConsoleRun& run,
                CodePage codePage = CodePage(), ScriptRecord* record = nullptr);

}  // namespace meridox
