/*
 * Splits URL text into scheme, host, path, query and fragment, and builds file URLs from paths.
 * Parsing takes off the scheme, then the fragment and the query, and divides what is left into
 * authority and path. The whole text is checked for allowed characters before the path is decoded,
 * and a text that fails gives nullptr. fileURLWithPath() escapes a path and sends it through the
 * same parser; fileSystemPath() gives the decoded path back after its own checks.
 */
#include "platform/foundation/NSURL.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace {

bool isUnreserved(unsigned char c)
{
    return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

bool isSubDelimiter(char c)
{
    return std::string_view("!$&'()*+,;=").find(c) != std::string_view::npos;
}

// Characters a URL may hold anywhere, apart from '%' escapes, '#' and the brackets.
bool isUrlCharacter(unsigned char c)
{
    return isUnreserved(c) || isSubDelimiter(static_cast<char>(c)) || c == ':' || c == '/' || c == '?' || c == '@';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// "%2F" becomes 2 * 16 + 15 = 47, "/". An incomplete or invalid escape such as "%2" is copied as
// it stands.
std::string percentDecode(std::string_view text, bool* sawNul = nullptr)
{
    std::string decoded;
    decoded.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            const char c = static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            if (c == '\0' && sawNul)
                *sawNul = true;
            decoded += c;
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

// Checks every character and escape; brackets are allowed only inside the authority.
bool hasOnlyUrlCharacters(std::string_view text, size_t authorityBegin, size_t authorityEnd)
{
    bool inFragment = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '%') {
            if (i + 2 >= text.size() || hexValue(text[i + 1]) < 0 || hexValue(text[i + 2]) < 0)
                return false;
            i += 2;
        } else if (c == '#') {
            if (inFragment)
                return false;
            inFragment = true;
        } else if (c == '[' || c == ']') {
            if (i < authorityBegin || i >= authorityEnd)
                return false;
        } else if (!isUrlCharacter(c)) {
            return false;
        }
    }
    return true;
}

// A colon alone does not make a scheme: in "a/b:c" the part before it holds a slash, so the text
// is taken as having none. The result is in lower case, so "HTTP:" gives "http".
std::optional<std::string> schemeOf(std::string_view text)
{
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0)
        return std::nullopt;
    const std::string_view candidate = text.substr(0, colon);
    if (!std::isalpha(static_cast<unsigned char>(candidate[0])))
        return std::nullopt;
    for (char c : candidate)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
            return std::nullopt;
    std::string scheme(candidate);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    return scheme;
}

} // namespace

void NSURL::registerMethods(objc::Class* cls)
{
    cls->addMethod(sel::description, [](objc::Object* self, SEL) {
        return static_cast<NSURL*>(self)->absoluteString();
    });
}

std::shared_ptr<NSURL> NSURL::URLWithString(std::string_view text)
{
    if (text.empty())
        return nullptr;
    auto url = objc::make<NSURL>();
    url->m_text = std::string(text);

    std::string_view rest = text;
    if (auto scheme = schemeOf(text)) {
        url->m_scheme = *scheme;
        rest.remove_prefix(scheme->size() + 1);
    }
    const size_t fragmentAt = rest.find('#');
    // The fragment is cut off before the query is looked for, since a '?' after '#' belongs to the
    // fragment: "a#b?c" has no query.
    std::string_view beforeFragment = rest.substr(0, fragmentAt);
    const size_t queryAt = beforeFragment.find('?');
    std::string_view hierarchy = beforeFragment.substr(0, queryAt);

    const size_t offset = text.size() - rest.size();
    size_t authorityBegin = 0;
    size_t authorityEnd = 0;
    if (hierarchy.substr(0, 2) == "//") {
        const size_t pathAt = hierarchy.find('/', 2);
        const std::string_view authority = hierarchy.substr(2, pathAt == std::string_view::npos ? std::string_view::npos : pathAt - 2);
        authorityBegin = offset + 2;
        authorityEnd = authorityBegin + authority.size();
        // Everything up to the last '@' is left out of the host, and so is a port: "user@host:80"
        // leaves "host".
        const size_t userEnd = authority.rfind('@');
        std::string_view hostPort = userEnd == std::string_view::npos ? authority : authority.substr(userEnd + 1);
        // A bracketed address holds colons itself, so it ends at ']' and not at the first colon:
        // "[::1]:80" gives "::1".
        if (!hostPort.empty() && hostPort.front() == '[') {
            const size_t close = hostPort.find(']');
            if (close == std::string_view::npos)
                return nullptr;
            url->m_host = std::string(hostPort.substr(1, close - 1));
        } else {
            url->m_host = percentDecode(hostPort.substr(0, hostPort.find(':')));
        }
        hierarchy = pathAt == std::string_view::npos ? std::string_view() : hierarchy.substr(pathAt);
    }
    if (!hasOnlyUrlCharacters(text, authorityBegin, authorityEnd))
        return nullptr;

    // Decoded only after the split, so an escaped "%3F" stays in the path and starts no query.
    // Query and fragment are kept as written.
    url->m_path = percentDecode(hierarchy, &url->m_pathHasEncodedNul);
    if (queryAt != std::string_view::npos)
        url->m_query = std::string(beforeFragment.substr(queryAt + 1));
    if (fragmentAt != std::string_view::npos)
        url->m_fragment = std::string(rest.substr(fragmentAt + 1));
    return url;
}

std::shared_ptr<NSURL> NSURL::fileURLWithPath(std::string_view path)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text = "file://";
    if (path.empty() || path.front() != '/')
        text += '/';
    for (unsigned char c : path) {
        if (isUnreserved(c) || c == '/' || c == ':' || c == '@' || (isSubDelimiter(static_cast<char>(c)) && c != ';')) {
            text += static_cast<char>(c);
        } else {
            text += '%';
            text += kHex[c >> 4];
            text += kHex[c & 0xF];
        }
    }
    return URLWithString(text);
}

nv::Result<std::string> NSURL::fileSystemPath() const
{
    if (!isFileURL())
        return nv::Error{nv::ErrorKind::Refused, "not a file URL: " + m_text};
    if (!m_host.empty() && m_host != "localhost")
        return nv::Error{nv::ErrorKind::Refused, "a file URL on another host cannot be opened: " + m_text};
    if (m_path.empty() || m_path.front() != '/')
        return nv::Error{nv::ErrorKind::Malformed, "a file URL needs an absolute path: " + m_text};
    // A NUL would end the path early in a system call that takes a C string, so a different file
    // could be opened.
    if (m_pathHasEncodedNul)
        return nv::Error{nv::ErrorKind::Malformed, "a file URL path holds an encoded NUL: " + m_text};
    return m_path;
}
