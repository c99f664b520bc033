#pragma once
// Value-or-error result for platform operations that can fail. The platform never
// lets an exception cross a module boundary: a fallible call returns Result<T> and
// the caller decides what the failure means (the system turns most of them into
// silent, documented behaviour). An error says why in two ways: its kind, for code
// that acts on it, and its message, for people.

#include <cassert>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace nv {

enum class ErrorKind {
    Other,     // made where no kind was named
    NotFound,  // the file, folder, process or bus is not there
    Malformed, // what was read is not in the form it should have
    IO,        // reading, writing or talking failed on the way
    Refused,   // the request was turned down: no permission, not allowed now, out of range
};

struct Error {
    ErrorKind kind = ErrorKind::Other;
    std::string message;

    Error() = default;
    explicit Error(std::string message) : message(std::move(message)) {}
    Error(ErrorKind kind, std::string message) : kind(kind), message(std::move(message)) {}

    // The same error with `context` ahead of its message: "<context>: <message>".
    Error within(std::string_view context) const
    {
        std::string text(context);
        text.append(": ").append(message);
        return Error(kind, std::move(text));
    }
};

template <typename T>
class [[nodiscard]] Result {
public:
    Result(T value) : m_state(std::move(value)) {}
    Result(Error error) : m_state(std::move(error)) {}

    bool ok() const { return std::holds_alternative<T>(m_state); }
    explicit operator bool() const { return ok(); }

    T& value() & { assert(ok()); return std::get<T>(m_state); }
    const T& value() const& { assert(ok()); return std::get<T>(m_state); }
    T&& value() && { assert(ok()); return std::get<T>(std::move(m_state)); }
    T valueOr(T fallback) const& { return ok() ? std::get<T>(m_state) : std::move(fallback); }

    const Error& error() const { assert(!ok()); return std::get<Error>(m_state); }

    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }

private:
    std::variant<T, Error> m_state;
};

// Result of an operation that yields nothing but can fail.
template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error error) : m_error(std::move(error)), m_failed(true) {}

    bool ok() const { return !m_failed; }
    explicit operator bool() const { return ok(); }
    void value() const { assert(ok()); }
    const Error& error() const { assert(m_failed); return m_error; }

private:
    Error m_error;
    bool m_failed = false;
};

} // namespace nv

// Inside a function that returns a Result: the value held by the Result `expression`
// yields, or, when it holds an error, an immediate return of that error.
//     Bytes bytes = NV_TRY(files::read(path));
//     NV_TRY(files::createFolders(folder));
// A statement expression (a GCC extension, marked so that -Wpedantic accepts it).
#define NV_TRY(expression)                                          \
    __extension__({                                                 \
        auto&& nvTried = (expression);                              \
        if (!nvTried.ok())                                          \
            return nvTried.error();                                 \
        std::forward<decltype(nvTried)>(nvTried).value();           \
    })
