/*
 * Cuts a trailing extension off by exact, case-sensitive match: GAME.BAT gives GAME, .BAT alone
 * stays.
 */
#include "form/AnswerText.h"

namespace meridox {

std::string stripExtension(std::string_view answer, std::string_view extension) {
    if (answer.size() > extension.size() && answer.ends_with(extension)) {
        answer.remove_suffix(extension.size());
    }
    return std::string(answer);
}

}  // namespace meridox
