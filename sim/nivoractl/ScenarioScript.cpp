/*
 * Turns scenario text into steps and the words of an expect-pixel step into numbers. readScenario
 * counts lines from 1, splits each with scenarioWords and keeps those that are neither blank nor
 * comment; pixelExpectation works later on a step's words. Errors begin with the step's place,
 * "name:line".
 */
#include "sim/nivoractl/ScenarioScript.h"

#include "sim/nivoractl/CommandGroup.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace nivoractl {
namespace {

// Also reads the tolerance, which has the same range. A number too large for long comes back as
// the largest long and fails the range test.
int channel(const std::string& text, const std::string& where)
{
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end || value < 0 || value > 255)
        throw CommandError(where + ": " + text + " is not a colour channel (0 to 255)");
    return static_cast<int>(value);
}

// A pixel's coordinate: a whole or fractional number of pixels, cut to the pixel
// that holds it; screenshots are far smaller than the largest such number.
int coordinate(const std::string& text, const std::string& where)
{
    constexpr double kLargest = 1 << 20;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // The bounds keep the cast to int defined, and the negated form refuses "nan" too.
    if (text.empty() || *end || !(value > -kLargest && value < kLargest))
        throw CommandError(where + ": " + text + " is not a pixel coordinate");
    // Floor, not a plain cast: -0.5 becomes -1, outside the screen, where a cast would give 0, its
    // first column.
    return static_cast<int>(std::floor(value));
}

} // namespace

// A quote opens a quoted word only at the word's start: a"b c" splits into a"b and c". An empty
// pair of quotes gives an empty word.
std::vector<std::string> scenarioWords(const std::string& line, const std::string& where)
{
    std::vector<std::string> result;
    size_t i = 0;
    while (i < line.size()) {
        // The cast is needed because isspace is undefined for negative values, which the bytes of
        // non-ASCII text can have.
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i])))
            ++i;
        if (i == line.size())
            break;
        std::string word;
        if (line[i] == '"') {
            ++i;
            while (i < line.size() && line[i] != '"') {
                // A backslash takes the next character as it is, so \" does not end the word.
                if (line[i] == '\\' && i + 1 < line.size())
                    ++i;
                word.push_back(line[i++]);
            }
            if (i == line.size())
                throw CommandError(where + ": a quoted word does not end");
            ++i;
        } else {
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])))
                word.push_back(line[i++]);
        }
        result.push_back(word);
    }
    return result;
}

std::vector<ScenarioStep> readScenario(std::istream& in, const std::string& name)
{
    std::vector<ScenarioStep> steps;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::string where = name + ":" + std::to_string(number);
        auto words = scenarioWords(line, where);
        if (words.empty() || words[0].starts_with("#"))
            continue;
        // line is copied, not moved, since getline goes on using it.
        steps.push_back({std::move(where), line, std::move(words)});
    }
    return steps;
}

PixelExpectation pixelExpectation(const std::vector<std::string>& w, const std::string& where)
{
    if (w.size() != 4 && w.size() != 5)
        throw CommandError(where + ": expect-pixel X Y R,G,B [TOLERANCE]");
    PixelExpectation expected;
    expected.x = coordinate(w[1], where);
    expected.y = coordinate(w[2], where);
    int channels = 0;
    // For "255,0,16" start goes 0, 4, 6 and the last part, without a comma, ends the loop.
    // Allowing start to equal the size lets a trailing comma yield an empty part, which channel
    // refuses.
    for (size_t start = 0; start <= w[3].size();) {
        const size_t comma = w[3].find(',', start);
        const int value = channel(w[3].substr(start, comma - start), where);
        // Must come before the store: a fourth value would be written past the end of rgb.
        if (channels == 3)
            throw CommandError(where + ": " + w[3] + " is not R,G,B");
        expected.rgb[channels++] = value;
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    if (channels != 3)
        throw CommandError(where + ": " + w[3] + " is not R,G,B");
    expected.tolerance = w.size() == 5 ? channel(w[4], where) : 0;
    return expected;
}

} // namespace nivoractl
