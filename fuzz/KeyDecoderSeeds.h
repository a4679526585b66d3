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
#include <cstdint>
#include <fstream>
#include <iterator>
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

inline std::string tildeForms() {
    std::string s;
    for (const ks::TildeKey& k : ks::kTildeKeys) {
        s += kCsi + num(k.code) + "~";
        for (int m : modifierParams()) s += kCsi + num(k.code) + ";" + num(m) + "~";
        for (char rxvt : {'^', '$', '@'}) s += kCsi + num(k.code) + rxvt;
        s += "\x1b" + kCsi + num(k.code) + "~";  // Alt as an Esc before (rxvt)
    }
    return s;
}

inline std::string finalForms() {
    std::string s;
    for (const ks::FinalKey& k : ks::kFinalKeys) {
        s += kCsi + k.final + kSs3 + k.final + "\x1b" + kCsi + k.final + "\x1b" + kSs3 + k.final;
        for (int m : modifierParams()) s += kCsi + "1;" + num(m) + k.final + kSs3 + num(m) + k.final;
    }
    for (char f : ks::kRxvtArrowFinals) s += kCsi + f + kSs3 + f + "\x1b" + kCsi + f;
    for (char f : ks::kLinuxFunctionFinals) s += kCsi + "[" + f + "\x1b" + kCsi + "[" + f;
    for (char f : ks::kKeypadFinals) s += kSs3 + f + "\x1b" + kSs3 + f;
    return s + kCsi + "Z" + kCsi + "1;5Z";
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
inline std::string kittyForms(int modifiers) {
    std::string s;
    for (int code : keyCodes()) s += kCsi + num(code) + (modifiers != 0 ? ";" + num(modifiers) : "") + "u";
    return s;
}

// kitty's events (press, repeat, release), a shifted key with its alternate
// and with its text.
inline std::string kittyEvents() {
    std::string s;
    for (int code : keyCodes()) {
        for (int event = 1; event <= ks::kKeyRelease; ++event) s += kCsi + num(code) + ";5:" + num(event) + "u";
    }
    return s + kCsi + "97:65;2u" + kCsi + "97;2;65u" + kCsi + "1;5:3A";
}

inline std::string modifyOtherKeysForms(int modifiers) {
    std::string s;
    for (int code : keyCodes()) s += kCsi + num(ks::kModifyOtherKeys) + ";" + num(modifiers) + ";" + num(code) + "~";
    return s;
}

inline std::string altForms() {
    std::string s;
    for (int c = 0; c < 0x80; ++c) s += "\x1b" + std::string(1, static_cast<char>(c));
    return s;
}

inline std::string controlBytes() {
    std::string s;
    for (int c = 0; c < 0x80; ++c) {
        if (c != 0x1b) s += static_cast<char>(c);
    }
    return s;
}

// Every code page 437 character as its UTF-8 bytes.
inline std::string utf8Glyphs() {
    std::string s;
    for (int code = 1; code < 256; ++code) s += meridox::cp437::utf8(static_cast<std::uint8_t>(code));
    return s;
}

// Every byte 128-255, alone and after Esc.
inline std::string highBytes() {
    std::string s;
    for (int b = 0x80; b < 0x100; ++b) s += std::string(1, static_cast<char>(b)) + "\x1b" + static_cast<char>(b);
    return s;
}

// Answers to the keyboard query among keys, as kitty, xterm and tmux give
// them, and a device control string (XTVERSION's form).
inline std::string answers() {
    return "a\x1b[?1u" "b\x1b[>1;4000;19c" "\x1b[A\x1b[?62;c" "c"
           "\x1b[>41;379;0c\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c"
           "\x1b[>84;0;0c\x1b[?1;2c"
           "\x1bP>|xterm(379)\x1b\\" "d\x1bPx";
}

inline std::string overlong() {
    return kCsi + std::string(ks::kMaxSequence + 6, '1') + "A" + "x" + "\x1bP" +
           std::string(ks::kMaxControlString + 2, 'z') + "\x1b\\" + "y";
}

inline std::vector<Seed> seeds() {
    struct Group {
        std::string name;
        std::uint8_t mode;
        std::string bytes;
    };
    const Group groups[] = {
        {"tilde-keys", 0, tildeForms()},
        {"final-keys", 0, finalForms()},
        {"alt-keys", 0, altForms()},
        {"control-bytes", 0, controlBytes()},
        {"utf8-glyphs", 0, utf8Glyphs()},
        {"utf8-high-bytes", 0, highBytes()},
        {"cp437-high-bytes", kCp437, highBytes()},
        {"cp437-keys", kCp437, finalForms() + "\x1b[97;3u"},
        {"answers-unasked", 0, answers()},
        {"answers-awaited", kAnswersAwaited, answers()},
        {"answers-until-da1", kAnswersUntilDa1, answers()},
        {"answers-cp437", kCp437 | kAnswersUntilDa1, answers() + "\xe9"},
        {"overlong", kAnswersAwaited, overlong()},
    };
    std::vector<Group> all(std::begin(groups), std::end(groups));
    all.push_back({"kitty-keys", 0, kittyForms(0)});
    all.push_back({"kitty-events", 0, kittyEvents()});
    for (int m : modifierParams()) {
        all.push_back({"kitty-keys-mods" + num(m), 0, kittyForms(m)});
        all.push_back({"modify-other-keys-mods" + num(m), 0, modifyOtherKeysForms(m)});
    }
    std::vector<Seed> out;
    for (const Group& g : all) {
        out.push_back({g.name, compose(g.mode, {}, g.bytes)});
        out.push_back({g.name + "-bytewise", compose(g.mode, std::string(1, '\0'), g.bytes)});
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
