#pragma once
// The seven door settings questions, asked one pass at a time.
#include <array>

#include "console/TextConsole.h"
#include "form/FormWindow.h"
#include "answers/SetupAnswers.h"

namespace meridox {

// The questions in the order they are asked: batch name, door path, board
// path, multi-node, node count, executable name, configuration file name.
const std::array<FormField, 7>& doorQuestions();

// One pass of the form: draws the window and asks every question from the
// first. nodeCount is written only when the multi-node answer is Y.
void askDoorSettings(TextConsole& console, SetupAnswers& answers);

}  // namespace meridox
