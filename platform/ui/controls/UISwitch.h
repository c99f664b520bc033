#pragma once
// An on/off switch, 51 × 31 points: a rounded track (green when on) and a white knob.
// A tap toggles it and sends "value changed"; setOn:animated: sends nothing.

#include "platform/ui/UIControl.h"

class UISwitch : public UIControl {
    NV_OBJC_CLASS(UISwitch, UIControl)
public:
    static void registerMethods(objc::Class* cls);

    static constexpr CGSize kSize{51, 31};

    bool isOn() const { return m_on; }
    void setOn(bool on, bool animated = false);

    void drawLayerContents(cairo_t* cr, const CGRect& bounds) const override;

protected:
    CGSize sizeThatFitsBody(CGSize size) const override;

private:
    bool m_on = false;
};
