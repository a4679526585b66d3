#pragma once
// The renderer alone, without a terminal: bytes of the opening screens and of
// full repaints against their lower bound, and of characters typed at the end
// of a line. Printed as they are measured.

namespace meridox {

void rendererOpeningScreens();
void rendererTyping();

}  // namespace meridox
