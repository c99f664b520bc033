/*
 * Flips a boolean when a touch ends on or near the control, and paints the state with cairo. There
 * is no drag: the knob's place comes straight from m_on when the layer is drawn. The size is fixed
 * in creation, in fitting and in drawing, which all read kSize.
 */
#include "platform/ui/controls/UISwitch.h"

#include "platform/graphics/Drawing.h"

#include <cmath>

namespace {

constexpr UIColor kOffTrack{233 / 255.0, 233 / 255.0, 234 / 255.0, 1};
constexpr CGFloat kKnobInset = 2;

void fill(cairo_t* cr, const UIColor& c)
{
    cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha);
    // cairo_fill also clears the path, so the next shape has to build its own.
    cairo_fill(cr);
}

} // namespace

void UISwitch::registerMethods(objc::Class* cls)
{
    cls->addMethod(sel::initWithFrame, [](objc::Object* self, SEL, CGRect frame) {
        // A switch has one size, whatever the frame asks.
        frame.size = kSize;
        return objc::sendSuper(UISwitch::objcClass(), self, sel::initWithFrame, frame);
    });
    cls->addMethod(sel::endTrackingWithTouch_withEvent, [](objc::Object* self, SEL, UITouch* touch, UIEvent* event) {
        objc::sendSuper(UISwitch::objcClass(), self, sel::endTrackingWithTouch_withEvent, touch, event);
        auto* control = static_cast<UISwitch*>(self);
        // Lifting the finger more than kTouchSlop outside the bounds leaves the switch as it was
        // and sends no value change.
        if (!CGRectContainsPoint(CGRectInset(control->bounds(), -kTouchSlop, -kTouchSlop), touch->locationInView(control)))
            return;
        // The state changes first, so a handler of the event reads the new value.
        control->setOn(!control->m_on, true);
        control->sendActionsForControlEvents(UIControlEventValueChanged);
    });
}

void UISwitch::setOn(bool on, bool)
{
    m_on = on;
}

CGSize UISwitch::sizeThatFitsBody(CGSize) const
{
    return kSize;
}

void UISwitch::drawLayerContents(cairo_t* cr, const CGRect& bounds) const
{
    CGRect track = CGRectMake(bounds.origin.x, bounds.origin.y, kSize.width, kSize.height);
    cairo_new_path(cr);
    nv::draw::roundedRectPath(cr, track, kSize.height / 2);
    fill(cr, m_on ? UIColor::systemGreenColor() : kOffTrack);
    // The knob is 31 - 2 * 2 = 27 wide: off it starts at 2, on at 51 - 2 - 27 = 22.
    CGFloat diameter = kSize.height - 2 * kKnobInset;
    CGFloat x = m_on ? track.origin.x + kSize.width - kKnobInset - diameter : track.origin.x + kKnobInset;
    CGRect knob = CGRectMake(x, track.origin.y + kKnobInset, diameter, diameter);
    nv::draw::drawShadow(cr, knob, 0, 0, 0, 0.25, {0, 2}, 3, [&](cairo_t* target) {
        cairo_new_path(target);
        cairo_arc(target, CGRectGetMidX(knob), CGRectGetMidY(knob), diameter / 2, 0, 2 * M_PI);
        cairo_set_source_rgba(target, 0, 0, 0, 1);
        cairo_fill(target);
    });
    cairo_new_path(cr);
    cairo_arc(cr, CGRectGetMidX(knob), CGRectGetMidY(knob), diameter / 2, 0, 2 * M_PI);
    fill(cr, UIColor::whiteColor());
}
