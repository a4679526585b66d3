// The bytes real terminals sent for each key, replayed through the key
// decoder: whole, and a byte at a time, each followed by the Esc wait (a
// lone Esc is Esc only once it is over). A key that sends another key's
// bytes is read as that key, and its bytes are that key's as recorded.
#include "keys/KeyDecoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keys/RecordedKeys.h"

namespace meridox {
namespace {

using test::recorded::Row;
using test::recorded::Sends;
using Keys = std::vector<std::string>;

std::string describe(const Row& row) {
    return std::string(row.in.terminal) + ", " + std::string(row.in.mode) + ": " + std::string(row.pressed);
}

Keys decodeWhole(const std::string& bytes) {
    KeyDecoder decoder;
    Keys keys = decoder.feed(bytes);
    for (std::string& key : decoder.elapse(KeyDecoder::kEscapeWait)) keys.push_back(std::move(key));
    return keys;
}

Keys decodeByteByByte(const std::string& bytes) {
    KeyDecoder decoder;
    Keys keys;
    for (char b : bytes) {
        for (std::string& key : decoder.feed(std::string(1, b))) keys.push_back(std::move(key));
    }
    for (std::string& key : decoder.elapse(KeyDecoder::kEscapeWait)) keys.push_back(std::move(key));
    return keys;
}

const Row* find(const test::recorded::Recording& in, std::string_view pressed) {
    for (const Row& row : test::recorded::rows()) {
        if (row.in.terminal == in.terminal && row.in.mode == in.mode && row.pressed == pressed) return &row;
    }
    return nullptr;
}

TEST(RecordedKeys, EveryRecordedKeyIsReadAsThePcKeyItIs) {
    for (const Row& row : test::recorded::rows()) {
        if (row.sends == Sends::Nothing) continue;
        SCOPED_TRACE(describe(row));
        EXPECT_EQ(decodeWhole(row.bytes), row.keys);
        EXPECT_EQ(decodeByteByByte(row.bytes), row.keys) << "a byte at a time";
    }
}

// A key that cannot be told from another is the other key: its bytes and
// what the program reads are that key's as recorded in the same mode, so a
// row marked so by mistake, or a terminal that changes, shows here.
TEST(RecordedKeys, AKeyThatSendsAnotherKeysBytesIsThatKey) {
    for (const Row& row : test::recorded::rows()) {
        if (row.sends != Sends::AnotherKey || row.sameAs.empty()) continue;
        SCOPED_TRACE(describe(row));
        const Row* other = find(row.sameIn.value_or(row.in), row.sameAs);
        if (other == nullptr) {
            ADD_FAILURE() << "no row for " << row.sameAs;
            continue;
        }
        EXPECT_EQ(other->sends, Sends::TheKey);
        EXPECT_EQ(row.bytes, other->bytes);
        EXPECT_EQ(row.keys, other->keys);
    }
}

// A key marked as sending nothing has no bytes, and one with bytes is
// marked with what they are.
TEST(RecordedKeys, OnlyAKeyMarkedSoSendsNothing) {
    for (const Row& row : test::recorded::rows()) {
        SCOPED_TRACE(describe(row));
        EXPECT_EQ(row.bytes.empty(), row.sends == Sends::Nothing);
        if (row.sends == Sends::Nothing) {
            EXPECT_TRUE(row.keys.empty());
        }
    }
}

}  // namespace
}  // namespace meridox
