#pragma once
// Property-list values: dictionaries (keys keep their order), arrays, strings,
// integers, reals, booleans, data and dates. Plain C++ values: copying one copies the
// whole tree. Files and the XML and binary forms are in PropertyListSerialization.h
// and PropertyListFile.h.

#include "platform/foundation/Bytes.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace nv::plist {

class Value;

using Array = std::vector<Value>;

struct Data {
    Bytes bytes;
    friend bool operator==(const Data&, const Data&) = default;
};

// A moment, in seconds since 2001-01-01 00:00:00 UTC (the platform's reference date).
struct Date {
    double secondsSinceReferenceDate = 0;
    friend bool operator==(const Date&, const Date&) = default;
};

// Keys in insertion order (the order a file lists them in); setting an existing key
// replaces its value in place.
class Dictionary {
public:
    struct Entry;

    Dictionary();
    Dictionary(std::initializer_list<Entry> entries);
    Dictionary(const Dictionary&);
    Dictionary(Dictionary&&) noexcept;
    Dictionary& operator=(const Dictionary&);
    Dictionary& operator=(Dictionary&&) noexcept;
    ~Dictionary();

    const Value* find(std::string_view key) const;
    Value* find(std::string_view key);
    bool contains(std::string_view key) const { return find(key) != nullptr; }
    void set(std::string_view key, Value value);
    // False when the key was not there.
    bool remove(std::string_view key);

    size_t size() const;
    bool empty() const { return size() == 0; }
    const Entry* begin() const;
    const Entry* end() const;

    friend bool operator==(const Dictionary&, const Dictionary&);

private:
    std::vector<Entry> m_entries;
};

enum class Type { String, Integer, Real, Boolean, Data, Date, Array, Dictionary };

class Value {
public:
    Value(std::string text) : m_storage(std::move(text)) {}
    Value(std::string_view text) : m_storage(std::string(text)) {}
    Value(const char* text) : m_storage(std::string(text)) {}
    template <typename Int>
        requires(std::is_integral_v<Int> && !std::is_same_v<Int, bool>)
    Value(Int integer) : m_storage(static_cast<std::int64_t>(integer))
    {
    }
    Value(double real) : m_storage(real) {}
    Value(bool boolean) : m_storage(boolean) {}
    Value(Data data) : m_storage(std::move(data)) {}
    Value(Date date) : m_storage(date) {}
    Value(Array array) : m_storage(std::move(array)) {}
    Value(Dictionary dictionary) : m_storage(std::move(dictionary)) {}

    Type type() const { return static_cast<Type>(m_storage.index()); }

    // The value when it has that type, otherwise nullptr.
    const std::string* string() const { return std::get_if<std::string>(&m_storage); }
    const std::int64_t* integer() const { return std::get_if<std::int64_t>(&m_storage); }
    const double* real() const { return std::get_if<double>(&m_storage); }
    const bool* boolean() const { return std::get_if<bool>(&m_storage); }
    const Data* data() const { return std::get_if<Data>(&m_storage); }
    const Date* date() const { return std::get_if<Date>(&m_storage); }
    const Array* array() const { return std::get_if<Array>(&m_storage); }
    Array* array() { return std::get_if<Array>(&m_storage); }
    const Dictionary* dictionary() const { return std::get_if<Dictionary>(&m_storage); }
    Dictionary* dictionary() { return std::get_if<Dictionary>(&m_storage); }

    friend bool operator==(const Value&, const Value&) = default;

private:
    // Same order as Type.
    std::variant<std::string, std::int64_t, double, bool, Data, Date, Array, Dictionary> m_storage;
};

struct Dictionary::Entry {
    std::string key;
    Value value;
    friend bool operator==(const Entry&, const Entry&) = default;
};

// The value as "%@" prints it: a string as it is; an integer or real as its decimal
// text (1 -> "1", 0.5 -> "0.5"); a boolean as "1" or "0"; a date as
// "2001-01-01 00:00:00 +0000"; data as "{length = 3, bytes = 0x010203}"; arrays and
// dictionaries in the platform's bracketed, indented form.
std::string description(const Value& value);

} // namespace nv::plist
