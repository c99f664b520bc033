/*
 * Drives a UITableView with simulated touches on a virtual clock and checks its layout, cell
 * reuse, selection, deletion, reordering, batch updates and a hook on its layout method. The
 * fixture puts up a key window. A test then calls showTable, which attaches one object as both
 * data source and delegate to a new table and lets pending work finish. From there a test acts
 * through the touch driver or the table's own methods and compares the table's state with what the
 * source recorded, such as selected rows, commits and moves.
 */
#include "TableFixtures.h"

#include "tests/support/VirtualTime.h"
#include "platform/ui/TouchDriver.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/tables/UITableViewCellControls.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using nv::test::numberedRows;
using nv::test::TestMovableRows;
using nv::test::TestRows;

// Rows whose delete button reads "清除视频".
class ClearingRows : public TestRows {
    NV_OBJC_CLASS(ClearingRows, TestRows)
public:
    // The title method is added to this subclass and not to TestRows, so one test can compare a
    // source that names its own button with a source that leaves the table's default title.
    static void registerMethods(objc::Class* cls)
    {
        cls->addMethod(sel::tableView_titleForDeleteConfirmationButtonForRowAtIndexPath,
                       [](objc::Object*, SEL, UITableView*, IndexPathRef) { return std::string("清除视频"); });
    }
};

class Tables : public testing::Test {
protected:
    void SetUp() override
    {
        window = UIView::create<UIWindow>(CGRectMake(0, 0, 390, 844));
        window->makeKeyAndVisible();
    }

    // The returned source lets a test change the rows and read what was recorded. The table goes
    // into the fixture member, so a second call replaces that pointer but leaves the earlier table
    // in the window until the test removes it.
    template <typename Source = TestRows>
    std::shared_ptr<Source> showTable(std::vector<std::vector<std::string>> sections, CGRect frame = CGRectMake(0, 100, 390, 600))
    {
        auto source = objc::make<Source>();
        // The rows are in place before the source is attached, so the table's first count already
        // sees the final data.
        source->sections = std::move(sections);
        table = UITableView::create(frame);
        table->setDataSource(source);
        table->setTableDelegate(source);
        // The footer view has no size and adds nothing to the content height: 1000 rows of 44
        // points give exactly 44000 in the first test.
        table->setTableFooterView(UIView::create());
        window->addSubview(table);
        // Lets the first layout happen, because the tests look for cells as soon as this method
        // returns.
        time.runUntilIdle();
        return source;
    }

    // Searches the visible cells alone, so nullptr can mean a deleted row as well as one scrolled
    // out of view. The first match wins if two cells share a text. Callers that dereference the
    // result at once rely on the row being on screen.
    std::shared_ptr<UITableViewCell> cellWithText(const std::string& text) const
    {
        for (const auto& cell : table->visibleCells())
            if (cell->textLabel()->text() == text)
                return cell;
        return nullptr;
    }

    nv::test::VirtualTime time;
    // Gesture time is spent on the fixture's virtual clock, so a swipe or drag also moves on
    // whatever is scheduled there. The clock is declared first and therefore exists before the
    // driver and outlives it.
    nv::ui::TouchDriver driver{[this](nv::Duration d) { time.runFor(d); }};
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UITableView> table;
};

TEST_F(Tables, CellsAreMadeOnlyForVisibleRowsAndReusedWhileScrolling)
{
    auto source = showTable({numberedRows("Row", 1000)});
    // 600 points of 44-point rows: rows 0 to 13 are (partly) in view.
    EXPECT_EQ(table->visibleCells().size(), 14u);
    // One request for each visible row: no cell was asked for in advance and none was asked for
    // twice.
    EXPECT_EQ(source->cellRequests, 14);
    EXPECT_EQ(table->contentSize().height, 44000);
    EXPECT_EQ(table->rectForRowAtIndexPath(*NSIndexPath::indexPathForRow(3, 0)), CGRectMake(0, 132, 390, 44));

    // Each step jumps a whole table height, so nearly all rows on show are replaced at once, which
    // is the hardest case for reuse. The last offset is 36000, still short of the end of the
    // content at 44000.
    for (int screen = 1; screen <= 60; ++screen) {
        table->setContentOffset({0, screen * 600.0});
        window->layoutIfNeeded();
        // A screen that starts in the middle of a row can show one row more than the first did. At
        // offset 600 the view spans 600 to 1200, which touches rows 13 (572 to 616) to 27 (1188 to
        // 1232), 15 in all.
        ASSERT_LE(table->visibleCells().size(), 15u);
        // The limit of 30 leaves room for one full screen of 15 cells on show and another 15
        // waiting to be used again.
        ASSERT_LE(table->numberOfCellsAlive(), 30u);
    }
    // The last screen ends at 36600, inside row 831. With a new cell for each row shown, this
    // count would be in the hundreds.
    EXPECT_LE(source->cellsMade, 30);
    EXPECT_NE(cellWithText("Row 818"), nullptr); // 36000 / 44 = 818.2
    EXPECT_EQ(cellWithText("Row 0"), nullptr);
}

TEST_F(Tables, HeaderViewSectionHeadersAndRowsFollowEachOther)
{
    auto source = showTable({numberedRows("A", 2), numberedRows("B", 3)});
    auto header = UIView::create(CGRectMake(0, 0, 390, 120));
    table->setTableHeaderView(header);
    table->setSectionHeaderHeight(30);
    table->setRowHeight(50);
    // showTable laid the cells out with the earlier heights, so they need another pass before a
    // cell's frame is read below.
    window->layoutIfNeeded();
    // The parts stack up from the top: table header 0 to 120, header of section 0 to 150, its two
    // rows to 200 and 250, header of section 1 to 280, its three rows to 330, 380 and 430. That
    // last edge is also the content height.
    struct Case {
        long section, row;
        CGFloat top;
    } cases[] = {{0, 0, 150}, {0, 1, 200}, {1, 0, 280}, {1, 2, 380}};
    for (const Case& c : cases)
        EXPECT_EQ(table->rectForRowAtIndexPath(*NSIndexPath::indexPathForRow(c.row, c.section)).origin.y, c.top)
            << c.section << "/" << c.row;
    EXPECT_EQ(table->rectForHeaderInSection(1), CGRectMake(0, 250, 390, 30));
    EXPECT_EQ(table->contentSize().height, 430);
    EXPECT_EQ(header->frame(), CGRectMake(0, 0, 390, 120));
    auto a1 = table->cellForRowAtIndexPath(*NSIndexPath::indexPathForRow(1, 0));
    ASSERT_NE(a1, nullptr);
    EXPECT_EQ(a1->frame(), CGRectMake(0, 200, 390, 50));
    // Row 0 of section 1 covers 280 to 330, so 299 falls inside it, while 260 falls in the section
    // header between 250 and 280 and belongs to no row.
    EXPECT_EQ(table->indexPathForRowAtPoint({10, 299})->row(), 0);
    EXPECT_EQ(table->indexPathForRowAtPoint({10, 299})->section(), 1);
    EXPECT_EQ(table->indexPathForRowAtPoint({10, 260}), nullptr); // a section header
}

TEST_F(Tables, ATapSelectsTheRowAndTheDelegateHearsOfIt)
{
    auto source = showTable({numberedRows("Row", 5)});
    ASSERT_TRUE(driver.tapText("Row 3").ok());
    ASSERT_EQ(source->selected, std::vector<std::string>{"Row 3"});
    EXPECT_EQ(table->indexPathForSelectedRow()->row(), 3);
    EXPECT_TRUE(cellWithText("Row 3")->isSelected());
    // The selection stays after the tap until it is cleared in code. Clearing has to show at once
    // in both the table's index path and the cell's own flag, even though an animation is asked
    // for.
    table->deselectRowAtIndexPath(table->indexPathForSelectedRow(), true);
    EXPECT_EQ(table->indexPathForSelectedRow(), nullptr);
    EXPECT_FALSE(cellWithText("Row 3")->isSelected());
}

TEST_F(Tables, ATapOnAControlInACellIsTheControlsNotTheRows)
{
    auto source = showTable({numberedRows("Row", 5)});
    auto cell = cellWithText("Row 1");
    auto button = UIButton::buttonWithType(UIButtonType::System);
    // The button covers 5 to 39 of the 44-point row, so a tap on its centre is also a tap inside
    // row 1. Who gets the touch is thus decided by the button's state and not by the position.
    button->setFrame(CGRectMake(300, 5, 60, 34));
    button->setTitle("按钮", UIControlStateNormal);
    int taps = 0;
    button->addAction([&](UIControl&) { ++taps; }, UIControlEventTouchUpInside);
    cell->contentView()->addSubview(button);
    window->layoutIfNeeded();

    ASSERT_TRUE(driver.tapText("按钮").ok());
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(source->selected.empty());
    // A control that takes no touches lets the tap select the row.
    button->setUserInteractionEnabled(false);
    ASSERT_TRUE(driver.tapText("按钮").ok());
    EXPECT_EQ(source->selected, std::vector<std::string>{"Row 1"});
}

TEST_F(Tables, SwipingLeftShowsTheDeleteButtonWhoseTapCommitsWithoutEditingMode)
{
    // The plain source shows the table's default title, the other one its own; the rest of the
    // steps must come out the same for both.
    struct Case {
        bool clearing;
        const char* button;
    } cases[] = {{false, "删除"}, {true, "清除视频"}};
    for (const Case& c : cases) {
        auto source = c.clearing ? showTable<ClearingRows>({numberedRows("Row", 5)}) : showTable({numberedRows("Row", 5)});
        // The centre can be had because row 2 is on screen; the result is dereferenced without a
        // check.
        CGPoint middle = *nv::ui::TouchDriver::screenCenterOf(*cellWithText("Row 2"));
        ASSERT_TRUE(driver.swipe(middle, {middle.x - 150, middle.y}).ok());
        ASSERT_NE(table->indexPathOfDeleteConfirmation(), nullptr);
        EXPECT_EQ(table->indexPathOfDeleteConfirmation()->row(), 2);
        EXPECT_FALSE(table->isEditing());
        EXPECT_EQ(table->contentOffset().y, 0); // the swipe did not scroll

        ASSERT_TRUE(driver.tapText(c.button).ok()) << c.button;
        ASSERT_EQ(source->commits.size(), 1u);
        // A commit is recorded as the editing style and the text of the row, so this proves that
        // the swiped row was meant and not a neighbour.
        EXPECT_EQ(source->commits[0], std::make_pair(static_cast<long>(UITableViewCellEditingStyle::Delete), std::string("Row 2")));
        EXPECT_FALSE(table->isEditing());
        // The test itself deletes nothing, so the fall from 5 rows to 4 comes from the handling of
        // the commit.
        EXPECT_EQ(table->numberOfRowsInSection(0), 4);
        // The cells on show must catch up with the new rows before the deleted one is looked for.
        window->layoutIfNeeded();
        EXPECT_EQ(cellWithText("Row 2"), nullptr);
        EXPECT_TRUE(source->selected.empty());
        // Both cases use the same frame and the same row texts, so the old table has to leave the
        // window or a search by text could meet rows of two tables.
        table->removeFromSuperview();
    }
}

TEST_F(Tables, ATapElsewherePutsTheDeleteButtonAwayWithoutSelecting)
{
    auto source = showTable({numberedRows("Row", 5)});
    CGPoint middle = *nv::ui::TouchDriver::screenCenterOf(*cellWithText("Row 2"));
    ASSERT_TRUE(driver.swipe(middle, {middle.x - 150, middle.y}).ok());
    ASSERT_NE(table->indexPathOfDeleteConfirmation(), nullptr);
    // Row 4 lies away from the open button on row 2. The tap is used up by closing the button,
    // which is why neither a commit nor a selection may follow.
    ASSERT_TRUE(driver.tapText("Row 4").ok());
    EXPECT_EQ(table->indexPathOfDeleteConfirmation(), nullptr);
    EXPECT_TRUE(source->commits.empty());
    EXPECT_TRUE(source->selected.empty());
}

TEST_F(Tables, EditingModeShowsDeleteControlsAndHandlesOnlyForMovableSources)
{
    for (bool movable : {false, true}) {
        // The two calls return pointers to different types, and the cast gives both arms of the
        // conditional the common base type.
        auto source = movable ? std::static_pointer_cast<TestRows>(showTable<TestMovableRows>({numberedRows("Row", 3)}))
                              : showTable({numberedRows("Row", 3)});
        // Without animation the controls and the content view have their final frames after the
        // next layout.
        table->setEditing(true, false);
        window->layoutIfNeeded();
        auto cell = cellWithText("Row 1");
        ASSERT_NE(cell->editControl(), nullptr);
        EXPECT_FALSE(cell->editControl()->isHidden());
        // The content view moves right by the width of the delete control to make room for it.
        EXPECT_EQ(cell->contentView()->frame().origin.x, UITableViewCell::kEditControlWidth);
        // A source that cannot move rows may have no handle at all or a hidden one; both count as
        // not shown.
        EXPECT_EQ(cell->reorderControl() != nullptr && !cell->reorderControl()->isHidden(), movable);

        // The delete control asks for confirmation; the confirmation commits.
        ASSERT_TRUE(driver.tapView(*cell->editControl()).ok());
        ASSERT_NE(table->indexPathOfDeleteConfirmation(), nullptr);
        ASSERT_TRUE(driver.tapText("删除").ok());
        EXPECT_EQ(source->commits.size(), 1u);
        // Editing mode was switched on by the test, and a commit does not end it.
        EXPECT_TRUE(table->isEditing());
        // Selecting does nothing while editing.
        ASSERT_TRUE(driver.tapText("Row 0").ok());
        EXPECT_TRUE(source->selected.empty());
        table->removeFromSuperview();
    }
}

TEST_F(Tables, DraggingARowByItsHandleMovesItOnceItIsDropped)
{
    auto source = showTable<TestMovableRows>({numberedRows("Row", 5)});
    table->setEditing(true, false);
    window->layoutIfNeeded();
    auto grip = cellWithText("Row 0")->reorderControl();
    // The drag covers 2.2 * 44 = 96.8 points, which takes the middle of row 0 from 22 to 118.8,
    // inside the span of row 2 (88 to 132).
    CGPoint start = *nv::ui::TouchDriver::screenCenterOf(*grip);
    // Down by two and a bit rows: the middle of row 0 lands in row 2's place.
    ASSERT_TRUE(driver.drag({start, {start.x, start.y + 2.2 * 44}}, 0.5).ok());
    // The rows passed on the way are not reported one by one; the source hears of a single move
    // from the first place to the last.
    ASSERT_EQ(source->moves.size(), 1u);
    // The target index counts after the row has been taken out: without Row 0 the list is 1, 2, 3,
    // 4, and inserting at index 2 gives 1, 2, 0, 3, 4.
    EXPECT_EQ(source->moves[0], std::make_pair(0L, 2L));
    EXPECT_EQ(source->sections[0], (std::vector<std::string>{"Row 1", "Row 2", "Row 0", "Row 3", "Row 4"}));
    EXPECT_EQ(table->contentOffset().y, 0); // the drag did not scroll
    window->layoutIfNeeded();
    // Compares the cells with the source row by row, since the table could report the move
    // correctly and still show the old order.
    for (long row = 0; row < 5; ++row)
        EXPECT_EQ(table->cellForRowAtIndexPath(*NSIndexPath::indexPathForRow(row, 0))->textLabel()->text(),
                  source->sections[0][static_cast<size_t>(row)]);

    // A drop in its own place moves nothing.
    grip = cellWithText("Row 3")->reorderControl();
    // Row 3 is still at index 3, spanning 132 to 176. Moving its middle from 154 down by 15 gives
    // 169, which is inside the same row.
    start = *nv::ui::TouchDriver::screenCenterOf(*grip);
    ASSERT_TRUE(driver.drag({start, {start.x, start.y + 15}}, 0.3).ok());
    EXPECT_EQ(source->moves.size(), 1u);
}

TEST_F(Tables, BatchUpdatesWhoseCountsDoNotAddUpFailLoudly)
{
    auto source = showTable({numberedRows("Row", 5)});
    // Right: one row gone from the data and from the table.
    source->sections[0].pop_back();
    // The data must change first, because the table checks its own sum against the source: 5 rows
    // less 1 deleted is 4, and the source now has 4.
    table->deleteRowsAtIndexPaths({NSIndexPath::indexPathForRow(4, 0)}, UITableViewRowAnimation::Fade);
    EXPECT_EQ(table->numberOfRowsInSection(0), 4);

    // Wrong: a row removed from the data, none from the table.
    source->sections[0].pop_back();
    // An empty batch is enough to start the check. The table knows of 4 rows and is told of no
    // change, but the source answers 3.
    table->beginUpdates();
    try {
        table->endUpdates();
        FAIL() << "an update whose counts do not add up must throw";
    } catch (const std::logic_error& e) {
        // The message must name the section and the count found in the source, so that whoever
        // meets the exception can see which side is off.
        EXPECT_NE(std::string(e.what()).find("section 0 after the update (3)"), std::string::npos) << e.what();
    }
    // Wrong: a row deleted that the section never had.
    EXPECT_THROW(table->deleteRowsAtIndexPaths({NSIndexPath::indexPathForRow(9, 0)}, UITableViewRowAnimation::Fade),
                 std::logic_error);
    // A reload inside the batch settles the counts.
    source->sections[0] = numberedRows("Row", 2);
    // The completion handler is not run inside performBatchUpdates. It waits for the clock, so the
    // flag is still false right after the call and turns true once virtual time has moved on.
    bool completed = false;
    table->performBatchUpdates([&] {
        table->deleteRowsAtIndexPaths({NSIndexPath::indexPathForRow(0, 0)}, UITableViewRowAnimation::Fade);
        table->reloadData();
    }, [&](bool) { completed = true; });
    EXPECT_EQ(table->numberOfRowsInSection(0), 2);
    EXPECT_FALSE(completed);
    time.runFor(std::chrono::seconds(1));
    EXPECT_TRUE(completed);
    window->layoutIfNeeded();
    EXPECT_EQ(table->visibleCells().size(), 2u);
}

TEST_F(Tables, AHookOnTheTablesOwnLayoutRunsAndCanDropTheSeparators)
{
    // The hook is a plain function pointer and its lambda can capture nothing, so the earlier
    // implementation and the counter have to be static.
    static objc::IMP previous;
    static int hookRuns = 0;
    // The hook sits on the class, not on one table, so it must be in place before showTable for
    // the first layout to pass through it.
    ASSERT_TRUE(MSHookMessageEx(UITableView::objcClass(), sel::layoutSubviews, [](objc::Object* self, SEL) {
        // The earlier implementation runs first, so the style is changed on a table whose cells
        // have already been laid out.
        objc::call(previous, self, sel::layoutSubviews);
        ++hookRuns;
        static_cast<UITableView*>(self)->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    }, &previous));
    auto source = showTable({numberedRows("Row", 3)});
    window->layoutIfNeeded();
    EXPECT_GT(hookRuns, 0);
    for (const auto& cell : table->visibleCells())
        EXPECT_TRUE(cell->subviews().back()->isHidden()); // the separator, kept on top
    // Puts the earlier implementation back, because the class is shared by the whole process and
    // later tests would otherwise run with the hook.
    ASSERT_TRUE(MSHookMessageEx(UITableView::objcClass(), sel::layoutSubviews.sel(), previous, nullptr));
}

} // namespace
