#pragma once
// Layer animations. An animation added to a layer changes only what the renderer
// shows (the presentation), never the layer's model value: a basic animation runs a
// key path ("opacity", "position", "bounds", "transform", "backgroundColor",
// "strokeEnd", "strokeStart") from a value to a value over its duration on the
// process clock, and is removed once it has finished unless told otherwise.

#include "platform/dispatch/Clock.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/UIColor.h"
#include "platform/objc/NSObject.h"

#include <memory>
#include <optional>
#include <string>
#include <variant>

using CAAnimationValue = std::variant<double, CGPoint, CGRect, CGAffineTransform, UIColor>;

enum class CAMediaTimingFunctionName { Linear, EaseIn, EaseOut, EaseInEaseOut };

// Whether an animation shows its values outside its active time: Backwards shows the
// start value while waiting to begin, Forwards the end value once finished (when it
// is not removed on completion).
enum class CAFillMode { Removed, Forwards, Backwards, Both };

class CAAnimation : public NSObject {
    NV_OBJC_CLASS(CAAnimation, NSObject)
public:
    double duration() const { return m_duration; }
    void setDuration(double seconds) { m_duration = seconds; }
    // Seconds after being added to a layer at which the animation starts.
    double beginOffset() const { return m_beginOffset; }
    void setBeginOffset(double seconds) { m_beginOffset = seconds; }
    bool isRemovedOnCompletion() const { return m_removedOnCompletion; }
    void setRemovedOnCompletion(bool removed) { m_removedOnCompletion = removed; }
    CAFillMode fillMode() const { return m_fillMode; }
    void setFillMode(CAFillMode mode) { m_fillMode = mode; }
    CAMediaTimingFunctionName timingFunction() const { return m_timing; }
    void setTimingFunction(CAMediaTimingFunctionName timing) { m_timing = timing; }

    // The eased progress, 0 to 1, of an animation that started at `start`.
    double progressAt(nv::TimePoint start, nv::TimePoint now) const;
    bool hasFinishedAt(nv::TimePoint start, nv::TimePoint now) const;

private:
    double m_duration = 0.25;
    double m_beginOffset = 0;
    bool m_removedOnCompletion = true;
    CAFillMode m_fillMode = CAFillMode::Removed;
    CAMediaTimingFunctionName m_timing = CAMediaTimingFunctionName::Linear;
};

class CABasicAnimation : public CAAnimation {
    NV_OBJC_CLASS(CABasicAnimation, CAAnimation)
public:
    static std::shared_ptr<CABasicAnimation> animationWithKeyPath(std::string keyPath);

    const std::string& keyPath() const { return m_keyPath; }
    void setKeyPath(std::string keyPath) { m_keyPath = std::move(keyPath); }
    // Absent values stand for the layer's model value.
    const std::optional<CAAnimationValue>& fromValue() const { return m_from; }
    void setFromValue(std::optional<CAAnimationValue> value) { m_from = std::move(value); }
    const std::optional<CAAnimationValue>& toValue() const { return m_to; }
    void setToValue(std::optional<CAAnimationValue> value) { m_to = std::move(value); }

private:
    std::string m_keyPath;
    std::optional<CAAnimationValue> m_from;
    std::optional<CAAnimationValue> m_to;
};

namespace nv::animation {

// Linear blend of two values of the same kind at progress t (0 to 1); `to` when
// the kinds differ.
CAAnimationValue interpolate(const CAAnimationValue& from, const CAAnimationValue& to, double t);

} // namespace nv::animation
