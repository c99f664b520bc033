#pragma once
// A scenario file read into its steps (DeviceScenario.h describes the form): one
// device command or expectation a line, split into words, a word in double quotes
// keeping its spaces (\" and \\ inside). Blank lines and comments ("#") are no steps.
// Reading checks only the words; what they ask of the device is checked as each
// step runs.

#include <istream>
#include <string>
#include <vector>

namespace nivoractl {

struct ScenarioStep {
    std::string where; // "FILE:LINE", for messages
    std::string line;
    std::vector<std::string> words;
};

// Throws CommandError at a quoted word that does not end.
std::vector<ScenarioStep> readScenario(std::istream& in, const std::string& name);

// The line's words; throws CommandError (naming `where`) at a quoted word that does not end.
std::vector<std::string> scenarioWords(const std::string& line, const std::string& where);

// expect-pixel X Y R,G,B [TOLERANCE]: a point of the screen in pixels of a
// screenshot at scale 1, and the colour expected there, each channel within the tolerance.
struct PixelExpectation {
    int x = 0;
    int y = 0;
    int rgb[3] = {0, 0, 0};
    int tolerance = 0;
};
// Throws CommandError for words that are not such an expectation.
PixelExpectation pixelExpectation(const std::vector<std::string>& words, const std::string& where);

} // namespace nivoractl
