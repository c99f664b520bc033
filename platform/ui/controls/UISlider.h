#pragma once
// A slider: a thumb dragged along a track between a minimum and a maximum value.
// The value follows the finger (sending "value changed" at every step while
// continuous, else once when the finger is lifted) and is exactly the minimum or the
// maximum at the ends. setValue:animated: sends nothing. While its thumb is held,
// the pans and swipes of the views around it do not begin.

#include "platform/ui/UIControl.h"

class UISlider : public UIControl {
    NV_OBJC_CLASS(UISlider, UIControl)
public:
    static void registerMethods(objc::Class* cls);

    static constexpr CGFloat kThumbDiameter = 28;
    static constexpr CGFloat kTrackHeight = 4;

    float minimumValue() const { return m_minimum; }
    void setMinimumValue(float value);
    float maximumValue() const { return m_maximum; }
    void setMaximumValue(float value);
    float value() const { return m_value; }
    void setValue(float value, bool animated = false);
    bool isContinuous() const { return m_continuous; }
    void setContinuous(bool continuous) { m_continuous = continuous; }

    // The thumb's rectangle for the current value, in the slider's coordinates.
    CGRect thumbRect() const;

    bool gestureRecognizerShouldBegin(const UIGestureRecognizer& recognizer) const override;
    void drawLayerContents(cairo_t* cr, const CGRect& bounds) const override;

private:
    float valueAt(CGFloat x) const;
    void track(UITouch* touch);

    float m_minimum = 0;
    float m_maximum = 1;
    float m_value = 0;
    bool m_continuous = true;
    CGFloat m_grabOffset = 0; // where on the thumb the finger holds it
};
