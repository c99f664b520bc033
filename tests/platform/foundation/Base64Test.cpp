/*
 * Checks the Base64 encoder and decoder against each other and against fixed texts. Byte strings
 * go through encode, with or without line breaks, and the result is compared with an expected text
 * or decoded again. Damaged or padded input goes straight to decode, which answers with bytes or
 * nullopt.
 */
#include "platform/foundation/Base64.h"

#include <gtest/gtest.h>

namespace {

using nv::base64::LineBreaks;

nv::Bytes bytesOf(std::string_view text) { return nv::Bytes(text.begin(), text.end()); }

TEST(Base64, EncodesTheStandardVectors)
{
    struct Case { const char* plain; const char* encoded; };
    const Case cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"\xff\xfe\xfd", "//79"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(nv::base64::encode(bytesOf(c.plain), LineBreaks::None), c.encoded);
        EXPECT_EQ(nv::base64::decode(c.encoded), bytesOf(c.plain)) << c.encoded;
    }
}

TEST(Base64, BreaksLinesAfterEvery64CharactersButNotAtTheEnd)
{
    // 48 bytes make exactly one 64-character line; 49 bytes spill onto a second line.
    const nv::Bytes exactLine(48, 0xab);
    const std::string one = nv::base64::encode(exactLine, LineBreaks::Every64Characters);
    EXPECT_EQ(one.size(), 64u);
    EXPECT_EQ(one.find('\r'), std::string::npos);

    const nv::Bytes bytes(200, 0x5c);
    const std::string text = nv::base64::encode(bytes, LineBreaks::Every64Characters);
    const std::string plain = nv::base64::encode(bytes, LineBreaks::None);
    // 200 bytes are 66 full groups of three and two bytes over: 67 groups of four characters, 268
    // in all. That gives four full lines and a last one of 12.
    ASSERT_EQ(plain.size(), 268u);
    EXPECT_EQ(text, plain.substr(0, 64) + "\r\n" + plain.substr(64, 64) + "\r\n" + plain.substr(128, 64) + "\r\n"
                        + plain.substr(192, 64) + "\r\n" + plain.substr(256));
}

TEST(Base64, DecoderIgnoresCharactersOutsideTheAlphabet)
{
    nv::Bytes bytes;
    // 7 is odd, so the first 256 steps, cut to a byte, already give every byte value once.
    for (int i = 0; i < 300; ++i)
        bytes.push_back(static_cast<std::uint8_t>(i * 7));
    const std::string text = nv::base64::encode(bytes, LineBreaks::Every64Characters);
    EXPECT_EQ(nv::base64::decode(text), bytes);
    EXPECT_EQ(nv::base64::decode(" Zm\n9v*Y\tmFy!"), bytesOf("foobar"));
    EXPECT_EQ(nv::base64::decode("Zm8=ignored after padding"), bytesOf("fo"));
    EXPECT_EQ(nv::base64::decode("Zm8"), bytesOf("fo")) << "missing padding is tolerated";
    EXPECT_EQ(nv::base64::decode("!!!"), nv::Bytes{});
    // The fifth character carries only 6 bits, so the whole text is rejected instead of returning
    // "foo".
    EXPECT_EQ(nv::base64::decode("Zm9vY"), std::nullopt) << "one character cannot make a byte";
}

TEST(Base64, AStrayCharacterAnywhereInAGroupChangesNothing)
{
    nv::Bytes bytes;
    for (int i = 0; i < 40; ++i)
        bytes.push_back(static_cast<std::uint8_t>(i * 37 + 11));
    const std::string plain = nv::base64::encode(bytes, LineBreaks::None);
    // Offsets 0 to 12 put the stray text at each position within the first three groups and on
    // their borders.
    for (size_t at = 0; at <= 12; ++at) {
        for (const char* stray : {"\n", "*", "\r\n", "  \t"}) {
            std::string text = plain;
            text.insert(at, stray);
            EXPECT_EQ(nv::base64::decode(text), bytes) << "at " << at;
        }
    }
    EXPECT_EQ(nv::base64::decode("Zm9v\nYg==Zm9v"), bytesOf("foob"));
    // Padding after a single character of a group fails too, though padding otherwise ends the
    // text.
    EXPECT_EQ(nv::base64::decode("Zm9vY=Zm9v"), std::nullopt);
}

} // namespace
