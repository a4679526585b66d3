/*
 * Gathers a terminal's answers until Primary Attributes arrive, then chooses one keyboard mode
 * from them. Later answers change nothing, so pushBytes() and popBytes() choose by the same facts
 * and the pop matches the push.
 */
#include "terminal/KeyboardModes.h"

namespace meridox {

std::string KeyboardModes::take(const keyseq::TerminalReply& reply) {
    using Kind = keyseq::TerminalReply::Kind;
    if (answered_ || givenUp_) return {};
    switch (reply.kind) {
        case Kind::KeyboardFlags: kittyFlags_ = true; return {};
        case Kind::KeyModifierOptions:
            // CSI > 4 ; level m; a level left out is 0.
            if (!reply.params.empty() && reply.params.front() == kOtherKeysOption) {
                // Params {4, 2} store 2 and {4} stores 0; either value is enough for otherKeys().
                otherKeysLevel_ = reply.params.size() > 1 ? reply.params[1] : 0;
            }
            return {};
        case Kind::SecondaryAttributes: secondary_ = reply.params.empty() ? -1 : reply.params.front(); return {};
        case Kind::PrimaryAttributes: break;
    }
    // Must be set before pushBytes(), which returns nothing while this is false.
    answered_ = true;
    return pushBytes();
}

// Nothing is in force before DA1 has closed the question.
bool KeyboardModes::kitty() const { return answered_ && kittyFlags_; }
bool KeyboardModes::otherKeys() const {
    return answered_ && !kittyFlags_ && (otherKeysLevel_.has_value() || secondary_ == kXterm || secondary_ == kTmux);
}

std::string KeyboardModes::pushBytes() const {
    if (kitty()) return std::string(kKittyPush);
    if (otherKeys()) return std::string(kModifyOtherKeys);
    return {};
}

std::string KeyboardModes::popBytes() const {
    if (kitty()) return std::string(kKittyPop);
    // An answered level of 2 goes back as 4;2; a terminal known by DA2 alone has no level to
    // restore.
    if (otherKeys() && otherKeysLevel_) return "\x1b[>4;" + std::to_string(*otherKeysLevel_) + "m";
    if (otherKeys()) return std::string(kModifyOtherKeysReset);
    return {};
}

}  // namespace meridox
