#pragma once
// render barrage: what a barrage overlay shows at given moments of a virtual clock,
// with messages queued at given times.

#include <string>
#include <vector>

namespace nivoractl {

// The arguments after "barrage"; throws CommandError on bad input.
void renderBarrage(const std::vector<std::string>& arguments);

inline constexpr const char* kRenderBarrageUsage =
    "usage: nivoractl --root DIR render barrage [--tracks N] [--say SECONDS TEXT]... --at SECONDS --out FILE.png "
    "[--at SECONDS --out FILE.png]...";

} // namespace nivoractl
