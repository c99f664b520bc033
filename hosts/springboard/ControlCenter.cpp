/*
 * Builds the control center's window once, hidden, and then only shows and hides it. The tiles sit
 * on a grid of fixed cells: cell turns grid positions into frames, tile draws the plain rounded
 * box, and the connectivity and slider tiles add their own content to it. present and dismiss get
 * the window through its selector and send a message for each change, in an order that leaves the
 * window visible while either message is handled.
 */
#include "hosts/springboard/ControlCenter.h"

#include "hosts/springboard/ShellSelectors.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"

#include <string>

namespace {

// Above the lock screen.
constexpr UIWindowLevel kControlCenterLevel = UIWindowLevelStatusBar + 100;
constexpr CGFloat kUnit = 74;
constexpr CGFloat kGap = 14;
constexpr CGFloat kLeft = 24;
constexpr CGFloat kTop = 90;

// A span of several cells also covers the gaps between them. cell(2, 0, 2, 2) starts at x = 24 + 2
// * 88 = 200 and y = 90, and is 2 * 74 + 14 = 162 points wide and high.
CGRect cell(int column, int row, int columns, int rows)
{
    return CGRectMake(kLeft + column * (kUnit + kGap), kTop + row * (kUnit + kGap), columns * kUnit + (columns - 1) * kGap,
                      rows * kUnit + (rows - 1) * kGap);
}

std::shared_ptr<UILabel> tileLabel(const std::string& text, const CGRect& frame, CGFloat size)
{
    auto label = UIView::create<UILabel>(frame);
    label->setText(text);
    label->setFont(UIFont::systemFontOfSize(size));
    label->setTextColor(UIColor::whiteColor());
    label->setTextAlignment(NSTextAlignment::Center);
    label->setNumberOfLines(2);
    return label;
}

std::shared_ptr<UIView> tile(const CGRect& frame, const std::string& title)
{
    auto view = UIView::create(frame);
    view->setBackgroundColor(UIColor::colorWithWhite(0.18, 0.88));
    // Tiles one cell wide or high, 74 points, get the smaller radius; a tile of two by two cells,
    // 162 points, gets 24.
    view->layer()->setCornerRadius(frame.size.width < 100 || frame.size.height < 100 ? 18 : 24);
    // An empty title leaves out the label, for callers that place their own content.
    if (!title.empty())
        view->addSubview(tileLabel(title, CGRectMake(6, frame.size.height - 40, frame.size.width - 12, 34), 12));
    return view;
}

// A round switch of the connectivity module, lit in its colour when on.
std::shared_ptr<UIView> roundSwitch(CGFloat x, CGFloat y, UIColor color)
{
    auto view = UIView::create(CGRectMake(x, y, 58, 58));
    view->setBackgroundColor(color);
    // Half of the side of 58, which makes the square a circle.
    view->layer()->setCornerRadius(29);
    return view;
}

std::shared_ptr<UIView> connectivityTile()
{
    auto view = tile(cell(0, 0, 2, 2), "");
    const UIColor off = UIColor::colorWithWhite(0.45, 1);
    // Two circles of 58 with a gap of 14 take 130 of the tile's 162 points, so offsets 16 and 88
    // leave 16 at each edge.
    view->addSubview(roundSwitch(16, 16, off));
    view->addSubview(roundSwitch(88, 16, UIColor::colorWithRed(0.2, 0.78, 0.35, 1)));
    view->addSubview(roundSwitch(16, 88, UIColor::colorWithRed(0.04, 0.52, 1, 1)));
    view->addSubview(roundSwitch(88, 88, UIColor::colorWithRed(0.04, 0.52, 1, 1)));
    return view;
}

std::shared_ptr<UIView> sliderTile(int column, const std::string& title, CGFloat level)
{
    auto view = tile(cell(column, 2, 1, 2), "");
    const CGRect bounds = view->bounds();
    // The fill grows from the bottom. At level 0.6 in a tile 162 points high it is 97.2 high and
    // starts at y = 64.8.
    auto fill = UIView::create(CGRectMake(0, bounds.size.height * (1 - level), bounds.size.width, bounds.size.height * level));
    fill->setBackgroundColor(UIColor::colorWithWhite(0.95, 1));
    view->addSubview(fill);
    // Cuts the fill's square corners to the tile's rounded outline.
    view->setClipsToBounds(true);
    // Added after the fill so that the title is drawn over it.
    auto label = tileLabel(title, CGRectMake(0, 10, bounds.size.width, 20), 12);
    view->addSubview(label);
    return view;
}

std::shared_ptr<UIWindow> buildWindow()
{
    const CGRect screen = UIScreen::mainScreen()->bounds();
    auto window = UIView::create<UIWindow>(screen);
    window->setWindowLevel(kControlCenterLevel);
    auto content = UIView::create(screen);
    window->addSubview(content);
    auto dim = UIView::create(screen);
    dim->setBackgroundColor(UIColor::colorWithWhite(0, 0.6));
    // Added before the modules, so the dimming lies behind the tiles.
    content->addSubview(dim);
    auto modules = UIView::create<CCUIScrollView>(screen);
    modules->setContentSize(screen.size);
    content->addSubview(modules);

    modules->addSubview(connectivityTile());
    auto music = tile(cell(2, 0, 2, 2), "");
    music->addSubview(tileLabel("未在播放", CGRectMake(0, 60, music->bounds().size.width, 40), 15));
    modules->addSubview(music);
    modules->addSubview(tile(cell(0, 2, 1, 1), "屏幕方向锁定"));
    modules->addSubview(tile(cell(1, 2, 1, 1), "专注模式"));
    modules->addSubview(tile(cell(0, 3, 2, 1), "屏幕镜像"));
    // The sliders fill rows 2 and 3 of the two right columns, beside the tiles just placed on the
    // left.
    modules->addSubview(sliderTile(2, "亮度", 0.6));
    modules->addSubview(sliderTile(3, "音量", 0.4));
    const char* small[] = {"手电筒", "计时器", "计算器", "相机"};
    for (int i = 0; i < 4; ++i)
        modules->addSubview(tile(cell(i, 4, 1, 1), small[i]));
    window->setHidden(true);
    return window;
}

} // namespace

SBControlCenterController::SBControlCenterController() : m_window(buildWindow()) {}

void SBControlCenterController::registerMethods(objc::Class* cls)
{
    cls->addMethod(sel::window, [](objc::Object* self, SEL) { return static_cast<SBControlCenterController*>(self)->m_window; });
    // Both are empty: they exist to be sent by present and dismiss, as points where other code can
    // join in.
    cls->addMethod(sel::_willPresent, [](objc::Object*, SEL) {});
    cls->addMethod(sel::_willDismiss, [](objc::Object*, SEL) {});
}

void SBControlCenterController::present()
{
    auto window = objc::send(this, sel::window);
    // A replaced window method may return null; the message below is still sent then.
    if (window) {
        window->setHidden(false);
        window->setNeedsLayout();
        // Laid out at once, so that whoever handles _willPresent finds final frames.
        window->layoutIfNeeded();
    }
    objc::send(this, sel::_willPresent);
}

void SBControlCenterController::dismiss()
{
    objc::send(this, sel::_willDismiss);
    if (auto window = objc::send(this, sel::window))
        window->setHidden(true);
}
