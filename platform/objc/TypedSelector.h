#pragma once
// Typed selectors: one descriptor per method that binds the selector's text, its C++
// signature and its type-encoding text. The encoding is derived from the signature,
// so a method is described once and registered, replaced and sent through the same
// descriptor:
//
//   namespace sel {
//   inline constinit objc::TypedSelector<void(CGFloat)> setAlpha{"setAlpha:"};
//   }
//   cls->addMethod(sel::setAlpha, [](objc::Object* self, SEL, CGFloat a) { ... });
//   objc::send(view, sel::setAlpha, 0.5);
//
// Compile-time checks: the number of arguments must match the colons of the text, and
// an encoding written out beside the text (as documents state them: "v@:@") must equal
// the derived one. The descriptor is constant-initialised (declare it constinit), so
// it exists before any static constructor runs; its SEL is interned on first use.
//
// Encodings: v void, B bool, c/C char, s/S short, i/I int, q/Q long and long long,
// f float, d double, : SEL, @ objects (pointers, shared and weak pointers, texts and
// other collections, optional values), @? blocks (std::function). A struct type declares its own with
// `consteval const char* objcTypeEncoding(T*)` beside it ("{CGRect}"), found by
// argument-dependent lookup.

#include "platform/objc/Selector.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace objc {

namespace encoding {

template <typename T>
struct IsSmartPointer : std::false_type {};
template <typename T>
struct IsSmartPointer<std::shared_ptr<T>> : std::true_type {};
template <typename T>
struct IsSmartPointer<std::weak_ptr<T>> : std::true_type {};
template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <typename T>
struct IsFunction : std::false_type {};
template <typename T>
struct IsFunction<std::function<T>> : std::true_type {};

template <typename T>
concept Collection = requires(const T& c) {
    c.begin();
    c.end();
};

template <typename T>
concept DeclaresEncoding = requires(T* p) {
    { objcTypeEncoding(p) } -> std::convertible_to<const char*>;
};

template <typename T>
consteval const char* of()
{
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_void_v<U>)
        return "v";
    else if constexpr (std::is_same_v<U, bool>)
        return "B";
    else if constexpr (std::is_same_v<U, SEL>)
        return ":";
    else if constexpr (std::is_same_v<U, char> || std::is_same_v<U, signed char>)
        return "c";
    else if constexpr (std::is_same_v<U, unsigned char>)
        return "C";
    else if constexpr (std::is_same_v<U, short>)
        return "s";
    else if constexpr (std::is_same_v<U, unsigned short>)
        return "S";
    else if constexpr (std::is_same_v<U, int>)
        return "i";
    else if constexpr (std::is_same_v<U, unsigned int>)
        return "I";
    else if constexpr (std::is_same_v<U, long> || std::is_same_v<U, long long>)
        return "q";
    else if constexpr (std::is_same_v<U, unsigned long> || std::is_same_v<U, unsigned long long>)
        return "Q";
    else if constexpr (std::is_same_v<U, float>)
        return "f";
    else if constexpr (std::is_same_v<U, double>)
        return "d";
    else if constexpr (IsFunction<U>::value)
        return "@?";
    else if constexpr (std::is_pointer_v<U> || IsSmartPointer<U>::value || IsOptional<U>::value || Collection<U>)
        return "@";
    else if constexpr (DeclaresEncoding<U>)
        return objcTypeEncoding(static_cast<U*>(nullptr));
    else
        static_assert(DeclaresEncoding<U>, "declare objcTypeEncoding(T*) for this argument type");
}

void typeEncodingTooLong();

// A fixed-capacity text built at compile time.
struct Text {
    std::array<char, 96> chars{};
    std::size_t size = 0;

    consteval void append(const char* s)
    {
        for (; *s; ++s) {
            if (size + 1 >= chars.size())
                typeEncodingTooLong();
            chars[size++] = *s;
        }
    }
    constexpr std::string_view view() const { return {chars.data(), size}; }
};

template <typename R, typename... Args>
consteval Text signature()
{
    Text text;
    text.append(of<R>());
    text.append("@:");
    (text.append(of<Args>()), ...);
    return text;
}

consteval std::size_t countColons(const char* s)
{
    std::size_t n = 0;
    for (; *s; ++s)
        n += *s == ':';
    return n;
}

consteval bool equal(std::string_view a, const char* b)
{
    return a == std::string_view(b);
}

// Not constexpr: reaching one while a descriptor is constant-initialised stops the
// compilation with the function's name in the message.
void selectorColonsDifferFromTheSignaturesArguments();
void typeTextDiffersFromTheSignaturesEncoding();

} // namespace encoding

template <typename Signature>
class TypedSelector;

template <typename R, typename... Args>
class TypedSelector<R(Args...)> {
public:
    using Signature = R(Args...);
    static constexpr encoding::Text kTypes = encoding::signature<R, Args...>();

    consteval explicit TypedSelector(const char* name) : m_name(name)
    {
        static_assert(kTypes.size > 0); // every argument type has an encoding
        if (encoding::countColons(name) != sizeof...(Args))
            encoding::selectorColonsDifferFromTheSignaturesArguments();
    }
    // With the encoding as documents write it; it must equal the derived one.
    consteval TypedSelector(const char* name, const char* types) : TypedSelector(name)
    {
        if (!encoding::equal(kTypes.view(), types))
            encoding::typeTextDiffersFromTheSignaturesEncoding();
    }
    TypedSelector(const TypedSelector&) = delete;
    TypedSelector& operator=(const TypedSelector&) = delete;

    const char* name() const { return m_name; }
    std::string_view types() const { return kTypes.view(); }

    SEL sel() const
    {
        SEL s = m_sel.load(std::memory_order_acquire);
        if (!s) {
            s = sel_registerName(m_name);
            m_sel.store(s, std::memory_order_release);
        }
        return s;
    }

private:
    const char* m_name;
    mutable std::atomic<SEL> m_sel{nullptr};
};

} // namespace objc
