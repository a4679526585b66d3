#include "platform/KeyDecoder.h"

#include <algorithm>

#include "platform/KeySequences.h"

namespace meridox {

std::vector<std::string> KeyDecoder::feed(std::string_view bytes) {
    std::vector<std::string> keys;
    if (bytes.empty()) return keys;
    pending_.append(bytes);
    idle_ = std::chrono::milliseconds{0};
    decode(keys);
    return keys;
}

std::vector<std::string> KeyDecoder::elapse(std::chrono::milliseconds idle) {
    std::vector<std::string> keys;
    if (pending_.empty()) return keys;
    idle_ += idle;
    if (idle_ >= wait_) expire(keys);
    return keys;
}

std::chrono::milliseconds KeyDecoder::waitLeft() const {
    return pending_.empty() ? std::chrono::milliseconds{0} : std::max(std::chrono::milliseconds{0}, wait_ - idle_);
}

// Takes every complete key off the front; stops at an incomplete start.
void KeyDecoder::decode(std::vector<std::string>& keys) {
    std::size_t at = 0;
    while (at < pending_.size()) {
        const keyseq::Match m = keyseq::match(std::string_view(pending_).substr(at));
        if (m.partial) break;
        if (m.key) keys.push_back(*m.key);
        at += m.length;
    }
    pending_.erase(0, at);
}

// No more bytes came: the held start is read as it stands, and whatever
// follows it is decoded again (and expired too, as no more bytes came).
void KeyDecoder::expire(std::vector<std::string>& keys) {
    while (!pending_.empty()) {
        const keyseq::Match m = keyseq::expire(pending_);
        if (m.key) keys.push_back(*m.key);
        pending_.erase(0, m.length);
        decode(keys);
    }
    idle_ = std::chrono::milliseconds{0};
}

}  // namespace meridox
