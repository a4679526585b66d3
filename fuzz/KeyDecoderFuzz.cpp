// The key decoder on any bytes, in any split, with any pauses, on a UTF-8
// or a code page 437 terminal, with or without the terminal's answers
// awaited. The input's layout is in KeyDecoderInput.h; the seeds are made
// by KeyDecoderSeeds.h (MERIDOX_KEY_SEEDS=<dir> writes them there instead
// of fuzzing).
//
// Checked: every key is one non-zero byte, or 0 and a reported scan code,
// or Ctrl+Break; the bytes held never outgrow the longest sequence waited
// for; the wait is never longer than the escape wait, or than the answer
// wait while answers are awaited; after the escape wait nothing is held but
// what can be an answer while they are awaited, and after the answer wait
// nothing at all; an answer has no more
// parameters than its sequence had room for; when no pause reaches the
// escape wait and whether answers are awaited stays as it is, the keys and
// the answers do not depend on how the bytes were cut; without Esc, plain
// ASCII (and on a code page 437 terminal, any byte) gives one key per byte;
// read in code page 850 or 866 the bytes give as many keys, the same but
// for the typed characters.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "KeyDecoderInput.h"
#include "KeyDecoderSeeds.h"
#include "ReportedKeys.h"
#include "console/CodePage.h"
#include "console/KeyCodes.h"
#include "keys/KeyDecoder.h"
#include "keys/KeyForms.h"

namespace {

namespace keys = meridox::keys;
namespace keyseq = meridox::keyseq;
using meridox::KeyDecoder;
using std::chrono::milliseconds;
using Keys = std::vector<std::string>;
using Reply = keyseq::TerminalReply;

void checkKeys(const Keys& got) {
    for (const std::string& key : got) {
        FUZZ_CHECK(keys::isCtrlBreak(key) || fuzzkeys::isValidKey(key),
                   "a key is one non-zero byte, or 0 and a reported scan code, or Ctrl+Break");
    }
}

struct Decoded {
    Keys keys;
    std::vector<Reply> replies;
};

void append(Keys& all, const Keys& more) { all.insert(all.end(), more.begin(), more.end()); }

// The terminal's answers taken as the host takes them: while they are
// awaited until DA1, its answer ends the wait.
class Feeder {
public:
    Feeder(const keyfuzz::Input& in, meridox::CodePage codePage)
        : decoder_(in.charset, KeyDecoder::kEscapeWait, codePage), untilDa1_(in.untilDa1), awaited_(in.answersAwaited) {
        decoder_.awaitReplies(in.answersAwaited);
        heldLimit_ = in.answersAwaited ? keyseq::kMaxControlString : keyseq::kMaxSequence;
    }

    void feed(std::string_view bytes) { take(decoder_.feed(bytes)); }
    void elapse(milliseconds idle) { take(decoder_.elapse(idle)); }
    const KeyDecoder& decoder() const { return decoder_; }
    bool awaited() const { return awaited_; }
    Decoded& decoded() { return out_; }

private:
    void take(const Keys& keys) {
        append(out_.keys, keys);
        FUZZ_CHECK(decoder_.heldBytes() <= heldLimit_, "the bytes held never outgrow the longest sequence");
        FUZZ_CHECK(decoder_.waitLeft() <= (awaited_ ? KeyDecoder::kAnswerWait : KeyDecoder::kEscapeWait),
                   "the wait never exceeds its length");
        for (Reply& reply : decoder_.takeReplies()) {
            FUZZ_CHECK(reply.params.size() <= keyseq::kMaxSequence, "an answer's parameters fit its sequence");
            if (untilDa1_ && reply.kind == Reply::Kind::PrimaryAttributes) {
                decoder_.awaitReplies(false);
                awaited_ = false;
            }
            out_.replies.push_back(std::move(reply));
        }
    }

    KeyDecoder decoder_;
    bool untilDa1_;
    bool awaited_;
    std::size_t heldLimit_;
    Decoded out_;
};

// Feeds the bytes by the plan; `pauseCap` shortens every pause to at most it.
Decoded decode(const keyfuzz::Input& in, std::string_view plan, milliseconds pauseCap,
               meridox::CodePage codePage = meridox::CodePage()) {
    Feeder feeder(in, codePage);
    std::size_t at = 0;
    for (std::size_t i = 0; at < in.bytes.size(); ++i) {
        const keyfuzz::Step step = plan.empty() ? keyfuzz::Step{in.bytes.size(), milliseconds{0}}
                                                : keyfuzz::stepOf(static_cast<std::uint8_t>(plan[i % plan.size()]));
        const std::size_t length = std::min(step.length, in.bytes.size() - at);
        feeder.feed(in.bytes.substr(at, length));
        at += length;
        feeder.elapse(std::min(step.pause, pauseCap));
    }
    feeder.elapse(KeyDecoder::kEscapeWait);
    FUZZ_CHECK(!feeder.decoder().holding() || feeder.awaited(),
               "after the escape wait nothing is held but what can be an answer");
    feeder.elapse(KeyDecoder::kAnswerWait);
    FUZZ_CHECK(!feeder.decoder().holding(), "after the answer wait nothing is held");
    checkKeys(feeder.decoded().keys);
    return std::move(feeder.decoded());
}

bool sameReplies(const std::vector<Reply>& a, const std::vector<Reply>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const Reply& x, const Reply& y) { return x.kind == y.kind && x.params == y.params; });
}

// A typed character's key: one byte 128-255 or 127, or the untypable key.
bool isCharacterKey(const std::string& key) {
    return key == keys::untypable() || (key.size() == 1 && static_cast<unsigned char>(key[0]) >= 0x7f);
}

// The same bytes read in another code page of the answers give as many keys,
// and the same keys but for the characters typed.
void checkCodePageChangesCharactersAlone(const Keys& in437, const Keys& other) {
    FUZZ_CHECK(in437.size() == other.size(), "the code page changes no number of keys");
    for (std::size_t i = 0; i < std::min(in437.size(), other.size()); ++i) {
        const bool characters = isCharacterKey(in437[i]) && isCharacterKey(other[i]);
        FUZZ_CHECK(characters || in437[i] == other[i], "the code page changes typed characters alone");
    }
}

// Bytes that are one key each: no Esc, and on a UTF-8 terminal ASCII alone.
bool isOneKeyPerByte(std::string_view bytes, meridox::Charset charset) {
    return std::none_of(bytes.begin(), bytes.end(), [charset](char ch) {
        const auto b = static_cast<unsigned char>(ch);
        return b == 0x1b || (b >= 0x80 && charset == meridox::Charset::Utf8);
    });
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (const char* dir = std::getenv("MERIDOX_KEY_SEEDS")) {
        keyfuzz::writeSeeds(dir);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const keyfuzz::Input in = keyfuzz::parse(data, size);

    decode(in, in.plan, milliseconds::max());  // with the pauses as planned
    const milliseconds shortPause = KeyDecoder::kEscapeWait - milliseconds{1};
    const Decoded whole = decode(in, {}, shortPause);
    const Decoded split = decode(in, in.plan, shortPause);
    // Where DA1 ends the wait for answers, what comes after it in the same
    // read was still read as an answer: the cut may matter there.
    if (!in.untilDa1) {
        FUZZ_CHECK(whole.keys == split.keys, "the keys do not depend on how the bytes are cut");
        FUZZ_CHECK(sameReplies(whole.replies, split.replies), "the answers do not depend on how the bytes are cut");
    }
    for (const int number : {850, 866}) {
        const Decoded other = decode(in, {}, shortPause, *meridox::CodePage::numbered(number));
        checkCodePageChangesCharactersAlone(whole.keys, other.keys);
    }
    if (isOneKeyPerByte(in.bytes, in.charset)) {
        FUZZ_CHECK(whole.keys.size() == in.bytes.size(), "a byte without Esc is one key");
    }
    return 0;
}
