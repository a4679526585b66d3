#pragma once
// Turns the bytes a terminal sends into the console's key codes. Bytes are
// fed as they arrive; a sequence split over several reads is held until it
// is complete. Whether a lone Esc is Esc or the start of a sequence is told
// by a short wait for more bytes; the decoder has no clock of its own, it is
// told how much time has passed, so it can be tested without one. While the
// terminal's answers to a query are awaited, a start that can be one of
// them waits much longer, so that an answer a slow link delivers in pieces
// is still one answer and never typed keys.
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/CodePage.h"
#include "console/Cp437.h"
#include "keys/KeySequences.h"

namespace meridox {

class KeyDecoder {
public:
    static constexpr std::chrono::milliseconds kEscapeWait{40};
    // The wait for the rest of what can be an answer, while answers are awaited.
    static constexpr std::chrono::milliseconds kAnswerWait{500};

    // On a code page 437 terminal a byte 128-255 is the character of that
    // code; on a UTF-8 one it starts a UTF-8 character. A typed character
    // is the key of its code in `codePage`, or keys::untypable when that
    // code page lacks it.
    explicit KeyDecoder(Charset charset = Charset::Utf8, std::chrono::milliseconds escapeWait = kEscapeWait,
                        CodePage codePage = CodePage())
        : charset_(charset), wait_(escapeWait), codePage_(codePage) {}

    // The keys these bytes complete, in order. New bytes restart the wait.
    std::vector<std::string> feed(std::string_view bytes);

    // While the terminal's answers to a query are awaited, a device control
    // string is one of them (else ESC P is Alt+P), and a held start that can
    // be one of them waits kAnswerWait.
    void awaitReplies(bool awaited) { repliesAwaited_ = awaited; }
    // The terminal's answers found among the bytes so far, in order; taken
    // once. They are no keys.
    std::vector<keyseq::TerminalReply> takeReplies() { return std::exchange(replies_, {}); }
    // The characters given as the untypable key since the last call, in
    // order, the first kMostUnmapped of them: each as its bytes came, or in
    // UTF-8 when it came inside a sequence.
    static constexpr std::size_t kMostUnmapped = 64;
    std::vector<std::string> takeUnmapped() { return std::exchange(unmapped_, {}); }
    // Time has passed with no new byte: once the wait is over, what is held
    // is read the shortest way (a lone Esc is Esc).
    std::vector<std::string> elapse(std::chrono::milliseconds idle);

    // True while the start of a sequence is held, or the rest of an overlong
    // one is being dropped, waiting for more bytes.
    bool holding() const { return !pending_.empty() || tail_.has_value(); }
    // How many bytes are held: never more than the longest unfinished
    // sequence waited for (keyseq::kMaxSequence, or kMaxControlString while
    // answers are awaited), however the bytes come.
    std::size_t heldBytes() const { return pending_.size(); }
    // How much longer it waits before the held bytes are read as they are.
    std::chrono::milliseconds waitLeft() const;

private:
    std::chrono::milliseconds wait() const;
    void decode(std::vector<std::string>& keys);
    void expire(std::vector<std::string>& keys);
    std::size_t skipTail(std::size_t at);
    std::string refusedText(const keyseq::Match& m, std::size_t at) const;

    Charset charset_;
    std::chrono::milliseconds wait_;
    CodePage codePage_;
    std::chrono::milliseconds idle_{0};
    std::string pending_;
    // Set while the rest of an overlong sequence is being dropped.
    std::optional<keyseq::SequenceTail> tail_;
    bool repliesAwaited_ = false;
    std::vector<keyseq::TerminalReply> replies_;
    std::vector<std::string> unmapped_;
};

}  // namespace meridox
