#pragma once
#include "console/TextConsole.h"

namespace meridox {

// The logo with the maker line, then a key.
void showSplashScreen(TextConsole& console);
// The title, version and purpose, then a key.
void showTitleScreen(TextConsole& console);

}  // namespace meridox
