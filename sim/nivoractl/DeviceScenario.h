#pragma once
// device run FILE: a scripted session. One device command a line, as after
// "nivoractl --root DIR device", "#" starting a comment; a word in double quotes may
// hold spaces. Expectations check the device between commands:
//   expect-text TEXT              the text is visible on screen
//   expect-no-text TEXT           it is not
//   expect-pixel X Y R,G,B [TOL]  the screen's pixel at a point, each channel within TOL
//   expect-setting KEY VALUE      the settings store holds the value
//   expect-board SLOT UUID        the slot holds the board
// Every line is read before the first runs (ScenarioScript.h): a quoted word that
// does not end stops the run before it has changed the device. The run stops at the
// first expectation not met: it prints the line and writes a screenshot beside the
// scenario ("<name>-failed.png"), and exits with status 1.

#include <filesystem>

namespace nivoractl {

void runScenario(const std::filesystem::path& file);

} // namespace nivoractl
