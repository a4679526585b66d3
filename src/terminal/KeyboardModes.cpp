#include "terminal/KeyboardModes.h"

namespace meridox {

std::string KeyboardModes::take(const keyseq::TerminalReply& reply) {
    using Kind = keyseq::TerminalReply::Kind;
    if (answered_) return {};
    switch (reply.kind) {
        case Kind::KeyboardFlags: kittyFlags_ = true; return {};
        case Kind::SecondaryAttributes: secondary_ = reply.params.empty() ? -1 : reply.params.front(); return {};
        case Kind::PrimaryAttributes: break;
    }
    answered_ = true;
    if (kittyFlags_) {
        kitty_ = true;
    } else if (secondary_ == kXterm || secondary_ == kTmux) {
        otherKeys_ = true;
    }
    return pushBytes();
}

std::string KeyboardModes::pushBytes() const {
    if (kitty_) return std::string(kKittyPush);
    if (otherKeys_) return std::string(kModifyOtherKeys);
    return {};
}

std::string KeyboardModes::popBytes() const {
    if (kitty_) return std::string(kKittyPop);
    if (otherKeys_) return std::string(kModifyOtherKeysReset);
    return {};
}

}  // namespace meridox
