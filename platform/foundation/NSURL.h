#pragma once
// URLs parsed by the platform's strict rules: a text with a character that a URL
// cannot hold (a space, a quote, angle brackets, a bad percent escape, anything
// outside ASCII) gives no URL at all rather than a guessed one.

#include "platform/foundation/Result.h"
#include "platform/objc/NSObject.h"

#include <memory>
#include <string>
#include <string_view>

// A URL is a runtime object whose description is its text, so "%@" of a URL gives
// the URL itself.
class NSURL : public NSObject {
    NV_OBJC_CLASS(NSURL, NSObject)
public:
    static void registerMethods(objc::Class* cls);

    // nullptr when the text is not a valid URL; the empty text is not one either.
    static std::shared_ptr<NSURL> URLWithString(std::string_view text);
    // A "file://" URL for an absolute path, with the characters a URL cannot hold
    // percent-encoded.
    static std::shared_ptr<NSURL> fileURLWithPath(std::string_view path);

    // The text the URL was made from.
    const std::string& absoluteString() const { return m_text; }
    // Lower-cased scheme, empty for a relative URL.
    const std::string& scheme() const { return m_scheme; }
    // Host as written (percent escapes decoded), empty when there is none.
    const std::string& host() const { return m_host; }
    // Path with percent escapes decoded.
    const std::string& path() const { return m_path; }
    const std::string& query() const { return m_query; }
    const std::string& fragment() const { return m_fragment; }

    bool isFileURL() const { return m_scheme == "file"; }

    // The absolute file-system path a "file:" URL names: the decoded path, for a URL
    // without a host or with host "localhost". Any other URL is an error.
    nv::Result<std::string> fileSystemPath() const;

    NSURL() = default; // through the factories above

private:

    std::string m_text;
    std::string m_scheme;
    std::string m_host;
    std::string m_path;
    std::string m_query;
    std::string m_fragment;
    bool m_pathHasEncodedNul = false;
};
