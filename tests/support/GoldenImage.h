#pragma once
// Reference-image comparison for rendering tests. A drawing is compared with a
// reference PNG kept in the source tree, pixel by pixel within a small tolerance
// (anti-aliasing may differ slightly between library builds). A missing reference
// is created from the drawing; a mismatch writes the drawing and a difference image
// (differing pixels in red over a dimmed copy) into an output folder.

#include "platform/foundation/Result.h"

#include <cairo.h>

#include <filesystem>
#include <string_view>

namespace nv::golden {

struct Tolerance {
    int channelDelta = 24;             // a pixel differs when a channel differs by more
    double differingFraction = 0.002;  // share of differing pixels still accepted
};

enum class Outcome { Matched, Created };

Result<Outcome> compare(cairo_surface_t* actual, const std::filesystem::path& reference,
                        const std::filesystem::path& outputFolder, Tolerance tolerance = {});

// The same, with the reference at $NIVORA_SOURCE_DIR/<referenceFolder>/<name>.png and
// the output folder "golden-output" in the working directory (the test's build folder).
Result<Outcome> compareWithReference(cairo_surface_t* actual, std::string_view referenceFolder,
                                     std::string_view name, Tolerance tolerance = {});

} // namespace nv::golden
