/*
 * Checks that property lists survive being written as XML and read back, that damaged or deeply
 * nested input is refused with an error, and how values compare and print. Most XML input goes
 * through parseEveryWay, which parses the bytes whole, streams them through readXml in several
 * piece sizes and expects the same outcome; the caller then judges the result of the whole parse.
 * Well-formed binary input is built by chainOfArrays and parsed only whole. Tables of cases drive
 * most tests, so a new case is usually one more row. The tests share no state.
 */
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/PropertyListSerialization.h"
#include "platform/foundation/PropertyListXmlReader.h"

#include "tests/platform/foundation/SamplePropertyList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

using namespace nv::plist;

// Gives a view, not a copy, so the text must outlive the span. A temporary string passed in a call
// lasts until that full expression ends.
std::span<const std::uint8_t> bytesOf(std::string_view text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}


// What a parse gave, to compare two: the value as XML, or the error.
std::string outcome(const nv::Result<Value>& parsed)
{
    // Only the message enters the text, so two errors that differ in kind alone compare as equal
    // here.
    return parsed ? toXml(*parsed) : "error: " + parsed.error().message;
}

// Parses XML bytes whole, and also as they come from a file, a few bytes at a time
// (every place in the text then falls at the end of a piece for one size or
// another): each way must give the same value or the same error.
nv::Result<Value> parseEveryWay(std::span<const std::uint8_t> bytes)
{
    auto whole = parse(bytes);
    if (bytes.empty() || isBinary(bytes))
        return whole; // read whole from a file too
    const std::string_view xml(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // Size 1 puts a break after every byte, inside tags, references and multi-byte characters
    // alike; the larger sizes move the breaks around.
    for (const size_t piece : {1, 2, 3, 7, 64}) {
        size_t at = 0;
        const TextSource rest = [&](char* into, size_t room) -> nv::Result<size_t> {
            // The smallest of three limits: the piece size, the reader's room and what is left.
            // Once `at` reaches the end this is 0, which is how the source says that the text is
            // over.
            const size_t given = std::min({piece, room, xml.size() - at});
            std::memcpy(into, xml.data() + at, given);
            at += given;
            return given;
        };
        // The first argument is empty, so the whole text has to come through the source. The check
        // is an EXPECT because a gtest ASSERT returns without a value and would not compile in a
        // function that returns one.
        EXPECT_EQ(outcome(readXml({}, rest)), outcome(whole)) << "pieces of " << piece;
    }
    return whole;
}

// A source that fails on its way gives its error, not a malformed text.
TEST(PropertyList, AStreamedTextThatCannotBeReadOnIsThatError)
{
    const std::string xml = toXml(samplePropertyList());
    size_t calls = 0;
    const TextSource failing = [&](char* into, size_t room) -> nv::Result<size_t> {
        // The count goes up before the test, so calls 1 and 2 deliver text and call 3 fails.
        if (++calls > 2)
            return nv::Error{nv::ErrorKind::IO, "the disk went away"};
        const size_t given = std::min<size_t>(room, 10);
        // `calls` is already 1 at the first copy, so the source gives bytes 10 to 19 and then 20
        // to 29, following the ten bytes handed to readXml directly as the start of the text.
        std::memcpy(into, xml.data() + 10 * calls, given);
        return given;
    };
    auto parsed = readXml(std::string_view(xml).substr(0, 10), failing);
    ASSERT_FALSE(parsed);
    EXPECT_EQ(parsed.error().kind, nv::ErrorKind::IO);
    EXPECT_EQ(parsed.error().message, "the disk went away");
}

TEST(PropertyList, XmlRoundTripKeepsTypesValuesAndKeyOrder)
{
    const Value original = samplePropertyList();
    const std::string xml = toXml(original);
    auto parsed = parseEveryWay(bytesOf(xml));
    ASSERT_TRUE(parsed) << parsed.error().message;
    EXPECT_EQ(*parsed, original);

    // The order is checked on the parsed value itself: sorted keys would put "big" first and
    // "zeta" last.
    std::vector<std::string> keys;
    for (const auto& entry : *parsed->dictionary())
        keys.push_back(entry.key);
    EXPECT_EQ(keys.front(), "zeta");
    EXPECT_EQ(keys.back(), "nothing");
}

TEST(PropertyList, DictionariesReplaceInPlaceAndKeepInsertionOrder)
{
    Dictionary d{{"b", "1"}, {"a", "2"}};
    d.set("c", "3");
    // Replacing keeps the entry's place: b, a, c stays in that order with a new value for b, and
    // removing a then leaves b, c.
    d.set("b", "changed");
    EXPECT_TRUE(d.remove("a"));
    EXPECT_FALSE(d.remove("a"));
    std::vector<std::string> keys;
    for (const auto& entry : d)
        keys.push_back(entry.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(*d.find("b")->string(), "changed");
    EXPECT_EQ(d.find("a"), nullptr);
    // The same two pairs in the other order are unequal, so the round trip comparison of whole
    // values covers key order too.
    EXPECT_NE(d, (Dictionary{{"c", "3"}, {"b", "changed"}})) << "order matters for equality";
}

// A binary property list whose objects are arrays each holding the next: `depth`
// levels, optionally closing the chain into a cycle.
std::vector<std::uint8_t> chainOfArrays(std::uint32_t depth, bool cycle)
{
    std::vector<std::uint8_t> bytes = {'b', 'p', 'l', 'i', 's', 't', '0', '0'};
    std::vector<std::uint32_t> offsets;
    // Binary property lists store numbers with the high byte first, hence the shift from 24 down
    // to 0.
    auto put32 = [&](std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(static_cast<std::uint8_t>(v >> shift));
    };
    for (std::uint32_t i = 0; i < depth; ++i) {
        // Object i starts at byte 8 + 5 * i: the 8-byte header, then one marker and a 4-byte
        // reference for each earlier array.
        offsets.push_back(static_cast<std::uint32_t>(bytes.size()));
        bytes.push_back(0xA1);
        // Each array refers to the object after it. With depth 5 the last array, object 4, refers
        // to object 5, the empty array, or back to object 0 when a cycle is asked for.
        put32(cycle && i + 1 == depth ? 0 : i + 1);
    }
    // The empty array ends an open chain. In a cycle it is still written and counted, but nothing
    // refers to it.
    offsets.push_back(static_cast<std::uint32_t>(bytes.size()));
    bytes.push_back(0xA0);
    const auto table = static_cast<std::uint32_t>(bytes.size());
    for (auto offset : offsets)
        put32(offset);
    // Start of the 32-byte trailer. The two fours are the widths of a table offset and of an
    // object reference, and must match what put32 writes.
    bytes.insert(bytes.end(), {0, 0, 0, 0, 0, 0, 4, 4});
    auto put64 = [&](std::uint64_t v) {
        for (int shift = 56; shift >= 0; shift -= 8)
            bytes.push_back(static_cast<std::uint8_t>(v >> shift));
    };
    // The trailer ends with the number of objects (depth + 1), the index of the top object and the
    // position of the offset table, each in 8 bytes.
    put64(offsets.size());
    put64(0);
    put64(table);
    return bytes;
}

// The tags are balanced, so a refusal of this text can only come from its depth.
std::string nestedXml(int depth)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">";
    for (int i = 0; i < depth; ++i)
        xml += "<array>";
    for (int i = 0; i < depth; ++i)
        xml += "</array>";
    return xml + "</plist>";
}

TEST(PropertyList, DamagedOrHostileInputIsAnErrorNotACrash)
{
    const std::string xml = toXml(samplePropertyList());
    struct Case { const char* what; std::vector<std::uint8_t> bytes; };
    auto bytes = [](std::string_view text) { return std::vector<std::uint8_t>(text.begin(), text.end()); };
    // The deep and the cyclic rows are well formed byte by byte; they are there for a reader that
    // recurses, which would run out of stack instead of returning an error.
    const Case cases[] = {
        {"empty", {}},
        {"plain text", bytes("hello")},
        {"XML cut in half", bytes(xml.substr(0, xml.size() / 2))},
        {"unclosed tags", bytes("<plist><dict><key>a</key><string>b</string>")},
        {"binary magic only", bytes("bplist00")},
        {"binary with a broken trailer", bytes(std::string("bplist00") + std::string(40, '\xff'))},
        {"binary chain closed into a cycle", chainOfArrays(5, true)},
        {"binary nested 100000 deep", chainOfArrays(100000, false)},
        {"XML nested 100000 deep", bytes(nestedXml(100000))},
    };
    for (const auto& c : cases) {
        auto parsed = parseEveryWay(c.bytes);
        // Stops at the first input that parses, since the next line needs an error to look at.
        ASSERT_FALSE(parsed) << c.what;
        EXPECT_EQ(parsed.error().kind, nv::ErrorKind::Malformed) << c.what;
    }

    // Reasonable nesting still reads, in both forms.
    EXPECT_TRUE(parse(chainOfArrays(100, false)));
    // Together with the 100000-deep rows this leaves the depth limit open between the two figures,
    // so it can be changed without touching the tests.
    EXPECT_TRUE(parseEveryWay(bytesOf(nestedXml(100))));
}

// A carriage return reads back from its character reference, written in any of the
// forms XML allows, and a reference inside a CDATA section stays the text it is.
// Long texts are written and read a run of plain characters at a time: a character
// that needs care is escaped and read back wherever it stands in a run, and so is a
// run of them.
TEST(PropertyList, TextIsEscapedAndReadBackWhereverItsSpecialCharactersStand)
{
    struct Case { std::string character; std::string written; std::string readBack; };
    // Not every row is lossless: NUL, 0x1F and the invalid byte 0xFF are written as the
    // replacement character and stay so when read. NUL is built with a count because a literal
    // "\0" would convert to an empty string.
    const Case cases[] = {
        {"&", "&amp;", "&"},       {"<", "&lt;", "<"},           {">", "&gt;", ">"},
        {"\r", "&#13;", "\r"},    {"\n", "\n", "\n"},          {"\t", "\t", "\t"},
        {std::string(1, '\0'), "\uFFFD", "\uFFFD"}, {"\x1f", "\uFFFD", "\uFFFD"}, {"\x7f", "\x7f", "\x7f"},
        {"\xFF", "\uFFFD", "\uFFFD"}, {"\u00e9", "\u00e9", "\u00e9"}, {"\u4e2d\u6587", "\u4e2d\u6587", "\u4e2d\u6587"},
    };
    const std::string run(40, 'a');
    for (const auto& c : cases) {
        for (size_t at = 0; at <= 17; ++at) {
            for (int copies : {1, 9}) {
                std::string text = run, written = run, readBack = run;
                for (int i = 0; i < copies; ++i) {
                    // Each copy goes right behind the one before, and the step differs with the
                    // length of each form. For "&" at 3, the third copy lands at 5 in the text but
                    // at 13 in the XML, as "&amp;" takes five bytes.
                    text.insert(at + i * c.character.size(), c.character);
                    written.insert(at + i * c.written.size(), c.written);
                    readBack.insert(at + i * c.readBack.size(), c.readBack);
                }
                const std::string xml = toXml(Value(text));
                EXPECT_NE(xml.find("<string>" + written + "</string>"), std::string::npos)
                    << "character " << int(static_cast<unsigned char>(c.character[0])) << " at " << at;
                auto parsed = parseEveryWay(bytesOf(xml));
                ASSERT_TRUE(parsed) << parsed.error().message;
                // Compared with readBack and not with the original text, which differs for the
                // replaced characters.
                EXPECT_EQ(*parsed, Value(readBack)) << "character " << int(static_cast<unsigned char>(c.character[0])) << " at " << at;
            }
        }
    }
}

// A bare carriage return would be read as a newline, as XML normalises line ends, so the reference
// is the only form that brings one back. In CDATA a reference is not expanded: the fourth row
// gives a return, x, a return and then the five characters of "&#13;".
TEST(PropertyList, CarriageReturnReferencesReadAsCarriageReturnsExceptInCdata)
{
    struct Case { const char* xml; const char* text; };
    const Case cases[] = {
        {"<string>a&#13;b&#13;</string>", "a\rb\r"},
        {"<string>&#xD;&#13;&#x0d;</string>", "\r\r\r"},
        {"<string>a<![CDATA[&#13;]]>b&#13;</string>", "a&#13;b\r"},
        {"<string>&#13;<![CDATA[x]]>&#13;<![CDATA[&#13;]]></string>", "\rx\r&#13;"},
        {"<string><![CDATA[&#13;]]><![CDATA[&#13;]]>&#13;</string>", "&#13;&#13;\r"},
    };
    for (const auto& c : cases) {
        auto parsed = parseEveryWay(bytesOf(std::string("<plist>") + c.xml + "</plist>"));
        ASSERT_TRUE(parsed) << c.xml << ": " << parsed.error().message;
        EXPECT_EQ(parsed->string() ? *parsed->string() : "(not text)", c.text) << c.xml;
    }
}

// The XML forms other writers use read as XML readers read them; what an XML reader
// would refuse is an error.
TEST(PropertyList, XmlReadsAsXmlReadersReadIt)
{
    struct Read { const char* xml; Value value; };
    // Some rows fix a choice. 18446744073709551615 is 2^64 - 1 and reads as the signed value with
    // the same bits, -1. Dates count seconds from the start of 2001 UTC, so one minute earlier is
    // -60. A repeated key keeps one entry with the last value, and a root without the plist
    // element is accepted.
    const Read reads[] = {
        {"<plist><string>a\r\nb\rc\n</string></plist>", "a\nb\nc\n"},
        {"<plist><string>&lt;&gt;&amp;&quot;&apos;&#x1F600;&#20320;</string></plist>", "<>&\"'\U0001F600\u4f60"},
        {"<plist><string/></plist>", ""},
        {"<?xml version=\"1.0\"?>\n<!-- note -->\n<plist version=\"1.0\">\n<integer> -42 </integer>\n</plist>\n", -42},
        {"<plist><integer>0x1F</integer></plist>", 31},
        {"<plist><integer>18446744073709551615</integer></plist>", -1},
        {"<plist><real>+infinity</real></plist>", HUGE_VAL},
        {"<plist><real>2.5e3</real></plist>", 2500.0},
        {"<plist><true></true></plist>", true},
        {"<plist><date>2000-12-31T23:59:00Z</date></plist>", Date{-60}},
        {"<plist><data> AAEC\n/w== </data></plist>", Data{{0, 1, 2, 255}}},
        {"<array><!-- a --><false/><dict/><array/></array>", Array{false, Dictionary(), Array()}},
        {"<plist><dict><key>k</key><!-- c --><string>v</string><key>k</key><integer>2</integer></dict></plist>",
         Dictionary{{"k", 2}}},
    };
    for (const auto& r : reads) {
        auto parsed = parseEveryWay(bytesOf(r.xml));
        ASSERT_TRUE(parsed) << r.xml << ": " << parsed.error().message;
        EXPECT_EQ(*parsed, r.value) << r.xml;
    }

    // Each row is refused for one reason, such as an undeclared entity, a key without a value, a
    // value without a key, month 13 or a second root. The integer is one below the smallest 64-bit
    // value.
    const char* refused[] = {
        "<plist><string>&nbsp;</string></plist>",
        "<plist><string>&#0;</string></plist>",
        "<plist><string>a<b/></string></plist>",
        "<plist><array>text<true/></array></plist>",
        "<plist><dict><key>a</key></dict></plist>",
        "<plist><dict><string>v</string></dict></plist>",
        "<plist><integer>12a</integer></plist>",
        "<plist><integer>-9223372036854775809</integer></plist>",
        "<plist><date>2001-13-01T00:00:00Z</date></plist>",
        "<plist><number>1</number></plist>",
        "<plist><true/></plist><true/>",
        "<plist><string>a</plist>",
    };
    for (const char* xml : refused) {
        auto parsed = parseEveryWay(bytesOf(xml));
        ASSERT_FALSE(parsed) << xml;
        EXPECT_EQ(parsed.error().kind, nv::ErrorKind::Malformed) << xml;
    }
}

// `times` must not be negative: it is converted to an unsigned size for the reservation and would
// become huge.
std::string repeated(std::string_view text, int times)
{
    std::string out;
    out.reserve(text.size() * times);
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

// Markup that readers skip (comments, CDATA sections, processing instructions, the
// document type) must not change the nesting the guard sees: closing tags hidden in
// it would let a crafted file through to a reader that then runs out of stack, and
// opening tags hidden in it would turn a shallow file away.
TEST(PropertyList, MarkupThatReadersSkipDoesNotChangeTheNesting)
{
    constexpr int kDeep = 200000;
    // As many closers as there are real openers: a guard that counted the hidden ones would start
    // at about -200000 and see a depth near 0 at the deepest point.
    const std::string closers = repeated("</array>", kDeep);
    const std::string deepArrays = repeated("<array>", kDeep) + repeated("</array>", kDeep);
    struct Case { const char* what; std::string xml; };
    // In the attribute row, a scan that ignored quotes would take each "/>" for a self-closed tag
    // and count no depth. The NUL row passes explicit lengths, 8 and 9, because the literals would
    // otherwise end at the NUL.
    const Case hostile[] = {
        {"comment", "<plist><!--" + closers + "-->" + deepArrays + "</plist>"},
        {"CDATA section", "<plist><array><string><![CDATA[" + closers + "]]></string>" + deepArrays + "</array></plist>"},
        {"processing instruction", "<plist><?note " + closers + "?>" + deepArrays + "</plist>"},
        {"document type", "<!DOCTYPE plist [" + closers + "]><plist>" + deepArrays + "</plist>"},
        {"attribute holding \"/>\"", "<plist>" + repeated("<array a=\"/>\">", kDeep) + repeated("</array>", kDeep) + "</plist>"},
        {"tag names cut by a NUL",
         "<plist>" + repeated(std::string("<array\0>", 8), kDeep) + repeated(std::string("</array\0>", 9), kDeep) + "</plist>"},
    };
    // Only the refusal is checked here, not the kind of error.
    for (const auto& c : hostile)
        EXPECT_FALSE(parseEveryWay(bytesOf(c.xml))) << c.what;

    const std::string openers = repeated("<array>", 1000);
    // The real nesting is one array holding a string. In the document type row the quoted "]>"
    // must not end the declaration, and in the attribute row the quoted ">" must not end the tag.
    const Case shallow[] = {
        {"comment", "<plist><!--" + openers + "--><array><string>a</string></array></plist>"},
        {"CDATA section", "<plist><array><string><![CDATA[" + openers + "]]></string></array></plist>"},
        {"processing instruction", "<plist><?note " + openers + "?><array><string>a</string></array></plist>"},
        {"document type", "<!DOCTYPE plist [\"]>\"" + openers + "]><plist><array><string>a</string></array></plist>"},
        {"attribute holding tags", "<plist><array a=\">" + openers + "\"><string>a</string></array></plist>"},
    };
    for (const auto& c : shallow) {
        auto parsed = parseEveryWay(bytesOf(c.xml));
        ASSERT_TRUE(parsed) << c.what << ": " << parsed.error().message;
        // The hidden openers must not turn into values either: the root is the one real array.
        EXPECT_EQ(parsed->type(), Type::Array) << c.what;
    }
}

TEST(PropertyList, DescriptionPrintsValuesAsTheirText)
{
    struct Case { Value value; const char* text; };
    // The text does not tell types apart: 1 and true both print as "1", and -3.0 loses its
    // fraction. A string with a space is quoted, a plain one is not, and an empty array still
    // takes two lines.
    const Case cases[] = {
        {"as is", "as is"},
        {1, "1"},
        {0.5, "0.5"},
        {-3.0, "-3"},
        {true, "1"},
        {false, "0"},
        {Date{0}, "2001-01-01 00:00:00 +0000"},
        {Data{{1, 2, 0xab}}, "{length = 3, bytes = 0x0102ab}"},
        {Array{"a", "b c"}, "(\n    a,\n    \"b c\"\n)"},
        {Dictionary{{"k", "v"}, {"n", Array{}}}, "{\n    k = v;\n    n = (\n    );\n}"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(description(c.value), c.text);
}

} // namespace
