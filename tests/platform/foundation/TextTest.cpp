/*
 * Checks the text helpers: reading numbers and flags from loosely formed text, writing numbers
 * back, counting UTF-16 units, splitting, trimming and formatting. The readers report no errors,
 * so the tables fix what bad input gives, mostly 0 or false, and where values out of range are
 * clamped. Each test stands alone, and most are a table of inputs with the expected results.
 */
#include "platform/foundation/Text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace nv::text;

TEST(Text, DecimalValueIsTheLongestLeadingNumber)
{
    struct Case { const char* text; double expected; };
    // Reading stops where the number can no longer go on: "1e" and "1e+" lack exponent digits and
    // give 1, and "0x1A" gives the 0 before the x. Words such as "inf" and "nan" are not numbers
    // here.
    const Case cases[] = {
        {"300", 300},          {"1.0", 1},          {"0.5", 0.5},       {"-2.25", -2.25},
        {"+7", 7},             {"  \t\n12px", 12},  {" -1.5e2x", -150}, {"1e", 1},
        {"1e+", 1},            {"2E3", 2000},       {".5", 0.5},        {"5.", 5},
        {"-.5e1", -5},         {"", 0},             {"(null)", 0},      {"abc", 0},
        {".", 0},              {"-", 0},            {"e5", 0},          {"1,5", 1},
        {"0x1A", 0},           {"inf", 0},          {"nan", 0},         {"12 34", 12},
        {"1e-400", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(toDouble(c.text), c.expected) << '"' << c.text << '"';
    // Too large a number becomes an infinity with its sign, while one too small, "1e-400" above,
    // becomes 0.
    EXPECT_EQ(toDouble("1e400"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(toDouble("-1e400"), -std::numeric_limits<double>::infinity());
}

TEST(Text, SinglePrecisionParsesInFloat)
{
    EXPECT_EQ(toFloat("0.3"), 0.3f);
    // Widening to double shows which float was chosen: the one nearest to 0.3, not 0.3 as a
    // double.
    EXPECT_EQ(static_cast<double>(toFloat("0.3")), 0.30000001192092896);
    EXPECT_EQ(toFloat(" 246,"), 246.0f);
    // 1e39 fits a double but lies beyond the largest float, about 3.4e38.
    EXPECT_EQ(toFloat("1e39"), std::numeric_limits<float>::infinity());
}

TEST(Text, IntegerValuesTruncateTowardZeroAndClamp)
{
    struct Case { const char* text; std::int64_t integer; std::int32_t int32; };
    // The text is read as a real first, so "1e3" is 1000 and not 1. 5000000000 fits 64 bits but
    // not 32, so only the second column is clamped.
    const Case cases[] = {
        {"42", 42, 42},         {"3.99", 3, 3},   {"-3.99", -3, -3}, {"1e3", 1000, 1000},
        {"(null)", 0, 0},       {"", 0, 0},       {"0.5", 0, 0},     {" 12abc", 12, 12},
        {"5000000000", 5000000000, std::numeric_limits<std::int32_t>::max()},
        {"-5000000000", -5000000000, std::numeric_limits<std::int32_t>::min()},
        {"1e30", std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int32_t>::max()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(toInteger(c.text), c.integer) << '"' << c.text << '"';
        EXPECT_EQ(toInt(c.text), c.int32) << '"' << c.text << '"';
    }
}

TEST(Text, RealsTruncateIntoTheIntegerRange)
{
    constexpr auto most = std::numeric_limits<std::int64_t>::max();
    constexpr auto least = std::numeric_limits<std::int64_t>::min();
    struct Case { double real; std::int64_t integer; };
    // Converting a real that is out of range to an integer is undefined in C++, so the limits must
    // be applied before the cast. 9.3e18 is just above the largest value, about 9.22e18, and NaN
    // gives 0.
    const Case cases[] = {
        {3.99, 3},     {-3.99, -3},  {1.38351e20, most}, {-1e20, least},
        {9.3e18, most}, {std::numeric_limits<double>::infinity(), most},
        {-std::numeric_limits<double>::infinity(), least}, {std::nan(""), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(truncatedInteger(c.real), c.integer) << c.real;
}

TEST(Text, FlagsFollowTheFirstSignificantCharacter)
{
    struct Case { const char* text; bool expected; };
    // Spaces, a sign and leading zeros are passed over, and the next character decides. "007"
    // comes to 7 and "00y" to y, both true; "0.5" comes to the point and is false although its
    // value is not 0.
    const Case cases[] = {
        {"1", true},     {"1.0", true},  {"YES", true},   {"yes", true},  {"true", true},
        {"T", true},     {"007", true},  {" +9", true},   {"-1", true},   {"00y", true},
        {"0", false},    {"0.5", false}, {"", false},     {"(null)", false}, {"NO", false},
        {"false", false}, {"000", false}, {" ", false},   {"-0", false},  {"x1", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(toBool(c.text), c.expected) << '"' << c.text << '"';
}

TEST(Text, NumbersTurnIntoTheirShortestText)
{
    EXPECT_EQ(fromNumber(1), "1");
    EXPECT_EQ(fromNumber(0.5), "0.5");
    EXPECT_EQ(fromNumber(0.1), "0.1");
    EXPECT_EQ(fromNumber(-3), "-3");
    EXPECT_EQ(fromNumber(375.5), "375.5");
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so the integer must not pass
    // through one.
    EXPECT_EQ(fromInteger(-9007199254740993), "-9007199254740993");
    EXPECT_EQ(fromBool(true), "1");
    EXPECT_EQ(fromBool(false), "0");
    // Short is not enough: the text must read back as exactly the same double.
    for (double v : {0.1, 1.0 / 3, 1e-7, 123456.789, 6.02e23})
        EXPECT_EQ(toDouble(fromNumber(v)), v) << fromNumber(v);
}

TEST(Text, Utf16LengthCountsCodeUnits)
{
    struct Case { const char* text; size_t units; };
    const Case cases[] = {
        {"", 0},
        {"E621E1F8-C36C-495A-93FC-0C247A3E6E5F", 36},
        {"桌面视频模型", 6},
        {"a\xF0\x9F\x98\x80z", 4},   // an emoji is a surrogate pair
        {"\xC3\xA9", 1},              // é
        {"\xFF\xFE", 2},              // invalid bytes count one each
        {"\xE6\xA1", 2},              // truncated sequence
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf16Length(c.text), c.units) << c.text;
        // The limit itself counts as reached and one more does not. Invalid text must give the
        // same count in all three functions.
        EXPECT_TRUE(utf16LengthReaches(c.text, c.units)) << c.text;
        EXPECT_FALSE(utf16LengthReaches(c.text, c.units + 1)) << c.text;
        EXPECT_EQ(toUtf16(c.text).size(), c.units) << c.text;
    }
    // U+1F600 less 0x10000 is 0xF600: its upper bits, 0x3D, added to 0xD800 give 0xD83D, and its
    // low ten bits, 0x200, added to 0xDC00 give 0xDE00.
    EXPECT_EQ(toUtf16("a\xF0\x9F\x98\x80"), (std::u16string{u'a', 0xd83d, 0xde00}));
}

TEST(Text, SplitKeepsEmptyPartsAndTrimOnlyTouchesTheEnds)
{
    EXPECT_EQ(split("246,219,148,1.0", ','), (std::vector<std::string>{"246", "219", "148", "1.0"}));
    // Three separators give four parts, the last one empty; by the same rule an empty text gives
    // one empty part, not none.
    EXPECT_EQ(split("a,,b,", ','), (std::vector<std::string>{"a", "", "b", ""}));
    EXPECT_EQ(split("", ','), (std::vector<std::string>{""}));
    EXPECT_EQ(trim(" \r\n #f6db94 \t"), "#f6db94");
    EXPECT_EQ(trim("a b"), "a b");
    EXPECT_EQ(trim(" \n "), "");
}

TEST(Text, FormatsLikePrintf)
{
    EXPECT_EQ(format("%.1lf", 375.0), "375.0");
    EXPECT_EQ(format("%s:%ld", "桌面视频模型", 3L), "桌面视频模型:3");
    EXPECT_EQ(format("%02lX%02lX%02lX", 246UL, 219UL, 148UL), "F6DB94");
    EXPECT_EQ(format("%s", ""), "");
    // Long enough to show that the result is not cut to a small fixed buffer.
    EXPECT_EQ(format("%s", std::string(5000, 'x').c_str()).size(), 5000u);
}

} // namespace
