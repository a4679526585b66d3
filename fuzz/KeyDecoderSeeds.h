#pragma once
// The key decoder fuzzer's seeds, made from the decoder's own tables of
// forms (keys/KeyForms.h) and of characters (code page 437): every key of
// every table in each way of sending it the decoder knows, the terminal's
// answers among keys, and the code page 437 bytes. Each comes whole and
// again cut into one-byte reads.
//
// fuzz/corpus/KeyDecoderFuzz/ holds what this writes; after a change to the
// tables, write them again:
//   rm fuzz/corpus/KeyDecoderFuzz/*
//   MERIDOX_KEY_SEEDS=fuzz/corpus/KeyDecoderFuzz build-fuzz/fuzz/KeyDecoderFuzz
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "KeyDecoderInput.h"
#include "console/Cp437.h"
#include "keys/KeyForms.h"

namespace keyfuzz {

namespace ks = meridox::keyseq;

struct Seed {
    std::string name;
    std::string input;
};

inline const std::string kCsi = "\x1b[";
inline const std::string kSs3 = "\x1bO";

// Modifier parameters: each modifier alone, Ctrl with each other one, and
// with a lock; the largest read and one past it.
inline std::vector<int> modifierParams() {
    return {1 + ks::kModShift,
            1 + ks::kModAlt,
            1 + ks::kModCtrl,
            1 + ks::kModCtrl + ks::kModShift,
            1 + ks::kModCtrl + ks::kModAlt,
            1 + ks::kModMeta,
            1 + ks::kModKittyMeta,
            1 + ks::kModCtrl + (ks::kModLocks & 64),
            1 + ks::kModCtrl + (ks::kModLocks & 128),
            ks::kMaxModParam,
            ks::kMaxModParam + 1};
}

inline std::string num(int n) { return std::to_string(n); }

// Each form of a key as its own string.
using Forms = std::vector<std::string>;

inline Forms tildeForms() {
    Forms f;
    for (const ks::TildeKey& k : ks::kTildeKeys) {
        f.push_back(kCsi + num(k.code) + "~");
        for (int m : modifierParams()) f.push_back(kCsi + num(k.code) + ";" + num(m) + "~");
        for (char rxvt : {'^', '$', '@'}) f.push_back(kCsi + num(k.code) + rxvt);
        f.push_back("\x1b" + kCsi + num(k.code) + "~");  // Alt as an Esc before (rxvt)
    }
    return f;
}

inline Forms finalForms() {
    Forms f;
    for (const ks::FinalKey& k : ks::kFinalKeys) {
        for (const std::string& intro : {kCsi, kSs3, "\x1b" + kCsi, "\x1b" + kSs3}) f.push_back(intro + k.final);
        for (int m : modifierParams()) {
            f.push_back(kCsi + "1;" + num(m) + k.final);
            f.push_back(kSs3 + num(m) + k.final);
        }
    }
    for (char c : ks::kRxvtArrowFinals) {
        for (const std::string& intro : {kCsi, kSs3, "\x1b" + kCsi}) f.push_back(intro + c);
    }
    for (char c : ks::kLinuxFunctionFinals) {
        f.push_back(kCsi + "[" + c);
        f.push_back("\x1b" + kCsi + "[" + c);
    }
    for (char c : ks::kKeypadFinals) {
        f.push_back(kSs3 + c);
        f.push_back("\x1b" + kSs3 + c);
    }
    f.push_back(kCsi + "Z");
    f.push_back(kCsi + "1;5Z");
    return f;
}

// The codes kitty and modifyOtherKeys name keys by: the keys of their own,
// the keypad's, and the characters (ASCII, and a few beyond).
inline std::vector<int> keyCodes() {
    std::vector<int> codes{27, 13, 9, 127, 8, ks::kKittyPause, ks::kKittyPrintScreen, 233, 0x2554, 0x20ac};
    for (int c = ks::kKittyKeypad0; c <= ks::kKittyKeypadCentre + 1; ++c) codes.push_back(c);
    for (int c = 0x20; c < 0x7f; ++c) codes.push_back(c);
    return codes;
}

// Every key code with one modifier parameter (0: none).
inline Forms kittyForms(int modifiers) {
    Forms f;
    for (int code : keyCodes()) f.push_back(kCsi + num(code) + (modifiers != 0 ? ";" + num(modifiers) : "") + "u");
    return f;
}

// kitty's events (press, repeat, release), a shifted key with its alternate
// and with its text.
inline Forms kittyEvents() {
    Forms f;
    for (int code : keyCodes()) {
        for (int event = 1; event <= ks::kKeyRelease; ++event) f.push_back(kCsi + num(code) + ";5:" + num(event) + "u");
    }
    for (const char* more : {"97:65;2u", "97;2;65u", "1;5:3A"}) f.push_back(kCsi + more);
    return f;
}

inline Forms modifyOtherKeysForms(int modifiers) {
    Forms f;
    for (int code : keyCodes()) f.push_back(kCsi + num(ks::kModifyOtherKeys) + ";" + num(modifiers) + ";" + num(code) + "~");
    return f;
}

inline Forms altForms() {
    Forms f;
    for (int c = 0; c < 0x80; ++c) f.push_back("\x1b" + std::string(1, static_cast<char>(c)));
    return f;
}

inline Forms controlBytes() {
    Forms f;
    for (int c = 0; c < 0x80; ++c) {
        if (c != 0x1b) f.emplace_back(1, static_cast<char>(c));
    }
    return f;
}

// Every code page 437 character as its UTF-8 bytes.
inline Forms utf8Glyphs() {
    Forms f;
    for (int code = 1; code < 256; ++code) f.emplace_back(meridox::cp437::utf8(static_cast<std::uint8_t>(code)));
    return f;
}

// Every byte 128-255, alone and after Esc.
inline Forms highBytes() {
    Forms f;
    for (int b = 0x80; b < 0x100; ++b) {
        f.emplace_back(1, static_cast<char>(b));
        f.push_back("\x1b" + std::string(1, static_cast<char>(b)));
    }
    return f;
}

// Answers to the keyboard query among keys, as kitty, xterm, tmux and
// mintty give them (the modifyOtherKeys level too), and a device control
// string (XTVERSION's form).
inline Forms answers() {
    return {"a", "\x1b[?1u", "b", "\x1b[>1;4000;19c", "\x1b[A", "\x1b[?62;c", "c", "\x1b[>4;1m", "\x1b[>4m",
            "\x1b[>41;379;0c", "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c", "\x1b[>84;0;0c", "\x1b[?1;2c",
            "\x1bP>|xterm(379)\x1b\\", "d", "\x1bPx"};
}

inline Forms overlong() {
    return {kCsi + std::string(ks::kMaxSequence + 6, '1') + "A" + "x" + "\x1bP" +
           std::string(ks::kMaxControlString + 2, 'z') + "\x1b\\" + "y"};
}

// Small seeds fuzz fast: the forms of a group are cut into seeds of about
// this size, the first of them also read a byte at a time.
inline constexpr std::size_t kSeedSize = 256;

struct Group {
    std::string name;
    std::uint8_t mode;
    Forms forms;
};

inline std::vector<Group> groups() {
    std::vector<Group> all{
        {"tilde-keys", 0, tildeForms()},
        {"final-keys", 0, finalForms()},
        {"kitty-keys", 0, kittyForms(0)},
        {"kitty-events", 0, kittyEvents()},
        {"alt-keys", 0, altForms()},
        {"control-bytes", 0, controlBytes()},
        {"utf8-glyphs", 0, utf8Glyphs()},
        {"utf8-high-bytes", 0, highBytes()},
        {"cp437-high-bytes", kCp437, highBytes()},
        {"cp437-alt-keys", kCp437, altForms()},
        {"answers-unasked", 0, answers()},
        {"answers-awaited", kAnswersAwaited, answers()},
        {"answers-until-da1", kAnswersUntilDa1, answers()},
        {"answers-cp437", kCp437 | kAnswersUntilDa1, answers()},
        {"overlong", kAnswersAwaited, overlong()},
    };
    for (int m : modifierParams()) {
        all.push_back({"kitty-keys-mods" + num(m), 0, kittyForms(m)});
        all.push_back({"modify-other-keys-mods" + num(m), 0, modifyOtherKeysForms(m)});
    }
    return all;
}

inline std::vector<std::string> chunks(const Forms& forms) {
    std::vector<std::string> out{""};
    for (const std::string& form : forms) {
        if (!out.back().empty() && out.back().size() + form.size() > kSeedSize) out.emplace_back();
        out.back() += form;
    }
    return out;
}

inline std::vector<Seed> seeds() {
    std::vector<Seed> out;
    for (const Group& g : groups()) {
        const std::vector<std::string> parts = chunks(g.forms);
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const std::string name = parts.size() == 1 ? g.name : g.name + "-" + num(static_cast<int>(i + 1));
            out.push_back({name, compose(g.mode, {}, parts[i])});
        }
        out.push_back({g.name + "-bytewise", compose(g.mode, std::string(1, '\0'), parts.front())});
    }
    // The Esc wait: a pause of 40 ms after each byte, and after three.
    const std::string escapes = "\x1b" "\x1bO" "\x1b\x1b" "\x1b[" "\x1b[1;5" "\xe2\x96" "\x1bPab";
    out.push_back({"esc-wait", compose(kAnswersUntilDa1, "\x50", escapes)});
    out.push_back({"esc-wait-in-threes", compose(0, "\x52\x01", escapes)});
    return out;
}

inline void writeSeeds(const std::string& dir) {
    for (const Seed& s : seeds()) std::ofstream(dir + "/" + s.name, std::ios::binary) << s.input;
}

}  // namespace keyfuzz
