/*
 * Draws the charging ring with two shape layers and a label. setUp lays the fixed grey ring once;
 * each setProgress replaces the arc layer and, when animated, starts a sweep and a number count of
 * equal length. The count is driven by a timer whose ticks are passed to the main queue, where
 * countStep drops those that do not belong to the current timer.
 */
#include "extras/MMCircleView.h"

#include "platform/foundation/Text.h"
#include "platform/system/SystemLog.h"
#include "platform/ui/CAAnimation.h"
#include "platform/ui/CAShapeLayer.h"
#include "platform/ui/UILabel.h"

#include <algorithm>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;
constexpr CGFloat kRingWidth = 30;
// A little narrower than the grey ring on the same radius, leaving 0.15 of grey on either side.
constexpr CGFloat kArcWidth = 29.7;
constexpr UIColor kRingGrey = UIColor::colorWithRed(220 / 255.0, 220 / 255.0, 220 / 255.0, 1);
constexpr UIColor kChargeGreen = UIColor::colorWithRed(38 / 255.0, 209 / 255.0, 88 / 255.0, 1);
constexpr int kCountSteps = 30;
constexpr double kSweepSeconds = 1.0;
constexpr const char* kStrokeEndKey = "StrokeEndKey";

std::shared_ptr<CAShapeLayer> ringLayer(const CGRect& bounds, UIBezierPath path, UIColor stroke, CGFloat width)
{
    auto layer = CAShapeLayer::layer();
    layer->setFrame(bounds);
    layer->setPath(std::move(path));
    layer->setStrokeColor(stroke);
    // Without this a shape layer fills its path with black, which would cover the middle of the
    // ring.
    layer->setFillColor(std::nullopt);
    layer->setLineWidth(width);
    return layer;
}

} // namespace

std::shared_ptr<MMCircleView> MMCircleView::create(const CGRect& frame)
{
    auto view = UIView::create<MMCircleView>(frame);
    view->setUp();
    return view;
}

void MMCircleView::setUp()
{
    setBackgroundColor(UIColor::clearColor());
    setClipsToBounds(true);

    m_percentLB = UIView::create<UILabel>();
    m_percentLB->setFont(UIFont::boldSystemFontOfSize(50));
    m_percentLB->setAdjustsFontSizeToFitWidth(true);
    m_percentLB->setTextAlignment(NSTextAlignment::Center);
    m_percentLB->setBackgroundColor(UIColor::clearColor());
    m_percentLB->setTextColor(kChargeGreen);
    m_percentLB->setText("0%");
    addSubview(m_percentLB);

    const CGSize size = bounds().size;
    // A stroke lies half on each side of its path. For a width of 300 the radius is 120 and the
    // ring covers 105 to 135, staying 15 inside the view's edge.
    m_radius = size.width * 0.5 - kRingWidth;
    m_center = CGPointMake(size.width * 0.5, size.width * 0.5);
    // The inset of 45 is where the ring's inner edge lies: for a width of 300 the label is 210
    // wide, twice the inner radius of 105.
    m_percentLB->setFrame(CGRectMake(45, (size.height - 40) * 0.5, size.width - 90, 40));

    m_bgCircleLayer = ringLayer(bounds(), UIBezierPath::bezierPathWithArcCenter(m_center, m_radius, -kPi / 2, 2 * kPi, true),
                                kRingGrey, kRingWidth);
    layer()->addSublayer(m_bgCircleLayer);

    // Also builds the first arc layer, so both layers exist once create returns.
    setProgress(0, false);
}

MMCircleView::~MMCircleView()
{
    // Cancels a running timer, which would otherwise go on ticking for a view that is gone.
    stopCounting();
}

UIColor MMCircleView::colorForProgress(double progress)
{
    // The limits belong to the lower band: exactly 0.2 is still red and exactly 0.8 still blue.
    if (progress <= 0.2)
        return UIColor::redColor();
    if (progress <= 0.8)
        return UIColor::systemBlueColor();
    return kChargeGreen;
}

bool MMCircleView::validateValue(double value)
{
    return value >= 0 && value <= 1;
}

void MMCircleView::setProgress(double progress, bool animated)
{
    // Taken before the clamp, with the same result: 1.3 is green like 1.0, and -0.1 is red like 0.
    m_percentLB->setTextColor(colorForProgress(progress));
    if (m_circleLayer)
        m_circleLayer->removeAllAnimations();
    if (!validateValue(progress)) {
        // A caller's mistake; the ring still shows the nearest sound value.
        nv::syslog::write("value是包含0、1之间的数值");
        progress = std::clamp(progress, 0.0, 1.0);
    }
    m_progress = progress;
    m_animated = animated;
    m_radian = progress * 2 * kPi;
    m_percentLB->setText(nv::text::format("%.1f%%", progress * 100));

    // Comes before the sweep, which has to be added to the new layer and not to the one being
    // dropped.
    rebuildCircleLayer();
    if (!animated)
        return;
    // The path already ends at the level, so running strokeEnd from 0 to 1 draws just the arc. The
    // layer's own strokeEnd is 1 by default, so the arc stays whole when the animation ends.
    auto sweep = CABasicAnimation::animationWithKeyPath("strokeEnd");
    sweep->setFromValue(0.0);
    sweep->setToValue(1.0);
    sweep->setDuration(kSweepSeconds);
    m_circleLayer->addAnimation(sweep, kStrokeEndKey);
    scrollNumFromValue(0, progress * 100, kSweepSeconds);
}

void MMCircleView::rebuildCircleLayer()
{
    // Otherwise the arcs would pile up, and a longer old one would show from under a shorter new
    // one.
    if (m_circleLayer)
        m_circleLayer->removeFromSuperlayer();
    // Angle 0 points right, so a quarter turn is taken off both ends to start at the top: 0.25
    // gives a radian of π/2 and an arc from -π/2 to 0, a quarter of the ring.
    m_circleLayer = ringLayer(bounds(),
                              UIBezierPath::bezierPathWithArcCenter(m_center, m_radius, -kPi / 2, m_radian - kPi / 2, true),
                              kChargeGreen, kArcWidth);
    m_circleLayer->setLineCap(kCALineCapRound);
    layer()->addSublayer(m_circleLayer);
}

void MMCircleView::scrollNumFromValue(double from, double to, double seconds)
{
    stopCounting();
    m_percentLB->setText(nv::text::format("%.0f%%", from));
    // Counting from 0 to 80 makes each step about 2.67.
    m_count = {to, (to - from) / kCountSteps, from, kCountSteps};

    // The timer only ticks on its background queue; every step of the count runs on
    // the main queue, which alone reads and writes the count, so the steps cannot
    // race and the count ends on `to` after exactly 30 of them.
    auto timer = dispatch_source_create(DISPATCH_SOURCE_TYPE_TIMER, 0, 0,
                                        dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0));
    // The timer owns its handler, so a strong reference to the timer would keep it alive in a
    // cycle, and one to the view would put off its destructor, which cancels the timer.
    std::weak_ptr<MMCircleView> weakSelf = std::static_pointer_cast<MMCircleView>(shared_from_this());
    std::weak_ptr<DispatchSource> weakTimer = timer;
    // For one second the interval is about 33 ms, with the first tick due at once.
    dispatch_source_set_timer(timer, dispatch_time(DISPATCH_TIME_NOW, 0),
                              static_cast<std::uint64_t>(seconds / kCountSteps * NSEC_PER_SEC), 0);
    dispatch_source_set_event_handler(timer, [weakSelf, weakTimer] {
        dispatch_async(dispatch_get_main_queue(), [weakSelf, weakTimer] {
            auto self = weakSelf.lock();
            auto ticking = weakTimer.lock();
            if (self && ticking)
                self->countStep(ticking);
        });
    });
    // Stored before the timer starts, because countStep accepts only ticks whose timer is the one
    // in m_timer.
    m_timer = timer;
    // A dispatch source is created suspended and gives no tick until resumed.
    dispatch_resume(timer);
}

void MMCircleView::countStep(const dispatch_source_t& timer)
{
    if (timer != m_timer)
        return; // a tick of a count that was replaced
    // Reached one tick after the last step. Writing the target itself removes the rounding error
    // that 30 additions may leave.
    if (m_count.stepsLeft < 1) {
        stopCounting();
        m_percentLB->setText(nv::text::format("%.1f%%", m_count.to));
        return;
    }
    // The target can be reached early, as when counting from 0 to 0: the first tick clears the
    // steps left and the second writes the final text and stops.
    if (m_count.value >= m_count.to) {
        m_count.stepsLeft = 0;
        return;
    }
    m_count.value += m_count.step;
    m_percentLB->setText(nv::text::format("%.1f%%", m_count.value));
    --m_count.stepsLeft;
}

void MMCircleView::stopCounting()
{
    if (m_timer)
        dispatch_source_cancel(m_timer);
    // An empty m_timer also marks ticks still waiting on the main queue as outdated.
    m_timer.reset();
}
