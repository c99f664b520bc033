#pragma once
// Text helpers shared by the whole platform and the system: the lenient conversions
// of text to numbers and flags, the text form of numbers, UTF-16 lengths and
// printf-style formatting. Every reader of a number or flag stored as text goes
// through these, so all of them agree.
//
// Text is UTF-8 throughout.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nv::text {

// The longest leading decimal number after leading white space: optional sign,
// digits, optional fraction, optional exponent. 0 when there is none, so "(null)",
// "abc" and "" all read as 0; "12px" reads as 12, " -1.5e2x" as -150. A number too
// large for the type reads as plus or minus infinity.
double toDouble(std::string_view text);
// The same number parsed in single precision.
float toFloat(std::string_view text);

// The decimal value truncated toward zero and clamped to the type's range.
std::int32_t toInt(std::string_view text);
std::int64_t toInteger(std::string_view text);
// A number truncated toward zero and clamped to the 64-bit range; NaN is 0. Readers
// of numbers stored as reals use it, since converting an out-of-range double to an
// integer is undefined.
std::int64_t truncatedInteger(double value);

// True when, after leading white space, an optional sign and any run of "0", the
// next character is "Y", "y", "T", "t" or a digit 1 to 9. So "1", "1.0", "YES",
// "true" and "007" are true; "0", "0.5", "", "no" and "(null)" are false.
bool toBool(std::string_view text);

// The text form of numbers: 1 -> "1", 0.5 -> "0.5", -3 -> "-3" (the shortest text
// that reads back as the same double), true -> "1", false -> "0".
std::string fromNumber(double value);
std::string fromInteger(std::int64_t value);
std::string fromBool(bool value);

// Length in UTF-16 code units, the unit in which the platform measures text: one
// per character, two for characters outside the Basic Multilingual Plane. A byte
// that is not part of valid UTF-8 counts as one unit.
size_t utf16Length(std::string_view text);
// Whether utf16Length(text) >= units, reading the text only as far as that takes.
bool utf16LengthReaches(std::string_view text, size_t units);
// The text as UTF-16 code units (invalid bytes become U+FFFD).
std::u16string toUtf16(std::string_view text);
// Decodes the UTF-8 sequence at text[at]: returns its code point and moves `at`
// past it, or returns -1 and moves one byte on when the bytes there are not valid
// UTF-8 (a stray or missing continuation byte, an overlong form, a surrogate).
long decodeUtf8(std::string_view text, size_t& at);
// Appends the UTF-8 form of a code point (below U+110000, not a surrogate).
void appendUtf8(std::string& out, char32_t code);

// Splits at every separator; no trimming, empty parts kept: "a,,b" -> {"a", "", "b"},
// "" -> {""}.
std::vector<std::string> split(std::string_view text, char separator);

// Without ASCII white space and line breaks at both ends.
std::string_view trim(std::string_view text);

// ASCII letters, digits and the characters of alsoPlain as they are; every other byte
// as "%XX" in hexadecimal digits of the given case.
enum class HexCase { Upper, Lower };
std::string percentEscaped(std::string_view text, std::string_view alsoPlain, HexCase hexCase = HexCase::Upper);

// printf-style formatting into a string ("%.1lf", "%ld", "%s").
std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));

} // namespace nv::text
