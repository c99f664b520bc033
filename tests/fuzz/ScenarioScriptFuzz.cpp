// Scenario files (nivoractl device run FILE) holding any bytes. A scenario either
// reads or is refused with a message; each step's words, written back with every
// word quoted, read again as the same words; a pixel expectation that reads has its
// channels from 0 to 255.

#include "sim/nivoractl/CommandGroup.h"
#include "sim/nivoractl/ScenarioScript.h"
#include "tests/fuzz/FuzzTarget.h"

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string quoted(const std::vector<std::string>& words)
{
    std::string line;
    for (const auto& word : words) {
        line += line.empty() ? "\"" : " \"";
        for (char c : word) {
            if (c == '"' || c == '\\')
                line.push_back('\\');
            line.push_back(c);
        }
        line.push_back('"');
    }
    return line;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::vector<nivoractl::ScenarioStep> steps;
    try {
        steps = nivoractl::readScenario(in, "fuzz.scenario");
    } catch (const nivoractl::CommandError&) {
        return 0;
    }
    for (const auto& step : steps) {
        if (step.words.empty() || nivoractl::scenarioWords(quoted(step.words), step.where) != step.words)
            std::abort();
        if (step.words[0] != "expect-pixel")
            continue;
        try {
            const auto expected = nivoractl::pixelExpectation(step.words, step.where);
            for (int channel : {expected.rgb[0], expected.rgb[1], expected.rgb[2], expected.tolerance})
                if (channel < 0 || channel > 255)
                    std::abort();
        } catch (const nivoractl::CommandError&) {
        }
    }
    return 0;
}
