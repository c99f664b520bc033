/*
 * Drives switches, sliders and gesture recognizers with simulated touches and checks which changes
 * get reported. A fixture gives each test a key window, virtual time and a touch driver. The tests
 * add a view to the window, tap or drag, and compare what action lambdas collected. Two of them
 * put a control inside a table cell, where the row must not react as well, and one replaces a
 * method in the runtime.
 */
#include "../tables/TableFixtures.h"

#include "tests/support/VirtualTime.h"
#include "platform/objc/Runtime.h"
#include "platform/ui/TouchDriver.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/controls/UISlider.h"
#include "platform/ui/controls/UISwitch.h"

#include <gtest/gtest.h>

namespace {

using nv::test::numberedRows;
using nv::test::TestRows;

// A gesture delegate whose answers the test sets.
class GestureRules : public NSObject {
    NV_OBJC_CLASS(GestureRules, NSObject)
public:
    static void registerMethods(objc::Class* cls)
    {
        // Both answers are read from the object at the time of the call, so a test can change them
        // between two drags.
        cls->addMethod(sel::gestureRecognizer_shouldReceiveTouch, [](objc::Object* self, SEL, UIGestureRecognizer*, UITouch*) {
            return static_cast<GestureRules*>(self)->receive;
        });
        cls->addMethod(sel::gestureRecognizer_shouldRecognizeSimultaneouslyWithGestureRecognizer,
                       [](objc::Object* self, SEL, UIGestureRecognizer*, UIGestureRecognizer*) {
                           return static_cast<GestureRules*>(self)->together;
                       });
    }
    bool receive = true;
    bool together = false;
};

class Controls : public testing::Test {
protected:
    void SetUp() override
    {
        window = UIView::create<UIWindow>(CGRectMake(0, 0, 390, 844));
        window->makeKeyAndVisible();
    }

    nv::test::VirtualTime time;
    // Declared after time, which its callback uses: a wait inside a gesture moves the virtual
    // clock instead of sleeping.
    nv::ui::TouchDriver driver{[this](nv::Duration d) { time.runFor(d); }};
    std::shared_ptr<UIWindow> window;
};

TEST_F(Controls, ATapTogglesASwitchAndSetOnSendsNothing)
{
    auto toggle = UIView::create<UISwitch>(CGRectMake(100, 100, 10, 10));
    EXPECT_EQ(toggle->frame().size, UISwitch::kSize);
    window->addSubview(toggle);
    std::vector<bool> changes;
    toggle->addAction([&](UIControl& c) { changes.push_back(static_cast<UISwitch&>(c).isOn()); }, UIControlEventValueChanged);
    // Leaves the switch on without a report, so the first tap reports false and the second true.
    toggle->setOn(true, true);
    EXPECT_TRUE(changes.empty());
    ASSERT_TRUE(driver.tapView(*toggle).ok());
    ASSERT_TRUE(driver.tapView(*toggle).ok());
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));
}

TEST_F(Controls, ATapOnASwitchInACellDoesNotSelectTheRow)
{
    auto source = objc::make<TestRows>();
    source->sections = {numberedRows("Row", 3)};
    auto table = UITableView::create(CGRectMake(0, 100, 390, 400));
    table->setDataSource(source);
    table->setTableDelegate(source);
    window->addSubview(table);
    window->layoutIfNeeded();
    auto cell = table->cellForRowAtIndexPath(*NSIndexPath::indexPathForRow(1, 0));
    auto toggle = UIView::create<UISwitch>(CGRectMake(300, 6, 0, 0));
    cell->contentView()->addSubview(toggle);
    ASSERT_TRUE(driver.tapView(*toggle).ok());
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(source->selected.empty());
    EXPECT_EQ(table->indexPathForSelectedRow(), nullptr);
}

TEST_F(Controls, ASliderFollowsItsThumbAndEndsExactlyAtItsBounds)
{
    auto slider = UIView::create<UISlider>(CGRectMake(100, 50, 270, 40));
    slider->setMinimumValue(0);
    slider->setMaximumValue(255);
    slider->setValue(246, false);
    window->addSubview(slider);
    std::vector<float> values;
    slider->addAction([&](UIControl& c) { values.push_back(static_cast<UISlider&>(c).value()); }, UIControlEventValueChanged);
    slider->setValue(100, true);
    EXPECT_TRUE(values.empty());
    EXPECT_EQ(slider->value(), 100);

    // Worked out afresh before each drag, because the thumb moves with the value. A null target
    // view means window coordinates, which the driver takes.
    auto thumb = [&] {
        CGRect r = slider->thumbRect();
        return slider->convertPointToView({CGRectGetMidX(r), CGRectGetMidY(r)}, nullptr);
    };
    CGPoint start = thumb();
    // 400 points is more than the slider's whole width of 270, so the finger overshoots and the
    // value must stop at exactly 255.
    ASSERT_TRUE(driver.drag({start, {start.x + 400, start.y}}, 0.5).ok());
    EXPECT_GT(values.size(), 5u);
    EXPECT_EQ(slider->value(), 255.0f);
    EXPECT_EQ(values.back(), 255.0f);
    start = thumb();
    ASSERT_TRUE(driver.drag({start, {start.x - 1000, start.y + 30}}, 0.5).ok());
    EXPECT_EQ(slider->value(), 0.0f);

    // A drag that starts on the bare track does not move the thumb.
    values.clear();
    // At value 0 the thumb sits at the left end, near x 100, so x 300 touches the track well away
    // from it.
    ASSERT_TRUE(driver.drag({{300, 70}, {350, 70}}, 0.3).ok());
    EXPECT_TRUE(values.empty());

    // Not continuous: one report, when the finger is lifted.
    slider->setContinuous(false);
    start = thumb();
    ASSERT_TRUE(driver.drag({start, {start.x + 100, start.y}}, 0.5).ok());
    EXPECT_EQ(values.size(), 1u);
}

TEST_F(Controls, AHeldSliderThumbKeepsARowSwipeFromStarting)
{
    auto source = objc::make<TestRows>();
    source->sections = {numberedRows("Row", 3)};
    auto table = UITableView::create(CGRectMake(0, 100, 390, 400));
    table->setDataSource(source);
    table->setTableDelegate(source);
    window->addSubview(table);
    window->layoutIfNeeded();
    auto cell = table->cellForRowAtIndexPath(*NSIndexPath::indexPathForRow(0, 0));
    auto slider = UIView::create<UISlider>(CGRectMake(100, 2, 270, 40));
    // Full value puts the thumb at the right end. Dragging 200 points left on a slider 270 wide
    // goes past the middle, hence a value below 0.5.
    slider->setValue(1, false);
    cell->contentView()->addSubview(slider);
    CGRect r = slider->thumbRect();
    CGPoint start = slider->convertPointToView({CGRectGetMidX(r), CGRectGetMidY(r)}, nullptr);
    ASSERT_TRUE(driver.drag({start, {start.x - 200, start.y}}, 0.4).ok());
    EXPECT_LT(slider->value(), 0.5f);
    // TestRows answers the commit method, so a leftward drag over the row could otherwise bring up
    // its delete button.
    EXPECT_EQ(table->indexPathOfDeleteConfirmation(), nullptr);
}

TEST_F(Controls, TrackingIsDispatchedThroughTheRuntime)
{
    // Statics, because the replacement captures nothing and must still reach the saved
    // implementation and the counter.
    static objc::IMP previous;
    static int begins = 0;
    // The hook goes on UIControl while the touch lands on a UISwitch, so the count shows that
    // tracking passes through the base class's method. Calling previous keeps the switch working.
    ASSERT_TRUE(MSHookMessageEx(UIControl::objcClass(), sel::beginTrackingWithTouch_withEvent,
                                [](objc::Object* self, SEL, UITouch* touch, UIEvent* event) {
                                    ++begins;
                                    return objc::call(previous, self, sel::beginTrackingWithTouch_withEvent, touch, event);
                                },
                                &previous));
    auto toggle = UIView::create<UISwitch>(CGRectMake(100, 100, 0, 0));
    window->addSubview(toggle);
    ASSERT_TRUE(driver.tapView(*toggle).ok());
    EXPECT_EQ(begins, 1);
    EXPECT_TRUE(toggle->isOn());
    // A hook belongs to the class, not to this test, so the saved implementation goes back for the
    // tests that follow in the same process.
    ASSERT_TRUE(MSHookMessageEx(UIControl::objcClass(), sel::beginTrackingWithTouch_withEvent.sel(), previous, nullptr));
}

TEST_F(Controls, AGestureDelegateFiltersTouchesAndLetsRecognizersShareThem)
{
    auto surface = UIView::create(window->bounds());
    window->addSubview(surface);
    auto rules = objc::make<GestureRules>();
    auto first = objc::make<UIPanGestureRecognizer>();
    auto second = objc::make<UIPanGestureRecognizer>();
    int firstSteps = 0, secondSteps = 0;
    first->addAction([&](UIGestureRecognizer&) { ++firstSteps; });
    second->addAction([&](UIGestureRecognizer&) { ++secondSteps; });
    // Just the first recognizer gets a delegate; the second keeps the default behaviour
    // throughout.
    first->setDelegate(rules);
    surface->addGestureRecognizer(first);
    surface->addGestureRecognizer(second);

    ASSERT_TRUE(driver.drag({{100, 300}, {100, 500}}, 0.3).ok());
    EXPECT_GT(firstSteps, 0);
    EXPECT_EQ(secondSteps, 0); // the first took the touch

    rules->together = true;
    firstSteps = secondSteps = 0;
    ASSERT_TRUE(driver.drag({{100, 300}, {100, 500}}, 0.3).ok());
    EXPECT_GT(firstSteps, 0);
    EXPECT_GT(secondSteps, 0);

    // together stays true here, but the first recognizer no longer gets the touch at all, and the
    // second pans alone.
    rules->receive = false;
    firstSteps = secondSteps = 0;
    ASSERT_TRUE(driver.drag({{100, 300}, {100, 500}}, 0.3).ok());
    EXPECT_EQ(firstSteps, 0);
    EXPECT_GT(secondSteps, 0);
}

} // namespace
