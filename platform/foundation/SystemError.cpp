/*
 * Builds an Error from an errno value or a std::error_code: both overloads take the kind from the
 * same errno table and join the caller's text to the system's description.
 */
#include "platform/foundation/SystemError.h"

#include <cerrno>
#include <cstring>

namespace nv {

ErrorKind errorKindOfErrno(int code)
{
    switch (code) {
    case ENOENT:
    case ENOTDIR:
    case ESRCH:
    case ECONNREFUSED:
        return ErrorKind::NotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EEXIST:
        return ErrorKind::Refused;
    default:
        return ErrorKind::IO;
    }
}

Error systemError(int code, std::string_view what)
{
    std::string message(what);
    message.append(": ").append(std::strerror(code));
    return Error(errorKindOfErrno(code), std::move(message));
}

Error systemError(const std::error_code& code, std::string_view what)
{
    std::string message(what);
    message.append(": ").append(code.message());
    // Only codes of these two categories are looked up as errno values; a number from another
    // category could match a table entry by coincidence.
    const bool fromErrno = code.category() == std::generic_category() || code.category() == std::system_category();
    return Error(fromErrno ? errorKindOfErrno(code.value()) : ErrorKind::IO, std::move(message));
}

} // namespace nv
