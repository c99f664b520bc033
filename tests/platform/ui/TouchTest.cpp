/*
 * Sends simulated touches into a window and checks what recognizers, buttons and the touch driver
 * make of them. The driver's waits run on the fixture's virtual time, so gesture timing is
 * repeatable and costs no real waiting. Recognizers and controls call closures or target methods
 * that write to counters and lists, which the tests read once the gesture is over. Since one tap
 * can pair with the next, virtual time is let pass between unrelated taps. The last test needs no
 * touch: it renders a button and measures where its title lands.
 */
#include "platform/objc/Runtime.h"
#include "platform/ui/TouchDelivery.h"
#include "platform/ui/TouchDriver.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/UIWindow.h"
#include "tests/support/VirtualTime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {

namespace actions {
// The second string is the method's type encoding: a void return, then self, the selector and one
// object. iconListClass adds the method under this signature at run time.
inline constinit objc::TypedSelector<void(id)> handleDoubleTap{"handleDoubleTap:", "v@:@"};
inline constinit objc::TypedSelector<void(id)> buttonTapped{"buttonTapped:"};
} // namespace actions

// A host view class with an action method added at run time, as extensions add
// "handleDoubleTap:" to a host's icon list view.
objc::Class* iconListClass()
{
    // The static registers the class name once per process, so several tests can share the class.
    static objc::Class* cls = [] {
        objc::Class* c = objc::registerClass("TestIconListView", UIView::objcClass());
        c->addMethod(actions::handleDoubleTap, [](objc::Object* self, SEL, id sender) {
            auto* view = static_cast<UIView*>(self);
            // The tag doubles as a count of recognized double taps; a new view starts at 0.
            view->setTag(view->tag() + 1);
            EXPECT_NE(std::dynamic_pointer_cast<UITapGestureRecognizer>(sender), nullptr);
        });
        return c;
    }();
    return cls;
}

class Touches : public testing::Test {
protected:
    void SetUp() override
    {
        window = UIView::create<UIWindow>(CGRectMake(0, 0, 390, 844));
        window->makeKeyAndVisible();
        time.runUntilIdle();
    }

    nv::test::VirtualTime time;
    // Hands the driver its way of waiting: time between touch events passes on the fixture's
    // virtual clock.
    nv::ui::TouchDriver driver{[this](nv::Duration d) { time.runFor(d); }};
    std::shared_ptr<UIWindow> window;
};

std::shared_ptr<UITapGestureRecognizer> doubleTapOn(const std::shared_ptr<UIView>& view)
{
    // The view is its own target, so a recognized double tap raises its own tag.
    auto recognizer = UIGestureRecognizer::createWithTarget<UITapGestureRecognizer>(view, actions::handleDoubleTap.sel());
    recognizer->setNumberOfTapsRequired(2);
    recognizer->setNumberOfTouchesRequired(1);
    view->addGestureRecognizer(recognizer);
    return recognizer;
}

TEST_F(Touches, ADoubleTapRecognizerFiresOnTwoTapsNotOne)
{
    auto list = UIView::createAs(iconListClass(), CGRectMake(0, 0, 390, 700));
    window->addSubview(list);
    doubleTapOn(list);

    ASSERT_TRUE(driver.tap({100, 100}).ok());
    // Longer than a double tap may take, so this tap cannot count as the first of the pair below.
    time.runFor(1s);
    EXPECT_EQ(list->tag(), 0);

    ASSERT_TRUE(driver.doubleTap({100, 100}).ok());
    EXPECT_EQ(list->tag(), 1);

    // Two taps too far apart in time are two single taps.
    ASSERT_TRUE(driver.tap({100, 100}).ok());
    time.runFor(500ms);
    ASSERT_TRUE(driver.tap({100, 100}).ok());
    EXPECT_EQ(list->tag(), 1);

    // Two taps far apart on the screen neither.
    time.runFor(1s);
    ASSERT_TRUE(driver.tap({50, 50}).ok());
    // 100 ms is short enough for a double tap, so it is the distance alone that keeps these two
    // apart.
    time.runFor(100ms);
    ASSERT_TRUE(driver.tap({300, 500}).ok());
    EXPECT_EQ(list->tag(), 1);

    // A double tap on a subview reaches the list's recognizer too.
    auto icon = UIView::create(CGRectMake(200, 200, 60, 60));
    list->addSubview(icon);
    time.runFor(1s);
    ASSERT_TRUE(driver.doubleTap({230, 230}).ok());
    EXPECT_EQ(list->tag(), 2);
}

TEST_F(Touches, RecognizersOfOneTouchDoNotRecognizeTogether)
{
    auto list = UIView::createAs(iconListClass(), CGRectMake(0, 0, 390, 700));
    window->addSubview(list);
    auto first = doubleTapOn(list);
    auto second = doubleTapOn(list);
    ASSERT_TRUE(driver.doubleTap({100, 100}).ok());
    // One and not two: the recognizer that fires first shuts out the other.
    EXPECT_EQ(list->tag(), 1);
    EXPECT_EQ(first->state(), UIGestureRecognizerState::Possible); // both reset once the touch is over
    EXPECT_EQ(second->state(), UIGestureRecognizerState::Possible);
}

// A recognizer whose view has gone (removed and released while its finger moves)
// still takes setTranslation:inView: with that view, nil by now, and goes on in
// window points.
TEST_F(Touches, APanWhoseViewIsGoneStillTakesATranslation)
{
    auto surface = UIView::create(CGRectMake(0, 0, 390, 844));
    window->addSubview(surface);
    auto pan = objc::make<UIPanGestureRecognizer>();
    surface->addGestureRecognizer(pan);
    std::vector<CGPoint> translations;
    std::weak_ptr<UIView> weakSurface = surface;
    pan->addAction([&](UIGestureRecognizer& r) {
        auto& recognizer = static_cast<UIPanGestureRecognizer&>(r);
        // The first report takes the view out of the window and drops the test's own reference.
        // The local view still holds it until this block closes, so the calls below have to stand
        // outside the block to meet a null view.
        if (auto view = recognizer.view()) {
            view->removeFromSuperview();
            surface.reset();
        }
        recognizer.setTranslation({0, 0}, recognizer.view().get());
        translations.push_back(recognizer.translationInView(recognizer.view().get()));
    });
    ASSERT_TRUE(driver.drag({{100, 100}, {200, 100}}, 0.3).ok());
    // The first report came with the view still there, so at least one more must have come without
    // it.
    ASSERT_GE(translations.size(), 2u);
    EXPECT_EQ(translations.back(), CGPointMake(0, 0)) << "each report starts again from where the finger is";
}

TEST_F(Touches, APanReportsItsTranslationAndStates)
{
    auto surface = UIView::create(CGRectMake(0, 0, 390, 844));
    window->addSubview(surface);
    auto pan = objc::make<UIPanGestureRecognizer>();
    surface->addGestureRecognizer(pan);
    std::vector<UIGestureRecognizerState> states;
    std::vector<CGPoint> translations;
    pan->addAction([&](UIGestureRecognizer& r) {
        states.push_back(r.state());
        translations.push_back(static_cast<UIPanGestureRecognizer&>(r).translationInView(surface.get()));
    });

    ASSERT_TRUE(driver.drag({{100, 100}, {200, 100}, {200, 160}}, 0.5).ok());
    // One report for each movement event after the start (30 over half a second).
    ASSERT_GE(states.size(), 25u);
    EXPECT_EQ(states.front(), UIGestureRecognizerState::Began);
    EXPECT_EQ(states.back(), UIGestureRecognizerState::Ended);
    for (size_t i = 1; i + 1 < states.size(); ++i)
        EXPECT_EQ(states[i], UIGestureRecognizerState::Changed);
    // End minus start: (200 - 100, 160 - 100). It is the offset in the surface's coordinates, not
    // the length of the path.
    EXPECT_EQ(translations.back(), CGPointMake(100, 60));
    // A pan begins once the finger has passed the hysteresis, and the first report includes that
    // distance instead of starting from zero.
    EXPECT_GT(translations.front().x, UIPanGestureRecognizer::kHysteresis);
    EXPECT_EQ(pan->state(), UIGestureRecognizerState::Possible); // reset after the gesture

    // In a view scaled twice as large, the same drag is half as long.
    surface->setTransform(CGAffineTransformMakeScale(2, 2));
    translations.clear();
    // 100 points in the window divided by the scale of 2 are 50 in the surface.
    ASSERT_TRUE(driver.swipe({150, 400}, {250, 400}).ok());
    EXPECT_NEAR(translations.back().x, 50, 1e-9);
    surface->setTransform(CGAffineTransformIdentity);

    // A finger that hardly moves is no pan: nothing is reported.
    states.clear();
    // Five points are too short a way for the pan to begin, so not even a Began is reported.
    ASSERT_TRUE(driver.drag({{100, 100}, {105, 100}}, 0.2).ok());
    EXPECT_TRUE(states.empty());

    // A pan the system takes away ends cancelled.
    auto touch = nv::ui::touchDown({100, 100});
    ASSERT_TRUE(touch.ok());
    // A jump of 50 points begins the pan, so that the cancel has a running gesture to end.
    nv::ui::touchMove(*touch, {150, 100});
    nv::ui::touchCancel(*touch);
    EXPECT_EQ(states.back(), UIGestureRecognizerState::Cancelled);
}

class Target : public NSObject {
    NV_OBJC_CLASS(Target, NSObject)
public:
    static void registerMethods(objc::Class* cls)
    {
        cls->addMethod(actions::buttonTapped, [](objc::Object* self, SEL, id sender) {
            static_cast<Target*>(self)->senders.push_back(sender);
        });
    }
    std::vector<id> senders;
};

TEST_F(Touches, AButtonSendsItsActionOnTouchUpInside)
{
    auto button = UIButton::buttonWithType(UIButtonType::Custom);
    button->setFrame(CGRectMake(100, 100, 120, 44));
    button->setTitle("确定", UIControlStateNormal);
    window->addSubview(button);
    auto target = objc::make<Target>();
    button->addTarget(target, actions::buttonTapped.sel(), UIControlEventTouchUpInside);
    std::vector<unsigned long> events;
    // isHighlighted is pushed as a number, so a single 1 means one touch down with the button
    // already highlighted.
    button->addAction([&](UIControl& c) { events.push_back(c.isHighlighted()); }, UIControlEventTouchDown);

    ASSERT_TRUE(driver.tapText("确定").ok());
    ASSERT_EQ(target->senders.size(), 1u);
    EXPECT_EQ(target->senders[0], button);
    EXPECT_EQ(events, std::vector<unsigned long>{1}); // highlighted while down
    EXPECT_FALSE(button->isHighlighted());

    // Dragged far away and lifted there: touch up outside, no action.
    ASSERT_TRUE(driver.drag({{160, 120}, {160, 400}}, 0.3).ok());
    EXPECT_EQ(target->senders.size(), 1u);

    // A single-tap recognizer of an ancestor does not take the button's tap.
    auto tap = objc::make<UITapGestureRecognizer>();
    int taps = 0;
    tap->addAction([&](UIGestureRecognizer&) { ++taps; });
    window->addGestureRecognizer(tap);
    time.runFor(1s);
    ASSERT_TRUE(driver.tapView(*button).ok());
    EXPECT_EQ(target->senders.size(), 2u);
    EXPECT_EQ(taps, 0);
    ASSERT_TRUE(driver.tap({300, 600}).ok()); // elsewhere it recognizes
    EXPECT_EQ(taps, 1);

    // The target is held weakly: once it is gone nothing is sent.
    target.reset();
    time.runFor(1s);
    // The list of senders went with the target, so what is left to check is that the tap still
    // goes through.
    EXPECT_TRUE(driver.tapView(*button).ok());
}

TEST_F(Touches, TheDriverFindsViewsAndReportsWhatItCannotReach)
{
    auto label = UIView::create<UILabel>(CGRectMake(0, 0, 100, 30));
    label->setText("设置");
    label->setAccessibilityIdentifier("settings-label");
    window->addSubview(label);
    EXPECT_EQ(nv::ui::findViewByText("设置"), label);
    EXPECT_EQ(nv::ui::findViewByAccessibilityIdentifier("settings-label"), label);
    EXPECT_EQ(nv::ui::findViewByText("没有"), nullptr);

    auto center = nv::ui::TouchDriver::screenCenterOf(*label);
    ASSERT_TRUE(center.ok());
    EXPECT_EQ(*center, CGPointMake(50, 15));

    // The same text was found above, so it is the hiding that makes the search and the tap by text
    // miss it.
    label->setHidden(true);
    EXPECT_EQ(nv::ui::findViewByText("设置"), nullptr);
    auto missing = driver.tapText("设置");
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().message.find("设置"), std::string::npos);

    window->setHidden(true);
    auto nowhere = driver.tap({10, 10});
    ASSERT_FALSE(nowhere.ok());
    EXPECT_NE(nowhere.error().message.find("no visible window"), std::string::npos);
}

} // namespace

namespace {

// The leftmost and rightmost columns where the window's pixels are not white.
std::pair<int, int> inkColumns(const UIWindow& window)
{
    auto surface = nv::render::renderWindow(window, 1);
    cairo_surface_flush(surface.get());
    const int width = cairo_image_surface_get_width(surface.get());
    const int height = cairo_image_surface_get_height(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    // An all-white window leaves these as they are, so first > last means no ink.
    int first = width, last = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint32_t pixel;
            std::memcpy(&pixel, data + y * stride + x * 4, 4);
            if ((pixel & 0xFFFFFFu) != 0xFFFFFFu) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    return {first, last};
}

TEST(ButtonContent, TheTitleSitsWhereTheContentAlignmentSays)
{
    auto window = UIView::create<UIWindow>(CGRectMake(0, 0, 300, 40));
    window->setBackgroundColor(UIColor::whiteColor());
    auto button = UIButton::buttonWithType(UIButtonType::Custom);
    button->setFrame(CGRectMake(0, 0, 300, 40));
    button->setTitle(std::string("链接"), UIControlStateNormal);
    button->setTitleColor(UIColor::blackColor(), UIControlStateNormal);
    window->addSubview(button);
    window->makeKeyAndVisible();

    window->layoutIfNeeded();
    const auto centred = inkColumns(*window);
    // The midpoint of the ink is compared with the middle of 300 columns; the 3 leaves room for
    // blank margins around the glyphs.
    EXPECT_NEAR((centred.first + centred.second) / 2.0, 150, 3) << "centred by default";

    button->setContentHorizontalAlignment(UIControlContentHorizontalAlignment::Left);
    window->layoutIfNeeded();
    EXPECT_LE(inkColumns(*window).first, 2) << "left-aligned content starts at the left edge";
    button->setContentHorizontalAlignment(UIControlContentHorizontalAlignment::Right);
    window->layoutIfNeeded();
    // The last column is 299, so the title may stop up to 3 columns short of the right edge.
    EXPECT_GE(inkColumns(*window).second, 296);
}

} // namespace
