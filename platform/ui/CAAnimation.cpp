/*
 * Turns clock times into eased progress and progress into blended values. A caller passes an
 * animation's start and the current time to progressAt, then hands the result to interpolate with
 * the two end values. No running state is kept here, so the same animation can be asked about any
 * moment.
 */
#include "platform/ui/CAAnimation.h"

#include <algorithm>
#include <cmath>

namespace {

// The cubic Bézier timing curve through (0, 0), (x1, y1), (x2, y2), (1, 1), solved
// for x = t by bisection (monotonic in x for the standard curves).
double bezierTiming(double t, double x1, double y1, double x2, double y2)
{
    // The end points 0 and 1 are built in: the first term vanishes and the last is u cubed.
    auto coordinate = [](double u, double p1, double p2) {
        double v = 1 - u;
        return 3 * v * v * u * p1 + 3 * v * u * u * p2 + u * u * u;
    };
    double low = 0, high = 1, u = t;
    // Forty halvings narrow u to about 1e-12. For EaseIn at t = 0.5, u settles near 0.374, where y
    // is about 0.315.
    for (int i = 0; i < 40; ++i) {
        u = (low + high) / 2;
        if (coordinate(u, x1, x2) < t)
            low = u;
        else
            high = u;
    }
    return coordinate(u, y1, y2);
}

double eased(CAMediaTimingFunctionName timing, double t)
{
    switch (timing) {
    case CAMediaTimingFunctionName::Linear:
        return t;
    case CAMediaTimingFunctionName::EaseIn:
        return bezierTiming(t, 0.42, 0, 1, 1);
    case CAMediaTimingFunctionName::EaseOut:
        return bezierTiming(t, 0, 0, 0.58, 1);
    case CAMediaTimingFunctionName::EaseInEaseOut:
        return bezierTiming(t, 0.42, 0, 0.58, 1);
    }
    return t;
}

double blend(double a, double b, double t)
{
    return a + (b - a) * t;
}

} // namespace

double CAAnimation::progressAt(nv::TimePoint start, nv::TimePoint now) const
{
    if (now <= start)
        return 0;
    // Avoids dividing by zero: an animation without length is at its end as soon as time passes
    // its start.
    if (m_duration <= 0)
        return 1;
    double elapsed = std::chrono::duration<double>(now - start).count();
    // With a duration of 0.25, 0.1 seconds in gives 0.4 before easing; later times are held at 1.
    return eased(m_timing, std::clamp(elapsed / m_duration, 0.0, 1.0));
}

bool CAAnimation::hasFinishedAt(nv::TimePoint start, nv::TimePoint now) const
{
    return now >= start + nv::seconds(std::max(0.0, m_duration));
}

std::shared_ptr<CABasicAnimation> CABasicAnimation::animationWithKeyPath(std::string keyPath)
{
    auto animation = objc::make<CABasicAnimation>();
    animation->setKeyPath(std::move(keyPath));
    return animation;
}

namespace nv::animation {

CAAnimationValue interpolate(const CAAnimationValue& from, const CAAnimationValue& to, double t)
{
    if (from.index() != to.index())
        return to;
    return std::visit(
        [&](const auto& a) -> CAAnimationValue {
            using T = std::decay_t<decltype(a)>;
            // The index check above guarantees that `to` holds a T; otherwise std::get would
            // throw.
            const T& b = std::get<T>(to);
            if constexpr (std::is_same_v<T, double>) {
                return blend(a, b, t);
            } else if constexpr (std::is_same_v<T, CGPoint>) {
                return CGPointMake(blend(a.x, b.x, t), blend(a.y, b.y, t));
            } else if constexpr (std::is_same_v<T, CGRect>) {
                return CGRectMake(blend(a.origin.x, b.origin.x, t), blend(a.origin.y, b.origin.y, t),
                                  blend(a.size.width, b.size.width, t), blend(a.size.height, b.size.height, t));
            } else if constexpr (std::is_same_v<T, CGAffineTransform>) {
                // Each matrix entry is blended separately, so a half turn from identity shrinks to
                // nothing midway (a and d go from 1 to -1 through 0) instead of rotating.
                return CGAffineTransform{blend(a.a, b.a, t), blend(a.b, b.b, t), blend(a.c, b.c, t),
                                         blend(a.d, b.d, t), blend(a.tx, b.tx, t), blend(a.ty, b.ty, t)};
            } else {
                return UIColor::colorWithRed(blend(a.red, b.red, t), blend(a.green, b.green, t),
                                             blend(a.blue, b.blue, t), blend(a.alpha, b.alpha, t));
            }
        },
        from);
}

} // namespace nv::animation
