/*
 * Turns property changes made inside an animation block into layer animations. UIView's entry
 * points push a block on a stack, run the caller's changes, and pop it; meanwhile setters call
 * animateChange, which reads duration, delay and curve from the top of that stack. Completion does
 * not depend on the animations themselves: it is a separate timer on the main run loop.
 */
#include "platform/ui/ViewAnimation.h"

#include "platform/dispatch/NSRunLoop.h"
#include "platform/ui/UIView.h"

#include <vector>

namespace nv::ui {
namespace {

struct AnimationBlock {
    double duration = 0;
    double delay = 0;
    CAMediaTimingFunctionName timing = CAMediaTimingFunctionName::EaseInEaseOut;
    bool enabled = true;
};

// Blocks nest; the innermost one decides. Views belong to the main thread.
std::vector<AnimationBlock>& openBlocks()
{
    static thread_local std::vector<AnimationBlock> blocks;
    return blocks;
}

CAMediaTimingFunctionName curveOf(unsigned long options)
{
    // The curve sits in bits 16 and 17. With options 0x20000 the shift and mask give 2, which
    // selects EaseOut; other bits are ignored.
    switch ((options >> 16) & 3) {
    case 1:
        return CAMediaTimingFunctionName::EaseIn;
    case 2:
        return CAMediaTimingFunctionName::EaseOut;
    case 3:
        return CAMediaTimingFunctionName::Linear;
    default:
        return CAMediaTimingFunctionName::EaseInEaseOut;
    }
}

void runBlock(const AnimationBlock& block, const std::function<void()>& changes)
{
    openBlocks().push_back(block);
    // The block must come off even when the changes throw, or later setters on this thread would
    // go on animating with its timing.
    try {
        if (changes)
            changes();
    } catch (...) {
        openBlocks().pop_back();
        throw;
    }
    openBlocks().pop_back();
}

} // namespace

bool isAnimating()
{
    // Looks at the innermost block alone, so a disabled or zero-length block silences the
    // animating one around it.
    return !openBlocks().empty() && openBlocks().back().enabled && openBlocks().back().duration > 0;
}

void animateChange(CALayer& layer, std::string keyPath, CAAnimationValue from, CAAnimationValue to)
{
    // An unchanged value adds no animation, even inside an open block.
    if (!isAnimating() || from == to)
        return;
    const AnimationBlock& block = openBlocks().back();
    auto animation = CABasicAnimation::animationWithKeyPath(keyPath);
    animation->setFromValue(std::move(from));
    animation->setToValue(std::move(to));
    animation->setDuration(block.duration);
    animation->setBeginOffset(block.delay);
    animation->setTimingFunction(block.timing);
    // A delayed animation shows its starting value until it begins.
    animation->setFillMode(CAFillMode::Backwards);
    layer.addAnimation(std::move(animation), keyPath);
}

} // namespace nv::ui

void UIView::animateWithDuration(double duration, const std::function<void()>& animations,
                                 std::function<void(bool)> completion)
{
    animateWithDuration(duration, 0, UIViewAnimationOptionCurveEaseInOut, animations, std::move(completion));
}

void UIView::animateWithDuration(double duration, double delay, unsigned long options,
                                 const std::function<void()>& animations, std::function<void(bool)> completion)
{
    nv::ui::runBlock({std::max(0.0, duration), std::max(0.0, delay), nv::ui::curveOf(options), true}, animations);
    if (!completion)
        return;
    // The changes have already run by now. Negative times count as zero: a delay of -1 with a
    // duration of 0.3 sets the deadline 0.3 seconds ahead. Completion receives true, and even a
    // zero total goes through the timer instead of a direct call.
    nv::TimePoint deadline = nv::now() + nv::seconds(std::max(0.0, delay) + std::max(0.0, duration));
    NSRunLoop::mainRunLoop().scheduleTimer(deadline, nv::Duration::zero(), nv::Duration::zero(),
                                           [completion = std::move(completion)] { completion(true); });
}

void UIView::performWithoutAnimation(const std::function<void()>& changes)
{
    nv::ui::runBlock({0, 0, CAMediaTimingFunctionName::Linear, false}, changes);
}
