#pragma once
// Errors of failed system calls, with their kind read from the errno value: a
// missing file, folder, process or listener is NotFound, a denied request Refused,
// anything else IO.

#include "platform/foundation/Result.h"

#include <string_view>
#include <system_error>

namespace nv {

ErrorKind errorKindOfErrno(int code);

// "<what>: <the system's text for the code>".
Error systemError(int code, std::string_view what);
Error systemError(const std::error_code& code, std::string_view what);

} // namespace nv
