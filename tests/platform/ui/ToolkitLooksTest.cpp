// What the toolkit's pieces look like, against reference pictures: tables under a
// navigation bar (grouped; plain with a header and editing controls), a pushed page
// with its back button, a right button and controls, alerts, an action sheet and a
// grid. A change that moves, recolours or drops any of them
// shows up as a difference image in the test's "golden-output" folder.

#include "platform/objc/Message.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/alerts/UIAlertController.h"
#include "platform/ui/containers/UIBarButtonItem.h"
#include "platform/ui/containers/UINavigationItem.h"
#include "platform/ui/controls/UISlider.h"
#include "platform/ui/controls/UISwitch.h"
#include "platform/ui/grids/UICollectionView.h"
#include "tests/platform/ui/containers/PageFixtures.h"
#include "tests/platform/ui/tables/TableFixtures.h"
#include "tests/support/GoldenImage.h"

#include <gtest/gtest.h>

#include <string>

using namespace std::chrono_literals;

namespace {

// Square cells in four colours, one after another.
class ColourItems : public NSObject {
    NV_OBJC_CLASS(ColourItems, NSObject)
public:
    static void registerMethods(objc::Class* cls)
    {
        cls->addMethod(sel::collectionView_numberOfItemsInSection, [](objc::Object*, SEL, UICollectionView*, long) { return 6L; });
        cls->addMethod(sel::collectionView_cellForItemAtIndexPath, [](objc::Object*, SEL, UICollectionView* grid, IndexPathRef path) {
            static constexpr UIColor colours[] = {UIColor::colorWithRed(0.95, 0.35, 0.3, 1), UIColor::colorWithRed(0.3, 0.6, 0.95, 1),
                                                 UIColor::colorWithRed(0.35, 0.8, 0.45, 1), UIColor::colorWithRed(0.95, 0.8, 0.3, 1)};
            // The identifier must be the one the test registers a cell class for.
            auto cell = grid->dequeueReusableCellWithReuseIdentifier("colour", path);
            // Six items over four colours: items 4 and 5 repeat the first two.
            cell->contentView()->setBackgroundColor(colours[path->item() % 4]);
            return cell;
        });
    }
};

class ToolkitLooks : public nv::test::NavigationWindowTest {
protected:
    // Lays out by hand so that changes made just before are in the picture, then renders at one
    // pixel a point and compares the result with the stored reference of that name. A failed
    // ASSERT_TRUE leaves this helper but not the test that called it, so the tests call it last.
    void expectLooks(const std::string& name)
    {
        window->layoutIfNeeded();
        auto picture = nv::render::renderWindow(*window, 1.0);
        auto outcome = nv::golden::compareWithReference(picture.get(), "tests/platform/ui/golden", name);
        ASSERT_TRUE(outcome) << outcome.error().message;
    }

    // Runs a second of virtual time after the animated presentation, so the picture shows the
    // alert at rest and not part way in. root, window and time come from the base fixture.
    void presentAndSettle(std::shared_ptr<UIAlertController> alert)
    {
        root->presentViewController(alert, true);
        time.runFor(1s);
    }
};

TEST_F(ToolkitLooks, AGroupedTableWithASwitchUnderTheNavigationBar)
{
    auto rows = objc::make<nv::test::TestRows>();
    rows->sections = {{"通用", "声音与触感", "Nivora"}, {"隐私与安全性"}};
    auto table = UITableView::create(root->view()->bounds(), UITableViewStyle::Grouped);
    table->setDataSource(rows);
    table->setTableDelegate(rows);
    root->view()->addSubview(table);
    // Cells are looked up right after, so the table is laid out first; a row without a cell would
    // give nullptr and stop the test at the assertion.
    window->layoutIfNeeded();
    auto cell = table->cellForRowAtIndexPath(*NSIndexPath::indexPathForRow(1, 0));
    ASSERT_NE(cell, nullptr);
    auto toggle = UIView::create<UISwitch>(CGRectMake(cell->bounds().size.width - 67, 6, 0, 0));
    // Switched without animation, so the picture can't catch the switch on its way.
    toggle->setOn(true, false);
    cell->contentView()->addSubview(toggle);
    expectLooks("grouped-table");
}

TEST_F(ToolkitLooks, APlainTableWithAHeaderCellsOfThreeKindsAndEditingControls)
{
    auto rows = objc::make<nv::test::TestMovableRows>();
    rows->sections = {{"周末", "开关", "彩色", "备份"}};
    auto table = UITableView::create(root->view()->bounds());
    auto header = UIView::create<UILabel>(CGRectMake(0, 0, 390, 60));
    header->setText("  模板");
    header->setBackgroundColor(UIColor::colorWithRed(0.9, 0.93, 1, 1));
    table->setTableHeaderView(header);
    table->setDataSource(rows);
    table->setTableDelegate(rows);
    root->view()->addSubview(table);
    window->layoutIfNeeded();
    // Both cells are taken before editing starts and changed after it, so the picture shows those
    // changes only if the table keeps the same cell objects in use when editing begins.
    auto withSwitch = table->cellForRowAtIndexPath(*NSIndexPath::indexPathForRow(1, 0));
    auto coloured = table->cellForRowAtIndexPath(*NSIndexPath::indexPathForRow(2, 0));
    ASSERT_NE(withSwitch, nullptr);
    ASSERT_NE(coloured, nullptr);
    table->setEditing(true);
    // Gives the content view its editing bounds; without it the switch would be placed from the
    // width it had before editing.
    window->layoutIfNeeded();
    // Placed in the content view as it is while editing: between the delete control
    // and the reorder handle.
    auto toggle = UIView::create<UISwitch>(CGRectMake(withSwitch->contentView()->bounds().size.width - 59, 6, 0, 0));
    toggle->setOn(true, false);
    withSwitch->contentView()->addSubview(toggle);
    // The tint makes the extent of the content view visible beside the controls.
    coloured->contentView()->setBackgroundColor(UIColor::colorWithRed(1, 0.95, 0.8, 1));
    expectLooks("editing-table");
}

TEST_F(ToolkitLooks, APushedPageWithItsBackButtonARightButtonAndControls)
{
    auto page = nv::test::TestPage::named("通用", &log);
    // Target and action are null: the button is here for its looks and nothing taps it.
    page->navigationItem()->setRightBarButtonItem(
        UIBarButtonItem::createWithTitle("保存", UIBarButtonItemStyle::Plain, nullptr, nullptr));
    navigation->pushViewController(page, true);
    // Lets the push animation finish before anything is drawn.
    time.runFor(1s);
    page->view()->setBackgroundColor(UIColor::whiteColor());
    auto label = UIView::create<UILabel>(CGRectMake(20, 120, 350, 30));
    label->setText("透明度: 0.5");
    auto slider = UIView::create<UISlider>(CGRectMake(20, 160, 350, 40));
    slider->setMinimumValue(0);
    slider->setMaximumValue(1);
    // Halfway along the range of 0 to 1 set above, so the thumb belongs in the middle.
    slider->setValue(0.5, false);
    auto off = UIView::create<UISwitch>(CGRectMake(20, 220, 0, 0));
    // One switch off and one on, so that a single picture covers both states.
    auto on = UIView::create<UISwitch>(CGRectMake(100, 220, 0, 0));
    on->setOn(true, false);
    page->view()->addSubview(label);
    page->view()->addSubview(slider);
    page->view()->addSubview(off);
    page->view()->addSubview(on);
    expectLooks("pushed-page-controls");
}

TEST_F(ToolkitLooks, AnAlertWithTwoButtonsOverThePage)
{
    auto alert = UIAlertController::alertControllerWithTitle("注销设备", "确定要重新启动桌面吗？", UIAlertControllerStyle::Alert);
    // The cancel action is added first and the default one second; the reference picture pins
    // where each ends up.
    alert->addAction(UIAlertAction::actionWithTitle("取消", UIAlertActionStyle::Cancel));
    alert->addAction(UIAlertAction::actionWithTitle("确定", UIAlertActionStyle::Default));
    presentAndSettle(alert);
    expectLooks("alert");
}

TEST_F(ToolkitLooks, AnAlertWithATextField)
{
    auto alert = UIAlertController::alertControllerWithTitle("新建模型", "", UIAlertControllerStyle::Alert);
    // The handler gets the alert's new field. With a placeholder and no text, the picture pins the
    // placeholder's look.
    alert->addTextFieldWithConfigurationHandler([](const auto& field) { field->setPlaceholder("请输入名称"); });
    alert->addAction(UIAlertAction::actionWithTitle("取消", UIAlertActionStyle::Cancel));
    alert->addAction(UIAlertAction::actionWithTitle("创建", UIAlertActionStyle::Default));
    presentAndSettle(alert);
    expectLooks("alert-text-field");
}

TEST_F(ToolkitLooks, AnActionSheetWithADestructiveActionAndCancel)
{
    auto sheet = UIAlertController::alertControllerWithTitle("清除", "", UIAlertControllerStyle::ActionSheet);
    sheet->addAction(UIAlertAction::actionWithTitle("清除桌面", UIAlertActionStyle::Default));
    sheet->addAction(UIAlertAction::actionWithTitle("清除锁屏", UIAlertActionStyle::Default));
    sheet->addAction(UIAlertAction::actionWithTitle("清除所有", UIAlertActionStyle::Destructive));
    sheet->addAction(UIAlertAction::actionWithTitle("取消", UIAlertActionStyle::Cancel));
    presentAndSettle(sheet);
    expectLooks("action-sheet");
}

TEST_F(ToolkitLooks, ATwoColumnGridOfColouredCells)
{
    auto items = objc::make<ColourItems>();
    auto layout = objc::make<UICollectionViewFlowLayout>();
    // Two columns follow from the numbers: at a width of 390, the insets leave 390 - 32 = 358
    // points, which hold two cells of 170 (340) but not a third (510). The six items then make
    // three rows.
    layout->setItemSize({170, 170});
    layout->setSectionInset({16, 16, 0, 16});
    auto grid = UICollectionView::create(root->view()->bounds(), layout);
    // Must come before the layout in expectLooks, where the data source is asked for cells and
    // dequeues them under this name.
    grid->registerClass(UICollectionViewCell::objcClass(), "colour");
    grid->setDataSource(items);
    root->view()->addSubview(grid);
    expectLooks("grid");
}

} // namespace
