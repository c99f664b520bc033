#pragma once
// The charging window: full screen, a light blur over whatever is below, and the
// charging ring in the middle. It fades in and out by its alpha and stays in place
// between animations; at alpha 0 touches pass through it to the shell below.

#include "platform/ui/UIWindow.h"

#include <functional>
#include <memory>

class MMCircleView;
class UIVisualEffectView;

class MMWirelessBatteryWindow : public UIWindow {
    NV_OBJC_CLASS(MMWirelessBatteryWindow, UIWindow)
public:
    static std::shared_ptr<MMWirelessBatteryWindow> create(const CGRect& frame);

    // setProgress:animated:afterhide: — with `afterhide`, fades out 3.0 s later.
    void setProgress(double progress, bool animated, bool afterhide);
    // show: fades in over 0.25 s.
    void show();
    // hide: fades out over 0.25 s, then runs `completion`.
    void hide(std::function<void()> completion);

    // Made key and visible; once faded out it hands key status back to `previous`,
    // the shell's window that was key before.
    void makeKeyAndVisibleAbove(const std::shared_ptr<UIWindow>& previous);

    const std::shared_ptr<UIVisualEffectView>& effectView() const { return m_effectView; }
    const std::shared_ptr<MMCircleView>& circleView() const { return m_circleView; }

private:
    void setUp();

    std::shared_ptr<UIVisualEffectView> m_effectView;
    std::shared_ptr<MMCircleView> m_circleView;
    std::weak_ptr<UIWindow> m_previousKeyWindow;
};
