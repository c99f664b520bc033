/*
 * Checks how URL texts are parsed, split into parts and turned into device paths and back. Parsing
 * is strict and gives null for a malformed text; a valid URL keeps its text as written, while its
 * path comes out decoded.
 */
#include "platform/foundation/NSURL.h"
#include "platform/objc/Runtime.h"

#include <gtest/gtest.h>

namespace {

TEST(NSURL, StrictParsingRefusesTextsThatAreNotUrls)
{
    // Characters such as spaces, quotes and non-ASCII letters must arrive escaped, a % needs two
    // hex digits after it, and a second # is refused. Square brackets fail in a path, though they
    // may enclose an IPv6 host.
    for (const char* text : {"", "file:///var/mobile/a b.mp4", "http://x/<y>", "file:///a%2", "file:///a%zz",
             "http://x/\"q\"", "a#b#c", "http://x/{}", "file:///视频.mp4", "file:///a\\b", "http://x/a[1]",
             "file:///tab\there"}) {
        EXPECT_EQ(NSURL::URLWithString(text), nullptr) << text;
    }
}

TEST(NSURL, ComponentsOfValidUrls)
{
    struct Case { const char* text; const char* scheme; const char* host; const char* path; const char* query; const char* fragment; };
    const Case cases[] = {
        {"file:///var/mobile/Media/a%20b.mp4", "file", "", "/var/mobile/Media/a b.mp4", "", ""},
        {"FILE://localhost/tmp/x.mp4", "file", "localhost", "/tmp/x.mp4", "", ""},
        {"https://example.invalid:8443/p/q?x=1&y=2#top", "https", "example.invalid", "/p/q", "x=1&y=2", "top"},
        {"http://[::1]:80/v", "http", "::1", "/v", "", ""},
        {"mqqapi://card/show_pslcard?src_type=internal", "mqqapi", "card", "/show_pslcard", "src_type=internal", ""},
        {"relative/path.mp4", "", "", "relative/path.mp4", "", ""},
    };
    for (const auto& c : cases) {
        auto url = NSURL::URLWithString(c.text);
        ASSERT_NE(url, nullptr) << c.text;
        // The text keeps its capitals even where scheme gives "file" for "FILE".
        EXPECT_EQ(url->absoluteString(), c.text);
        EXPECT_EQ(url->scheme(), c.scheme) << c.text;
        EXPECT_EQ(url->host(), c.host) << c.text;
        EXPECT_EQ(url->path(), c.path) << c.text;
        EXPECT_EQ(url->query(), c.query) << c.text;
        EXPECT_EQ(url->fragment(), c.fragment) << c.text;
    }
}

TEST(NSURL, FileUrlsDecodeToPathsAndOtherUrlsDoNot)
{
    // Decoding happens once: %25 becomes a plain % and is not read as the start of another escape.
    EXPECT_EQ(*NSURL::URLWithString("file:///var/mobile/Media/nivora/video/my%20clip%25.mp4")->fileSystemPath(),
        "/var/mobile/Media/nivora/video/my clip%.mp4");
    EXPECT_EQ(*NSURL::URLWithString("file://localhost/a.mp4")->fileSystemPath(), "/a.mp4");
    // These all parse, yet none names a local file: a wrong scheme, a foreign host, a relative
    // path and an escaped zero byte, which no path can hold.
    for (const char* text : {"http://x/a.mp4", "file://otherhost/a.mp4", "file:relative.mp4", "file:///a%00b.mp4"})
        EXPECT_FALSE(NSURL::URLWithString(text)->fileSystemPath()) << text;
}

TEST(NSURL, FileUrlWithPathRoundTripsAnyPath)
{
    // Left unescaped, # or ? would end the path early and % would start an escape, so these paths
    // show that escaping and decoding match.
    for (const char* path : {"/var/mobile/Media/a b.mp4", "/tmp/100%/视频#1?.mp4", "/x;y/z"}) {
        auto url = NSURL::fileURLWithPath(path);
        ASSERT_NE(url, nullptr) << path;
        EXPECT_TRUE(url->isFileURL());
        EXPECT_EQ(url->absoluteString().rfind("file:///", 0), 0u) << url->absoluteString();
        EXPECT_EQ(*url->fileSystemPath(), path);
    }
}

} // namespace

namespace {

TEST(NSURL, DescribesItselfAsItsText)
{
    auto url = NSURL::URLWithString("file:///var/mobile/Media/a%20b.mp4");
    // The description keeps the %20, unlike the decoded path.
    EXPECT_EQ(objc::description(url), "file:///var/mobile/Media/a%20b.mp4");
    EXPECT_EQ(url->isa(), objc_getClass("NSURL"));
}

} // namespace
