#pragma once
// The charging ring: a grey ring, a green arc from the top clockwise up to the
// battery level, and the level as a large number in the middle whose colour tells
// the band (red up to 20 %, blue up to 80 %, green above). Animated, the arc sweeps
// in over one second while the number counts up to the level in 30 steps.

#include "platform/dispatch/DispatchSource.h"
#include "platform/ui/UIView.h"

#include <memory>

class CAShapeLayer;
class UILabel;

class MMCircleView : public UIView {
    NV_OBJC_CLASS(MMCircleView, UIView)
public:
    // The ring's geometry follows the frame's width; the frame should be square.
    static std::shared_ptr<MMCircleView> create(const CGRect& frame);
    ~MMCircleView() override;

    // setProgress:animated: — `progress` from 0 to 1; a value outside is logged and
    // clamped.
    void setProgress(double progress, bool animated);
    // validateValue:
    static bool validateValue(double value);
    // scrollNumFromValue:toValue:during: — counts the number from `from` to `to` over
    // `seconds`, in 30 steps, ending exactly on `to`.
    void scrollNumFromValue(double from, double to, double seconds);

    double progress() const { return m_progress; }
    bool animated() const { return m_animated; }
    double radian() const { return m_radian; }
    CGFloat radius() const { return m_radius; }
    // The ring's centre in the view (its "center" field; UIView's center is the frame's).
    CGPoint circleCenter() const { return m_center; }
    const std::shared_ptr<CAShapeLayer>& bgCircleLayer() const { return m_bgCircleLayer; }
    const std::shared_ptr<CAShapeLayer>& circleLayer() const { return m_circleLayer; }
    const std::shared_ptr<UILabel>& percentLB() const { return m_percentLB; }
    // The number-counting timer while a count runs.
    const dispatch_source_t& timer() const { return m_timer; }

    // The number's colour for a progress.
    static UIColor colorForProgress(double progress);

private:
    void setUp();
    void rebuildCircleLayer();
    // One step of the count, on the main queue, where the count's state lives.
    void countStep(const dispatch_source_t& timer);
    void stopCounting();

    CGFloat m_radius = 0;
    CGPoint m_center{};
    double m_progress = 0;
    bool m_animated = false;
    double m_radian = 0;
    std::shared_ptr<CAShapeLayer> m_bgCircleLayer;
    std::shared_ptr<CAShapeLayer> m_circleLayer;
    std::shared_ptr<UILabel> m_percentLB;
    dispatch_source_t m_timer;

    // The count in progress: touched on the main queue only.
    struct Count {
        double to = 0;
        double step = 0;
        double value = 0;
        int stepsLeft = 0;
    } m_count;
};
