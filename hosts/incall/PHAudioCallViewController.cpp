/*
 * Builds and updates the interface of one call. Loading the view runs buildCallInterface(), which
 * asks for the picture and blur by message and lays the labels and two groups of buttons over
 * them. After that, showCall() fills in the number and each state message ends in showState(),
 * which picks the text and the group to show. Button taps do not change the state here; they only
 * ask the device for the next step.
 */
#include "hosts/incall/PHAudioCallViewController.h"

#include "platform/device/control/DeviceRequests.h"
#include "platform/system/SystemLog.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIGraphicsImageContext.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIVisualEffectView.h"

#include <cairo.h>

#include <string>

namespace {

constexpr CGFloat kButton = 76;

// The picture behind a call without a contact photo: a dark slate gradient.
std::shared_ptr<const UIImage> callBackdrop(const CGSize& size)
{
    // The size is cut to whole points, which are whole pixels at scale 1.
    const int width = static_cast<int>(size.width);
    const int height = static_cast<int>(size.height);
    UIGraphicsBeginImageContextWithOptions(CGSizeMake(width, height), false, 1);
    cairo_t* cr = UIGraphicsGetCurrentContext();
    // Both ends have x = 0, so the colour changes only from top to bottom.
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 0, height);
    cairo_pattern_add_color_stop_rgb(gradient, 0, 0.27, 0.31, 0.36);
    cairo_pattern_add_color_stop_rgb(gradient, 1, 0.10, 0.11, 0.14);
    cairo_set_source(cr, gradient);
    cairo_paint(cr);
    // Drops this function's reference; the context holds its own while the pattern is its source.
    cairo_pattern_destroy(gradient);
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return image;
}

std::shared_ptr<UILabel> makeLabel(const CGRect& frame, const UIFont& font)
{
    auto label = UIView::create<UILabel>(frame);
    label->setFont(font);
    label->setTextColor(UIColor::whiteColor());
    label->setTextAlignment(NSTextAlignment::Center);
    return label;
}

// A round button with its title below; a tap on it asks the device for the call's
// next step ("connect", "hangup"), when it has one.
std::shared_ptr<UIView> roundButton(CGFloat x, CGFloat y, UIColor color, const std::string& title,
                                    const std::string& step = "")
{
    // The holder is 96 wide and 102 high. The circle is inset by 10 on each side, and its corner
    // radius of 38 is half its width. The title runs from y = 82 to 100.
    auto holder = UIView::create(CGRectMake(x, y, kButton + 20, kButton + 26));
    auto circle = UIView::create(CGRectMake(10, 0, kButton, kButton));
    circle->setBackgroundColor(color);
    circle->layer()->setCornerRadius(kButton / 2);
    holder->addSubview(circle);
    holder->addSubview(makeLabel(CGRectMake(0, kButton + 6, kButton + 20, 18), UIFont::systemFontOfSize(13)));
    // The label just added is the last subview. Adding another view between these two lines would
    // make the cast wrong.
    std::static_pointer_cast<UILabel>(holder->subviews().back())->setText(title);
    // Without a step the button gets no recognizer, as with the six keys of the call group.
    if (!step.empty()) {
        auto tap = objc::make<UITapGestureRecognizer>();
        // The step is copied into the action, because the tap comes long after the argument's
        // lifetime. A failed request is only logged and the screen stays as it was.
        tap->addAction([step](UIGestureRecognizer&) {
            if (auto asked = nv::device::control::askDevice("Call", {step, ""}); !asked)
                nv::syslog::write("call screen: " + asked.error().message);
        });
        holder->addGestureRecognizer(tap);
    }
    return holder;
}

const char* stateText(unsigned short state)
{
    switch (state) {
    case PHCallStateIncoming:
        return "来电";
    case PHCallStateDialing:
        return "正在呼叫…";
    case PHCallStateAlerting:
        return "正在响铃…";
    case PHCallStateConnected:
        return "00:00";
    case PHCallStateHeld:
        return "保持";
    case PHCallStateHungUp:
    case PHCallStateEnded:
        return "通话结束";
    }
    // Reached for 0, the value before any state is set, and for numbers outside the enum.
    return "";
}

} // namespace

void PHAudioCallViewController::registerMethods(objc::Class* cls)
{
    cls->addMethod(sel::viewDidLoad, [](objc::Object* self, SEL) {
        // The superclass's method runs first, looked up from this class so that it does not find
        // this same method again.
        objc::sendSuper(PHAudioCallViewController::objcClass(), self, sel::viewDidLoad);
        static_cast<PHAudioCallViewController*>(self)->buildCallInterface();
    });
    cls->addMethod(sel::viewDidLayoutSubviews, [](objc::Object* self, SEL) {
        objc::sendSuper(PHAudioCallViewController::objcClass(), self, sel::viewDidLayoutSubviews);
    });
    // The animated flag is ignored. The state is stored even before the view is loaded, and
    // buildCallInterface() then shows it.
    cls->addMethod(sel::setCurrentState_animated, [](objc::Object* self, SEL, unsigned short state, bool) {
        auto* controller = static_cast<PHAudioCallViewController*>(self);
        controller->m_state = state;
        controller->showState();
    });
    cls->addMethod(sel::backgroundImageView, [](objc::Object* self, SEL) {
        auto* controller = static_cast<PHAudioCallViewController*>(self);
        // Made on the first request and kept, so later callers get the very view that is on the
        // screen.
        if (!controller->m_backgroundImage) {
            const CGRect screen = UIScreen::mainScreen()->bounds();
            controller->m_backgroundImage = UIView::create<UIImageView>(screen);
            controller->m_backgroundImage->setImage(callBackdrop(screen.size));
            controller->m_backgroundImage->setContentMode(UIViewContentMode::ScaleAspectFill);
        }
        return controller->m_backgroundImage;
    });
    cls->addMethod(sel::backgroundEffectView, [](objc::Object*, SEL) {
        // Unlike the picture, a new view for each request: asking again does not give the one on
        // the screen.
        auto blur = UIVisualEffectView::createWithEffect(UIBlurEffect::effectWithStyle(UIBlurEffectStyle::Dark),
                                                         UIScreen::mainScreen()->bounds());
        return blur;
    });
}

void PHAudioCallViewController::buildCallInterface()
{
    auto root = view();
    root->setBackgroundColor(std::nullopt);
    // Positions are worked out once from the bounds at loading; the layout method above does not
    // move them.
    const CGFloat width = root->bounds().size.width;
    const CGFloat height = root->bounds().size.height;
    // Each asked once; whatever they give is what the screen shows behind the call.
    if (auto picture = objc::send(this, sel::backgroundImageView))
        root->addSubview(picture);
    // Added after the picture and before the labels, so it covers the one and not the others. A
    // null from either getter just leaves that layer out.
    if (auto blur = objc::send(this, sel::backgroundEffectView))
        root->addSubview(blur);

    m_name = makeLabel(CGRectMake(20, 110, width - 40, 44), UIFont::systemFontOfSize(32));
    root->addSubview(m_name);
    m_status = makeLabel(CGRectMake(20, 160, width - 40, 24), UIFont::systemFontOfSize(18));
    root->addSubview(m_status);

    m_answerButtons = UIView::create(CGRectMake(0, height - 220, width, 110));
    m_answerButtons->addSubview(roundButton(42, 0, UIColor::colorWithRed(1, 0.23, 0.19, 1), "拒绝", "hangup"));
    // Mirrors the decline button. At width 390, x is 252 and the 96-wide holder ends at 348, which
    // leaves 42 on the right.
    m_answerButtons->addSubview(roundButton(width - 42 - kButton - 20, 0, UIColor::colorWithRed(0.2, 0.78, 0.35, 1), "接听", "connect"));
    root->addSubview(m_answerButtons);

    m_callButtons = UIView::create(CGRectMake(0, height - 470, width, 400));
    const char* titles[] = {"静音", "拨号键盘", "扬声器", "添加通话", "视频通话", "通讯录"};
    const UIColor key = UIColor::colorWithWhite(1, 0.22);
    // Four equal gaps around three columns. At width 390 the gap is 25.5 and the columns start at
    // 25.5, 147 and 268.5. The end button below also starts at 147, under the middle column.
    const CGFloat pitch = (width - 3 * (kButton + 20)) / 4;
    for (int i = 0; i < 6; ++i)
        m_callButtons->addSubview(roundButton(pitch + (i % 3) * (kButton + 20 + pitch), (i / 3) * 120.0, key, titles[i]));
    m_callButtons->addSubview(roundButton((width - kButton - 20) / 2, 250, UIColor::colorWithRed(1, 0.23, 0.19, 1), "结束", "hangup"));
    root->addSubview(m_callButtons);
    showState();
}

// Needs a loaded view: without the name label the number is fetched but not shown or kept.
void PHAudioCallViewController::showCall(const std::shared_ptr<TUProxyCall>& call)
{
    auto handle = objc::send(call, sel::handle);
    if (m_name)
        m_name->setText(objc::send(handle, sel::value));
}

void PHAudioCallViewController::showState()
{
    // The status label stands for the whole interface: buildCallInterface() makes both groups
    // before its own call here, so they need no check.
    if (!m_status)
        return;
    m_status->setText(stateText(m_state));
    // State 1 shows only the answer buttons, 2 to 7 only the call buttons, and 0 neither.
    m_answerButtons->setHidden(m_state != PHCallStateIncoming);
    m_callButtons->setHidden(m_state == PHCallStateIncoming || m_state == 0);
}
