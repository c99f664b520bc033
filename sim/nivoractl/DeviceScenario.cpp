/*
 * Runs a scenario script against the device step by step and stops at the first step that fails.
 * Steps whose first word starts with "expect-" go to check, which returns nothing when the
 * expectation is met and otherwise says what was found; other steps run as ordinary device
 * commands through runGroup. An unmet expectation goes to failAt, which tries to save a screenshot
 * and ends with exit status 1. No connection is kept between steps: the code that needs one calls
 * device() each time.
 */
#include "sim/nivoractl/DeviceScenario.h"

#include "model/MMLocalSettingManager.h"
#include "model/UIToolManager.h"
#include "platform/system/DeviceFileSystem.h"
#include "sim/control/ControlClient.h"
#include "sim/nivoractl/CommandGroup.h"
#include "sim/nivoractl/ScenarioScript.h"
#include "sim/nivoractl/SlotNames.h"

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace nivoractl {
namespace {

namespace fs = std::filesystem;

nv::sim::ControlClient device()
{
    auto client = nv::sim::ControlClient::connect();
    if (!client)
        throw CommandError(client.error().message);
    return std::move(*client);
}

// nullopt when met; otherwise what was found instead.
std::optional<std::string> pixelMismatch(const std::vector<std::string>& w, const std::string& where)
{
    const PixelExpectation wanted = pixelExpectation(w, where);
    const std::string file = nv::devicefs::resolve("/var/run/nivora/scenario-pixel.png").string();
    auto client = device();
    if (auto shot = client.screenshot(file, 1); !shot)
        throw CommandError(where + ": " + shot.error().message);
    cairo_surface_t* image = cairo_image_surface_create_from_png(file.c_str());
    const int px = wanted.x;
    const int py = wanted.y;
    // Coordinates count from 0, so in an image 390 wide x may be 0 to 389. Cairo surfaces are not
    // released by scope, so this exit must destroy the image too.
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS || px < 0 || py < 0
        || px >= cairo_image_surface_get_width(image) || py >= cairo_image_surface_get_height(image)) {
        cairo_surface_destroy(image);
        throw CommandError(where + ": (" + w[1] + ", " + w[2] + ") is off the screen");
    }
    // Rows lie stride bytes apart, which can be more than four bytes per pixel times the width, so
    // the row is found in bytes and only then read as 32-bit pixels. The value is copied before
    // the surface that owns the data is destroyed.
    const auto* row = cairo_image_surface_get_data(image) + py * cairo_image_surface_get_stride(image);
    const std::uint32_t argb = reinterpret_cast<const std::uint32_t*>(row)[px];
    cairo_surface_destroy(image);
    fs::remove(file);
    // Alpha is in the top byte and is ignored: 0xff336699 gives 51, 102, 153.
    const int found[3] = {static_cast<int>((argb >> 16) & 0xff), static_cast<int>((argb >> 8) & 0xff),
                          static_cast<int>(argb & 0xff)};
    // The tolerance holds for each channel by itself and includes its limit: 100 with tolerance 5
    // accepts 95 to 105. One channel outside it is enough to fail.
    for (int c = 0; c < 3; ++c) {
        if (std::abs(found[c] - wanted.rgb[c]) > wanted.tolerance)
            return "the pixel is " + std::to_string(found[0]) + "," + std::to_string(found[1]) + ","
                + std::to_string(found[2]);
    }
    return std::nullopt;
}

// nullopt when the expectation is met; otherwise what was found instead.
std::optional<std::string> check(const std::vector<std::string>& w, const std::string& where)
{
    const std::string& kind = w[0];
    if (kind == "expect-text" || kind == "expect-no-text") {
        if (w.size() != 2)
            throw CommandError(where + ": " + kind + " TEXT");
        auto texts = device().texts();
        if (!texts)
            throw CommandError(where + ": " + texts.error().message);
        // A text must match as a whole: "Save" is not found in "Save all".
        const bool shown = std::find(texts->begin(), texts->end(), w[1]) != texts->end();
        // One comparison serves both kinds: it holds when the text is shown and wanted, or
        // neither.
        if (shown == (kind == "expect-text"))
            return std::nullopt;
        std::string seen;
        for (const auto& text : *texts)
            seen += (seen.empty() ? "" : ", ") + printable(text);
        return "the screen shows: " + (seen.empty() ? std::string("no text") : seen);
    }
    if (kind == "expect-pixel")
        return pixelMismatch(w, where);
    if (kind == "expect-setting") {
        if (w.size() != 3)
            throw CommandError(where + ": expect-setting KEY VALUE");
        // Read in this process through the setting manager, without a connection, and compared as
        // text, so "1" and "true" differ.
        const std::string value = MMLocalSettingManager::shared().getValueForKey(w[1]);
        if (value == w[2])
            return std::nullopt;
        return "the setting is " + printable(value);
    }
    if (kind == "expect-board") {
        if (w.size() != 3)
            throw CommandError(where + ": expect-board SLOT UUID");
        const long code = slotCode(w[1], "expect-board");
        if (code == UIBoardSlotAll)
            throw CommandError(where + ": expect-board: choose one slot, not all");
        const auto board = UIToolManager::getModelForSlot(code);
        // A slot without a uuid equals no wanted value and is reported as "no board".
        if (board->uuid == w[2])
            return std::nullopt;
        return "the slot holds " + (board->uuid ? printable(*board->uuid) : std::string("no board"));
    }
    throw CommandError(where + ": unknown expectation " + kind);
}

// Does not return. The picture goes beside the script, so "tests/login.txt" gives
// "tests/login-failed.png"; if it cannot be taken, that is only reported and the exit status stays
// 1.
void failAt(const fs::path& file, const std::string& where, const std::string& line, const std::string& found)
{
    const fs::path shot = fs::absolute(file).parent_path() / (file.stem().string() + "-failed.png");
    auto client = device();
    std::cerr << where << ": expectation not met: " << line << " (" << found << ")\n";
    if (auto written = client.screenshot(shot.string(), 3); written)
        std::cerr << "screenshot: " << shot.string() << "\n";
    else
        std::cerr << "no screenshot: " << written.error().message << "\n";
    throw ExitStatus{1};
}

} // namespace

void runScenario(const fs::path& file)
{
    std::ifstream in(file);
    if (!in)
        throw CommandError("device run: cannot read " + file.string());
    // Every line is read before the first runs: a line that cannot be read stops
    // the scenario before it has changed the device.
    int expectations = 0;
    for (const ScenarioStep& step : readScenario(in, file.string())) {
        const auto& w = step.words;
        if (w[0].starts_with("expect-")) {
            // Counted before the check, yet the total printed at the end is the number met,
            // because an unmet one never gets that far.
            ++expectations;
            if (auto found = check(w, step.where))
                failAt(file, step.where, step.line, *found);
            continue;
        }
        // Refused before the command table is consulted, so a script that names itself cannot
        // recurse without end.
        if (w[0] == "run")
            throw CommandError(step.where + ": a scenario does not run another");
        // Only a CommandError is caught, to put the step's place before its message; anything else
        // thrown passes through unchanged and also ends the scenario.
        try {
            runGroup(deviceCommands, w);
        } catch (const CommandError& error) {
            throw CommandError(step.where + ": " + error.what());
        }
    }
    std::cout << "scenario " << file.string() << ": " << expectations << " expectations met\n";
}

} // namespace nivoractl
