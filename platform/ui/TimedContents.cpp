/*
 * Walks layer trees in drawing order, noting whether a shown layer has animations and collecting
 * the stamps of timed contents, so that two readings can be compared.
 */
#include "platform/ui/TimedContents.h"

#include "platform/ui/CALayer.h"

#include <algorithm>

namespace nv::render {
namespace {

void read(const CALayer& layer, TimedContents& timed)
{
    if (layer.isHidden())
        return;
    timed.animating = timed.animating || !layer.animationKeys().empty();
    // An empty stamp differs from 0 too, so contents with something new due are recorded.
    if (const auto stamp = layer.timedContentsStamp(); stamp != std::uint64_t{0})
        timed.stamps.push_back(stamp);
    for (const auto& sublayer : layer.sublayers())
        read(*sublayer, timed);
}

} // namespace

bool TimedContents::sameAs(const TimedContents& before) const
{
    // Two empty stamps compare equal, so equality alone would take new contents for unchanged
    // ones.
    return !animating && !before.animating && !stamps.empty() && stamps == before.stamps
        && std::ranges::all_of(stamps, [](const auto& stamp) { return stamp.has_value(); });
}

bool TimedContents::movedOn(const TimedContents& before) const
{
    if (stamps.empty() || stamps.size() != before.stamps.size())
        return false;
    // Stamps are matched by their place in the walk; differing counts were already answered with
    // false.
    for (std::size_t i = 0; i < stamps.size(); ++i) {
        if (!stamps[i] || !before.stamps[i] || *stamps[i] != *before.stamps[i])
            return true;
    }
    return false;
}

TimedContents readTimedContents(const std::vector<const CALayer*>& roots)
{
    TimedContents timed;
    for (const CALayer* root : roots)
        read(*root, timed);
    return timed;
}

} // namespace nv::render
