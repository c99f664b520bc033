/*
 * Tests the flow layout's arithmetic on its own, then a collection view in a window. The layout
 * tests hand place a width, item counts and a size function and compare the frames it returns,
 * with no view involved. The grid tests use a TestItems object as data source and delegate, scroll
 * or tap, and read back its counters and its list of selections. Cells come from the class
 * registered under an identifier, which must happen before the first one is asked for.
 */
#include "platform/objc/Message.h"
#include "platform/objc/Runtime.h"
#include "platform/ui/TouchDriver.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/grids/UICollectionView.h"
#include "tests/support/VirtualTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Items numbered from 0 in one section, as labelled cells of the registered class,
// recording what the grid asks and tells.
class TestItems : public NSObject {
    NV_OBJC_CLASS(TestItems, NSObject)
public:
    static void registerMethods(objc::Class* cls)
    {
        cls->addMethod(sel::collectionView_numberOfItemsInSection,
                       [](objc::Object* self, SEL, UICollectionView*, long) { return items(self).count; });
        // A cell with an empty content view is new and gets a label; a reused one brings its label
        // along. cellsMade therefore counts new cells, while cellRequests counts every call.
        cls->addMethod(sel::collectionView_cellForItemAtIndexPath,
                       [](objc::Object* self, SEL, UICollectionView* grid, IndexPathRef path) {
                           auto& t = items(self);
                           ++t.cellRequests;
                           auto cell = grid->dequeueReusableCellWithReuseIdentifier("item", path);
                           auto label = cell->contentView()->subviews().empty()
                               ? nullptr
                               : std::dynamic_pointer_cast<UILabel>(cell->contentView()->subviews().front());
                           if (!label) {
                               label = UIView::create<UILabel>(CGRectMake(0, 0, 40, 20));
                               cell->contentView()->addSubview(label);
                               ++t.cellsMade;
                           }
                           // Set on both paths, since a reused cell still shows the number of the
                           // item it served before.
                           label->setText("item " + std::to_string(path->item()));
                           return cell;
                       });
        cls->addMethod(sel::collectionView_shouldSelectItemAtIndexPath,
                       [](objc::Object* self, SEL, UICollectionView*, IndexPathRef path) {
                           return path->item() != items(self).unselectable;
                       });
        cls->addMethod(sel::collectionView_didSelectItemAtIndexPath,
                       [](objc::Object* self, SEL, UICollectionView*, IndexPathRef path) {
                           items(self).told.push_back("select " + std::to_string(path->item()));
                       });
        cls->addMethod(sel::collectionView_didDeselectItemAtIndexPath,
                       [](objc::Object* self, SEL, UICollectionView*, IndexPathRef path) {
                           items(self).told.push_back("deselect " + std::to_string(path->item()));
                       });
    }

    long count = 0;
    // No item has the number -1, so by default every item may be selected.
    long unselectable = -1;
    int cellRequests = 0;
    int cellsMade = 0;
    std::vector<std::string> told;

private:
    static TestItems& items(objc::Object* self) { return *static_cast<TestItems*>(self); }
};

// A cell class of C++ with a member of its own, registered by its runtime class.
class BadgeCell : public UICollectionViewCell {
    NV_OBJC_CLASS(BadgeCell, UICollectionViewCell)
public:
    std::string badge = "new";
};

// Lays out a single section of equal items and returns its frames; the content height goes out
// through the pointer when one is given.
std::vector<CGRect> frames(const UICollectionViewFlowLayout& layout, CGFloat width, long count, CGFloat* height = nullptr)
{
    auto placement = layout.place(width, {count}, [&](long, long) { return layout.itemSize(); });
    if (height)
        *height = placement.contentHeight;
    return placement.frames.at(0);
}

TEST(FlowLayout, TwoColumnsFillTheWidthBetweenTheInsetsAndALoneItemIsCentred)
{
    // Two columns on a 390-point screen: items (390 - 30) / 2 wide, screen-shaped.
    UICollectionViewFlowLayout layout;
    // Two insets and one gap of 10 take the 30 points: w is 180 and h about 389.5, so the second
    // column starts at 10 + 180 + 10 = 200. The fifth item, alone on its line, starts at 10 + (370
    // - 180) / 2 = 105.
    const CGFloat w = (390 - 30) * 0.5;
    const CGFloat h = w * (844.0 / 390.0);
    layout.setItemSize({w, h});
    layout.setSectionInset({10, 10, 0, 10});
    CGFloat height = 0;
    const auto placed = frames(layout, 390, 5, &height);
    const std::vector<CGRect> expected{CGRectMake(10, 10, w, h), CGRectMake(200, 10, w, h),
                                       CGRectMake(10, 20 + h, w, h), CGRectMake(200, 20 + h, w, h),
                                       CGRectMake(10 + (370 - w) / 2, 30 + 2 * h, w, h)};
    EXPECT_EQ(placed, expected);
    EXPECT_DOUBLE_EQ(height, 30 + 3 * h);
}

TEST(FlowLayout, FullLinesSpreadTheirLeftoverAndTheLastLineKeepsTheMinimumSpacing)
{
    UICollectionViewFlowLayout layout;
    layout.setItemSize({100, 50});
    layout.setMinimumInteritemSpacing(10);
    layout.setMinimumLineSpacing(5);
    // 340 points take three items (320 with two gaps of 10): the 20 left over widen the gaps.
    const auto placed = frames(layout, 340, 5);
    ASSERT_EQ(placed.size(), 5u);
    // Three items use 300 of the 340 points, leaving 40 for two gaps of 20, so the steps are 120.
    // The last line is not stretched: its second item stands at 100 + 10 = 110.
    EXPECT_EQ(placed[0], CGRectMake(0, 0, 100, 50));
    EXPECT_EQ(placed[1], CGRectMake(120, 0, 100, 50));
    EXPECT_EQ(placed[2], CGRectMake(240, 0, 100, 50));
    EXPECT_EQ(placed[3], CGRectMake(0, 55, 100, 50));
    EXPECT_EQ(placed[4], CGRectMake(110, 55, 100, 50));

    // Sizes that are no sizes place nothing visible instead of breaking the layout.
    const auto broken = layout.place(340, {2}, [](long, long item) {
        return item == 0 ? CGSize{std::numeric_limits<double>::infinity(), 10} : CGSize{-5, std::nan("")};
    });
    EXPECT_EQ(broken.frames.at(0).at(1).size, (CGSize{0, 0}));
}

class Grids : public testing::Test {
protected:
    void SetUp() override
    {
        window = UIView::create<UIWindow>(CGRectMake(0, 0, 390, 844));
        window->makeKeyAndVisible();
    }

    // Shows a two-column grid of 180-point squares, 44 points down the window, and runs time until
    // its cells are there. The class is registered before the data source is set, because
    // dequeueing an unknown identifier throws.
    std::shared_ptr<TestItems> showGrid(long count)
    {
        auto items = objc::make<TestItems>();
        items->count = count;
        auto layout = objc::make<UICollectionViewFlowLayout>();
        layout->setItemSize({180, 180});
        layout->setSectionInset({10, 10, 0, 10});
        grid = UICollectionView::create(CGRectMake(0, 44, 390, 800), layout);
        grid->registerClass(UICollectionViewCell::objcClass(), "item");
        grid->setDataSource(items);
        grid->setCollectionDelegate(items);
        window->addSubview(grid);
        time.runUntilIdle();
        return items;
    }

    nv::test::VirtualTime time;
    nv::ui::TouchDriver driver{[this](nv::Duration d) { time.runFor(d); }};
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UICollectionView> grid;
};

TEST_F(Grids, CellsAreMadeOnlyForVisibleItemsAndReusedWhileScrolling)
{
    auto items = showGrid(1000);
    // 800 points of 190-point lines (from 10): lines 0 to 4 show, two items each.
    EXPECT_EQ(grid->visibleCells().size(), 10u);
    EXPECT_EQ(items->cellRequests, 10);
    EXPECT_EQ(grid->contentSize().height, 10 + 500 * 180 + 499 * 10);
    for (int screen = 1; screen <= 100; ++screen) {
        grid->setContentOffset({0, screen * 800.0});
        window->layoutIfNeeded();
        // At most six lines can touch 800 points: from the bottom of one line to the top of the
        // fifth after it is 5 * 190 - 180 = 770. Two columns make 12, and the live cells may reach
        // twice that.
        ASSERT_LE(grid->visibleCells().size(), 12u);
        ASSERT_LE(grid->numberOfCellsAlive(), 24u);
    }
    EXPECT_LE(items->cellsMade, 24);
    auto cell = grid->cellForItemAtIndexPath(*NSIndexPath::indexPathForItem(842, 0));
    ASSERT_TRUE(cell) << "item 842 is on the screen at offset 80000";
    EXPECT_EQ(cell->frame(), grid->frameForItemAtIndexPath(*NSIndexPath::indexPathForItem(842, 0)));
    EXPECT_EQ(cell->reuseIdentifier(), "item");
}

TEST_F(Grids, ATapSelectsOneItemAtATimeAndTellsTheDelegate)
{
    auto items = showGrid(6);
    // Adding 44 turns grid positions into window positions. The first tap hits item 0; 300, 300
    // lies in the second column of the second line, item 3.
    ASSERT_TRUE(driver.tap({100, 44 + 100}).ok());
    ASSERT_TRUE(driver.tap({300, 44 + 300}).ok());
    items->unselectable = 4;
    ASSERT_TRUE(driver.tap({100, 44 + 500}).ok()) << "item 4 may not be selected";
    ASSERT_TRUE(driver.tap({195, 44 + 5}).ok()) << "between items and insets: no item";
    // The change of selection tells of the old item first. The refused tap on item 4 and the tap
    // on no item leave item 3 selected.
    EXPECT_EQ(items->told, (std::vector<std::string>{"select 0", "deselect 0", "select 3"}));
    ASSERT_EQ(grid->indexPathsForSelectedItems().size(), 1u);
    EXPECT_EQ(grid->indexPathsForSelectedItems().front()->item(), 3);
    EXPECT_TRUE(grid->cellForItemAtIndexPath(*NSIndexPath::indexPathForItem(3, 0))->isSelected());
    EXPECT_FALSE(grid->cellForItemAtIndexPath(*NSIndexPath::indexPathForItem(0, 0))->isSelected());

    grid->reloadData();
    EXPECT_TRUE(grid->indexPathsForSelectedItems().empty()) << "a reload forgets the selection";
}

TEST_F(Grids, AnIdentifierWithoutAClassFailsLoudlyAndLayoutRunsThroughTheRuntime)
{
    showGrid(3);
    EXPECT_THROW(grid->dequeueReusableCellWithReuseIdentifier("nothing", NSIndexPath::indexPathForItem(0, 0)),
                 std::logic_error);
    grid->registerClass(BadgeCell::objcClass(), "badge");
    auto badge = std::dynamic_pointer_cast<BadgeCell>(
        grid->dequeueReusableCellWithReuseIdentifier("badge", NSIndexPath::indexPathForItem(1, 0)));
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->badge, "new");
    // The frame is already in place when the cell is handed out, before any further layout pass.
    EXPECT_EQ(badge->frame(), grid->frameForItemAtIndexPath(*NSIndexPath::indexPathForItem(1, 0)));
    EXPECT_EQ(badge->contentView()->superview().get(), badge.get()) << "made through initWithFrame:";

    static objc::IMP previous;
    static int hooked;
    // The static outlives the test body, so a repeated run in the same process starts from zero
    // here.
    hooked = 0;
    ASSERT_TRUE(MSHookMessageEx(UICollectionView::objcClass(), sel::layoutSubviews, [](objc::Object* self, SEL) {
        objc::call(previous, self, sel::layoutSubviews);
        ++hooked;
    }, &previous));
    grid->setNeedsLayout();
    window->layoutIfNeeded();
    // Puts the class back as it was, or later grids would still run the hook.
    ASSERT_TRUE(MSHookMessageEx(UICollectionView::objcClass(), sel::layoutSubviews.sel(), previous, nullptr));
    EXPECT_EQ(hooked, 1);
}

} // namespace
