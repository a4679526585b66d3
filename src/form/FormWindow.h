#pragma once
// The door settings window over its shaded background, and the field cycle
// that shows and reads one question in it.
#include <string>
#include <vector>

#include "console/TextConsole.h"

namespace meridox {

// One question of the form.
struct FormField {
    std::string label;             // on row 5 from column 12
    int cellColumn = 0;            // first column of the input cell on row 5
    int cellWidth = 0;             // the cell's width in blanks
    std::vector<std::string> helpLines;  // one to three, on rows 7, 8 and 9
    bool upperCase = true;         // the answer is upper-cased after reading
};

// Clears the screen and draws the background, the window, the help panel
// and the title band. Leaves blue on light grey in force.
void drawFormWindow(TextConsole& console);

// The shadow right of and below the window, in cyan on black, which stays in
// force.
void drawFormShadow(TextConsole& console);

// Shows the field and reads its answer in the cell. The first field of a
// pass skips the clearing of the question row and help panel, and draws the
// shadow before the answer is read. Leaves blue on light grey in force.
std::string askFormField(TextConsole& console, const FormField& field, bool first);

}  // namespace meridox
