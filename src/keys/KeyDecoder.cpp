#include "keys/KeyDecoder.h"

#include <algorithm>

#include "console/Cp437.h"
#include "console/KeyCodes.h"
#include "keys/KeySequences.h"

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
    if (!holding()) return keys;
    idle_ += idle;
    if (idle_ >= wait()) {
        tail_.reset();  // no more bytes came: an overlong sequence is over
        expire(keys);
    }
    return keys;
}

std::chrono::milliseconds KeyDecoder::waitLeft() const {
    return holding() ? std::max(std::chrono::milliseconds{0}, wait() - idle_) : std::chrono::milliseconds{0};
}

// The wait for what is held now.
std::chrono::milliseconds KeyDecoder::wait() const {
    return repliesAwaited_ && keyseq::replyStart(pending_) ? std::max(kAnswerWait, wait_) : wait_;
}

// The character the untypable key stands for, as a note names it: its bytes
// as they came, or in UTF-8 when it came inside a sequence (Alt with it,
// kitty's or xterm's key codes), whose other bytes are no text.
std::string KeyDecoder::refusedText(const keyseq::Match& m, std::size_t at) const {
    const std::string bytes = pending_.substr(at, m.length);
    if (bytes.find(keys::kEsc) == std::string::npos || m.refused == 0) return bytes;
    return cp437::encodeUtf8(m.refused);
}

// Takes every complete key off the front; stops at an incomplete start.
void KeyDecoder::decode(std::vector<std::string>& keys) {
    std::size_t at = skipTail(0);
    while (at < pending_.size()) {
        keyseq::Match m = keyseq::match(std::string_view(pending_).substr(at), charset_, repliesAwaited_, codePage_);
        if (m.partial) break;
        if (m.key == meridox::keys::untypable() && unmapped_.size() < kMostUnmapped) unmapped_.push_back(refusedText(m, at));
        if (m.key) keys.push_back(*m.key);
        if (m.reply) replies_.push_back(std::move(*m.reply));
        if (m.overlong) tail_ = keyseq::SequenceTail::after(std::string_view(pending_).substr(at, m.length));
        at += m.length;
        at = skipTail(at);
    }
    pending_.erase(0, at);
}

// Drops what is left of an overlong sequence, through its final byte, so
// that its tail never comes out as typed keys however the reads were cut.
std::size_t KeyDecoder::skipTail(std::size_t at) {
    while (tail_ && at < pending_.size()) {
        const auto b = static_cast<unsigned char>(pending_[at]);
        if (!tail_->takes(b)) {
            tail_.reset();  // a stray byte ends it and is read as itself
            break;
        }
        ++at;
        if (tail_->ends(b)) tail_.reset();
    }
    return at;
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
