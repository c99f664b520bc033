/*
 * Turns a drag into a value and a value into a drawn thumb. Tracking starts when the touch lands
 * on or near the thumb; from then on track maps the finger's x through valueAt and stores the
 * result. valueAt is the inverse of thumbRect, and both use the width less one thumb as travel, so
 * the two must change together.
 */
#include "platform/ui/controls/UISlider.h"

#include "platform/graphics/Drawing.h"
#include "platform/ui/UIGestureRecognizer.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr UIColor kMaximumTrack{120 / 255.0, 120 / 255.0, 128 / 255.0, 0.2};
// How far around the thumb a finger still grabs it.
constexpr CGFloat kGrabMargin = 10;

UISlider* asSlider(objc::Object* self)
{
    return static_cast<UISlider*>(self);
}

} // namespace

void UISlider::registerMethods(objc::Class* cls)
{
    cls->addMethod(sel::beginTrackingWithTouch_withEvent, [](objc::Object* self, SEL, UITouch* touch, UIEvent*) {
        auto* slider = asSlider(self);
        CGPoint p = touch->locationInView(slider);
        CGRect thumb = slider->thumbRect();
        // The negative inset widens the 28-point thumb to a 48-point square.
        if (!CGRectContainsPoint(CGRectInset(thumb, -kGrabMargin, -kGrabMargin), p))
            return false;
        // Keeps the thumb from jumping to the finger: grabbed at 106 with its centre at 100, it is
        // held by 6, and a move to 126 puts the centre at 120.
        slider->m_grabOffset = p.x - CGRectGetMidX(thumb);
        return true;
    });
    cls->addMethod(sel::continueTrackingWithTouch_withEvent, [](objc::Object* self, SEL, UITouch* touch, UIEvent*) {
        asSlider(self)->track(touch);
        return true;
    });
    cls->addMethod(sel::endTrackingWithTouch_withEvent, [](objc::Object* self, SEL, UITouch* touch, UIEvent*) {
        auto* slider = asSlider(self);
        // Without a touch the last value stays, but a slider that is not continuous still sends
        // its one event.
        if (touch)
            slider->track(touch);
        if (!slider->m_continuous)
            slider->sendActionsForControlEvents(UIControlEventValueChanged);
    });
}

void UISlider::setMinimumValue(float value)
{
    m_minimum = value;
    // A minimum above the maximum pulls it along, as std::clamp needs its bounds in order: 5 on a
    // 0 to 1 slider gives 5 to 5 and a value of 5.
    m_maximum = std::max(m_maximum, value);
    m_value = std::clamp(m_value, m_minimum, m_maximum);
}

void UISlider::setMaximumValue(float value)
{
    m_maximum = value;
    m_minimum = std::min(m_minimum, value);
    m_value = std::clamp(m_value, m_minimum, m_maximum);
}

void UISlider::setValue(float value, bool)
{
    // NaN would pass through std::clamp unchanged, since its comparisons with the bounds are
    // false.
    m_value = std::isnan(value) ? m_minimum : std::clamp(value, m_minimum, m_maximum);
}

CGRect UISlider::thumbRect() const
{
    CGRect b = bounds();
    CGFloat travel = std::max(0.0, b.size.width - kThumbDiameter);
    // Equal bounds would divide by zero, so the thumb rests at the left. On a 228-point slider,
    // 0.25 of the range puts it 50 points in.
    double share = m_maximum > m_minimum ? (m_value - m_minimum) / static_cast<double>(m_maximum - m_minimum) : 0;
    return CGRectMake(b.origin.x + travel * share, CGRectGetMidY(b) - kThumbDiameter / 2, kThumbDiameter, kThumbDiameter);
}

float UISlider::valueAt(CGFloat x) const
{
    CGRect b = bounds();
    CGFloat travel = b.size.width - kThumbDiameter;
    if (travel <= 0)
        return m_minimum;
    // The half thumb turns a centre into a left edge: x 64 on a 228-point slider gives (64 - 14) /
    // 200 = 0.25.
    double share = (x - b.origin.x - kThumbDiameter / 2) / travel;
    // The ends give the bounds themselves, not a rounding of them.
    if (share <= 0)
        return m_minimum;
    if (share >= 1)
        return m_maximum;
    return static_cast<float>(m_minimum + share * (static_cast<double>(m_maximum) - m_minimum));
}

void UISlider::track(UITouch* touch)
{
    float value = valueAt(touch->locationInView(this).x - m_grabOffset);
    if (value == m_value)
        return;
    m_value = value;
    if (m_continuous)
        sendActionsForControlEvents(UIControlEventValueChanged);
}

bool UISlider::gestureRecognizerShouldBegin(const UIGestureRecognizer& recognizer) const
{
    // The slider's own recognizers are left to the base class.
    if (isTracking() && recognizer.view().get() != this)
        return false;
    return UIControl::gestureRecognizerShouldBegin(recognizer);
}

void UISlider::drawLayerContents(cairo_t* cr, const CGRect& bounds) const
{
    CGRect thumb = thumbRect();
    CGFloat y = CGRectGetMidY(bounds) - kTrackHeight / 2;
    // Both parts of the track meet under the thumb's centre, so it hides the joint.
    CGFloat split = CGRectGetMidX(thumb);
    auto bar = [&](CGFloat from, CGFloat to, const UIColor& c) {
        if (to <= from)
            return;
        cairo_new_path(cr);
        nv::draw::roundedRectPath(cr, CGRectMake(from, y, to - from, kTrackHeight), kTrackHeight / 2);
        cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha);
        cairo_fill(cr);
    };
    bar(bounds.origin.x + 2, split, UIColor::systemBlueColor());
    bar(split, CGRectGetMaxX(bounds) - 2, kMaximumTrack);
    nv::draw::drawShadow(cr, thumb, 0, 0, 0, 0.25, {0, 2}, 3, [&](cairo_t* target) {
        cairo_new_path(target);
        cairo_arc(target, CGRectGetMidX(thumb), CGRectGetMidY(thumb), kThumbDiameter / 2, 0, 2 * M_PI);
        cairo_set_source_rgba(target, 0, 0, 0, 1);
        cairo_fill(target);
    });
    cairo_new_path(cr);
    cairo_arc(cr, CGRectGetMidX(thumb), CGRectGetMidY(thumb), kThumbDiameter / 2, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_fill(cr);
}
