// The property panels of the board editor and their colour chooser: rows, prompts,
// colours, the photo and video pickers, and how the panels look.

#include "panel/editor/BoardManager.h"
#include "panel/properties/UIBoardItemSettingViews.h"
#include "panel/properties/UIBoardSettingCell.h"
#include "panel/properties/UIBoardSettingView.h"
#include "panel/properties/UIColorSelectView.h"
#include "panel/SelectVideoVC.h"
#include "platform/device/PhotoCatalogue.h"
#include "platform/foundation/Base64.h"
#include "platform/system/DeviceFileSystem.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/alerts/UIAlertController.h"
#include "platform/ui/containers/UINavigationController.h"
#include "platform/ui/pickers/PhotoGridPage.h"
#include "platform/ui/pickers/UIImagePickerController.h"
#include "platform/ui/text/Keyboard.h"
#include "tests/panel/PanelFixture.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/GradientPicture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

using namespace std::chrono_literals;

namespace nv::test {
namespace {

namespace fs = std::filesystem;

// Where the editor puts its canvas and, right of it, its panel, below the bar.
constexpr CGRect kCanvasFrame{{10, 100}, {180, 390}};
// Starts 10 points right of the canvas, which ends at 10 + 180 = 190, and reaches to 380.
constexpr CGRect kPanelFrame{{200, 100}, {180, 700}};

// A fresh text item for each call, so edits in one test do not reach another. Font size and border
// colour are left unset on purpose of the tests that expect "未设置" in rows 7 and 12; filling them
// in here would break those.
std::shared_ptr<UIBoardItemModel> textItem()
{
    auto item = std::make_shared<UIBoardItemModel>();
    item->name = std::string(kUIBoardItemKindText);
    item->uuid = "9A1C7E2B-4D3F-4A8B-9C0D-1E2F3A4B5C6D";
    item->x = "20.0";
    item->y = "40.0";
    item->w = "200";
    item->h = "60";
    item->alpha = "1";
    item->backgroundColorStr = "246,219,148,1.0";
    item->text = "你好";
    // The text "(null)" is a stored value, not an absent one. The panel has to show it as it shows
    // an unset field.
    item->textColorStr = "(null)";
    return item;
}

class PanelProperties : public PanelTest {
protected:
    // The canvas manager is shared by the whole process and holds the board and the views of the
    // last page. It goes first, while the fixture's screen still exists, so that nothing of it
    // reaches the next test.
    void TearDown() override
    {
        BoardManager::destroy();
        PanelTest::TearDown();
    }
    // A page of the panel's navigation holding the canvas of the board and the panel,
    // made by class name as the editor makes it.
    std::shared_ptr<UIBoardPropertyView> showPanel(const char* className,
                                                   std::shared_ptr<UIBoardModel> board = std::make_shared<UIBoardModel>())
    {
        launch();
        m_page = UIViewController::create<UIViewController>();
        m_page->view()->setBackgroundColor(UIColor::whiteColor());
        navigation().pushViewController(m_page, false);
        settle();
        // Some tests call showPanel() several times in one run. Dropping the manager first makes
        // each round start with a new canvas instead of one tied to the page before.
        BoardManager::destroy();
        auto canvas = BoardManager::shared();
        // The board is handed over before the view is set up and drawn, because reloadBoardModel()
        // takes what it draws from boardModel.
        canvas->boardModel = std::move(board);
        canvas->initBoardViewWithSuperView(m_page->view(), kCanvasFrame);
        canvas->reloadBoardModel();
        // The class is looked up by its runtime name, so the names in the case tables must match
        // the registered ones letter for letter, "UILabelSettngView" included.
        auto panel = UIView::createAs(objc_getClass(className), kPanelFrame);
        m_page->view()->addSubview(panel);
        settle();
        return std::dynamic_pointer_cast<UIBoardPropertyView>(panel);
    }
    // Puts the item on a board for the canvas and gives the same object to the panel. An edit made
    // through the panel is therefore seen by the canvas and by the test, which keeps its own
    // pointer to the item.
    std::shared_ptr<UIBoardPropertyView> showItemPanel(const char* className, std::shared_ptr<UIBoardItemModel> item)
    {
        auto board = std::make_shared<UIBoardModel>();
        board->uuid = "5E0F3C1A-2B4D-4E6F-8A9B-0C1D2E3F4A5B";
        board->items = {item};
        auto panel = showPanel(className, board);
        // The board's list already has its own pointer to the item, so this last use may move the
        // parameter away.
        objc::send(panel, sel::setItemModel, std::move(item));
        settle();
        return panel;
    }
    // The canvas's view of the item (null when there is none).
    static std::shared_ptr<UIView> canvasViewOf(const UIBoardItemModel& item)
    {
        // The view of an item carries the item's uuid as its identifier. A redraw replaces the
        // view, so tests compare the pointers from before and after an edit to tell whether the
        // canvas drew again.
        for (const auto& view : BoardManager::shared()->boardView()->subviews())
            if (view->accessibilityIdentifier() == item.uuid)
                return view;
        return nullptr;
    }
    // The row's cell, scrolled into view (a failed test when there is none).
    UIBoardSettingCell& cellAt(UIBoardPropertyView& panel, long row)
    {
        // A table has cells only for the rows in view; for a row further down, the lookup below
        // would give null without this scroll.
        panel.table()->scrollToRowAtIndexPath(*NSIndexPath::indexPathForRow(row, 0), false);
        settle(10ms);
        auto cell = std::dynamic_pointer_cast<UIBoardSettingCell>(
            panel.table()->cellForRowAtIndexPath(*NSIndexPath::indexPathForRow(row, 0)));
        // A fatal gtest assertion needs a function returning void, and this one returns a
        // reference. An exception ends the test instead, where a failed assertion in a helper
        // would only leave the helper.
        if (!cell)
            throw std::runtime_error("no cell in row " + std::to_string(row));
        return *cell;
    }
    void tapRow(UIBoardPropertyView& panel, long row)
    {
        ASSERT_TRUE(driver.tapView(cellAt(panel, row)).ok());
        settle();
    }
    // Null when nothing is presented and also when something other than an alert is, such as the
    // photo picker. The picture test relies on the second case.
    std::shared_ptr<UIAlertController> prompt()
    {
        return std::dynamic_pointer_cast<UIAlertController>(navigation().presentedViewController());
    }
    // Types the answer into the prompt's field as a person does, and confirms.
    void answerPrompt(std::string_view answer, std::string_view button = "确定")
    {
        auto shown = prompt();
        ASSERT_TRUE(shown);
        // The tap gives the field the focus; without it the typed text has no field to go to.
        ASSERT_TRUE(driver.tapView(*shown->textFields().at(0)).ok());
        settle();
        // An empty answer skips the typing and confirms the field as it is.
        if (!answer.empty()) {
            ASSERT_TRUE(nv::ui::keyboard::typeText(answer).ok());
        }
        tapText(button);
    }
    // The overlay is looked for among the direct subviews of the page, beside the panel and not
    // inside it. The result is null when no chooser is open.
    std::shared_ptr<UIColorSelectView> chooser()
    {
        for (const auto& view : m_page->view()->subviews())
            if (auto found = std::dynamic_pointer_cast<UIColorSelectView>(view))
                return found;
        return nullptr;
    }
    void expectGolden(const char* name)
    {
        // The whole screen is drawn at scale 2 and at the fixture's own time, not the wall clock,
        // so that anything moving is caught at the same moment on each run.
        auto screen = nv::render::renderScreen(2, time.now());
        auto outcome = nv::golden::compareWithReference(screen.get(), "tests/panel/golden", name);
        ASSERT_TRUE(outcome.ok()) << name << ": " << outcome.error().message;
        // A reference that had to be created also passes the test. The printed line is the only
        // sign that nothing was compared.
        if (*outcome == nv::golden::Outcome::Created)
            std::printf("created the reference tests/panel/golden/%s.png\n", name);
    }

    // The page pushed by the latest showPanel() call. chooser() searches it, so a second call
    // makes the overlays of the earlier page unreachable through that helper.
    std::shared_ptr<UIViewController> m_page;
};

// ---- Rows

struct PanelRowsCase {
    const char* className;
    long rows;
    const char* reuseIdentifier;
    std::vector<std::pair<long, const char*>> labels; // a few rows' names
};

TEST_F(PanelProperties, EachPanelListsItsRowsOnlyWhileItHasARecord)
{
    // The labels are keyed by row index, and later tests tap rows by the same numbers. The three
    // item panels share one reuse identifier; the board panel has its own.
    const PanelRowsCase cases[] = {
        {"UIBoardSettingView", 4, "BoardSettingCell_identifier", {{0, "透明度"}, {1, "背景色"}, {3, "边框颜色"}}},
        {"UILabelSettngView", 14, "BoardSettingCell_Label_identifier",
         {{0, "X"}, {5, "背景色"}, {6, "文本"}, {8, "文字颜色"}, {12, "边框颜色"}, {13, "内容自适应"}}},
        {"UIImageViewSettingView", 11, "BoardSettingCell_Label_identifier", {{6, "图片"}, {7, "填充模式"}, {10, "边框颜色"}}},
        {"UIVideoViewSettingView", 11, "BoardSettingCell_Label_identifier", {{6, "视频"}, {7, "开启声音"}, {8, "圆角"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.className);
        auto panel = showPanel(c.className);
        ASSERT_TRUE(panel);
        // The canvas has a board at this point, but the panel was not given a record yet, and only
        // that counts for its rows.
        EXPECT_EQ(panel->table()->numberOfRowsInSection(0), 0) << "no record, no rows";
        EXPECT_EQ(panel->table()->frame(), panel->bounds());
        EXPECT_EQ(panel->layer()->cornerRadius(), 10);
        // The board panel takes a board, the other three an item. A text item will do for the
        // image and video panels too, because the row list depends on the panel's class and not on
        // the item's kind.
        if (std::string_view(c.className) == "UIBoardSettingView")
            objc::send(panel, sel::setBoardModel, std::make_shared<UIBoardModel>());
        else
            objc::send(panel, sel::setItemModel, textItem());
        settle();
        ASSERT_EQ(panel->table()->numberOfRowsInSection(0), c.rows);
        EXPECT_EQ(panel->table()->rectForRowAtIndexPath(*NSIndexPath::indexPathForRow(1, 0)).size.height, 55);
        for (const auto& [row, label] : c.labels) {
            auto& cell = cellAt(*panel, row);
            EXPECT_EQ(cell.nameLabel()->text(), label) << row;
            EXPECT_EQ(cell.reuseIdentifier(), c.reuseIdentifier);
        }
        // Takes the page off again, so that each round starts from the same navigation stack.
        navigation().popViewControllerAnimated(false);
        settle();
    }
}

TEST_F(PanelProperties, AnUnsetValueAndTheTextNullShowAsNotSet)
{
    // Only an absent value and the exact text "(null)" turn into "未设置". An empty string shows as
    // an empty label, and "null" without the brackets is shown as it is.
    const std::pair<std::optional<std::string>, std::string> cases[] = {
        {std::nullopt, "未设置"}, {"(null)", "未设置"}, {"", ""}, {"null", "null"}, {"0.5", "0.5"},
    };
    for (const auto& [value, shown] : cases) {
        auto cell = UITableViewCell::create<UIBoardSettingCell>(UITableViewCellStyle::Default, std::nullopt);
        cell->setValue(value);
        EXPECT_EQ(cell->valueLabel()->text(), shown) << value.value_or("<absent>");
        // Only the label is reworded. The cell still returns the value it was given, so "(null)"
        // comes back as "(null)" and an absent value stays absent.
        EXPECT_EQ(cell->value(), value);
    }
    auto cell = UITableViewCell::create<UIBoardSettingCell>(UITableViewCellStyle::Default, std::nullopt);
    cell->setName(std::nullopt);
    EXPECT_EQ(cell->nameLabel()->text(), "");
    EXPECT_EQ(cell->arrowLabel()->text(), "➵");

    // In a panel: the text colour "(null)" and the unset font size.
    auto panel = showItemPanel("UILabelSettngView", textItem());
    // Row 8 holds the text "(null)" and row 7 nothing at all; the user sees no difference between
    // them.
    EXPECT_EQ(cellAt(*panel, 8).valueLabel()->text(), "未设置");
    EXPECT_EQ(cellAt(*panel, 7).valueLabel()->text(), "未设置");
    EXPECT_EQ(cellAt(*panel, 6).valueLabel()->text(), "你好");
}

// ---- Prompts

struct PromptCase {
    const char* answer;
    const char* stored; // the alpha afterwards
};

TEST_F(PanelProperties, APromptStoresTheAnswerAsTypedAndIgnoresNothingAndNull)
{
    auto item = textItem();
    auto panel = showItemPanel("UILabelSettngView", item);
    // Row 4 is the opacity, which textItem() sets to "1".
    tapRow(*panel, 4);
    auto shown = prompt();
    ASSERT_TRUE(shown);
    EXPECT_FALSE(shown->alertTitle());
    EXPECT_EQ(shown->message(), "赋值");
    EXPECT_EQ(shown->textFields().at(0)->placeholder(), "请输入透明度（0-1）");
    ASSERT_EQ(shown->actions().size(), 2u);
    EXPECT_EQ(shown->actions()[0]->title(), "取消");
    EXPECT_EQ(shown->actions()[1]->title(), "确定");
    EXPECT_EQ(shown->actions()[0]->style(), UIAlertActionStyle::Default);
    EXPECT_EQ(shown->actions()[1]->style(), UIAlertActionStyle::Default);
    tapText("取消");

    // The cases run in order on one item, so each starts from what the one before stored. That is
    // why the second and third still expect "2".
    const PromptCase cases[] = {
        {"2", "2"},          // stored as typed, out of the hinted range
        {"", "2"},           // nothing typed: nothing changes
        {"null", "2"},       // the text "null" is no answer either
        {" 0.5", " 0.5"},    // not trimmed
        {"1e999", "1e999"},  // not checked
        {"abc", "abc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        // Holding the old view keeps it alive, so a new view cannot turn up at the same address
        // and pass for the old one.
        const auto drawnBefore = canvasViewOf(*item);
        ASSERT_TRUE(drawnBefore);
        // Worked out before the answer is given. The first case goes from "1" to "2" and must
        // redraw; the empty answer finds "2" already there and must not.
        const bool changes = item->alpha != c.stored;
        tapRow(*panel, 4);
        answerPrompt(c.answer);
        EXPECT_EQ(item->alpha, c.stored);
        EXPECT_EQ(cellAt(*panel, 4).valueLabel()->text(), c.stored) << "the list shows the record";
        // A stored answer redraws the item on the canvas; no answer leaves it drawn.
        EXPECT_EQ(canvasViewOf(*item) != drawnBefore, changes);
        if (c.stored == std::string_view("2")) {
            EXPECT_GE(canvasViewOf(*item)->alpha(), 1) << "an alpha of 2 draws opaque";
        }
    }
    // "取消" keeps the typed answer out.
    tapRow(*panel, 4);
    answerPrompt("0.3", "取消");
    EXPECT_EQ(item->alpha, "abc");
}

TEST_F(PanelProperties, EveryPromptRowEditsItsOwnField)
{
    // The field is a pointer to a member, which ties each row number to one member of the item. A
    // row wired to the wrong field then fails under its own hint.
    struct Case {
        long row;
        const char* hint;
        UIBoardItemModel::Field field;
    };
    const Case cases[] = {
        {0, "请输入x的坐标", &UIBoardItemModel::x},
        {3, "请输入高度", &UIBoardItemModel::h},
        {6, "请输入文字", &UIBoardItemModel::text},
        {9, "对齐方式(0:居左;1:居中;2:居右)", &UIBoardItemModel::textAlignment},
        {11, "请输入边框宽度", &UIBoardItemModel::borderWidth},
        {13, "文字是否自适应(0:不自适应;1:自适应)", &UIBoardItemModel::adjustsFontSizeToFitWidth},
    };
    auto item = textItem();
    auto panel = showItemPanel("UILabelSettngView", item);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hint);
        tapRow(*panel, c.row);
        ASSERT_TRUE(prompt());
        EXPECT_EQ(prompt()->textFields().at(0)->placeholder(), c.hint);
        // The answer replaces the old value whole: x goes from "20.0" to "7".
        answerPrompt("7");
        EXPECT_EQ((*item).*c.field, "7");
    }
    EXPECT_EQ(item->x, "7");
    // Row 1 is not among the cases, so y must still be what textItem() put there.
    EXPECT_EQ(item->y, "40.0") << "other fields stay";
}

TEST_F(PanelProperties, NumbersTypedBeyondReasonAreStoredAsTypedAndTheCanvasStillDraws)
{
    auto item = textItem();
    auto panel = showItemPanel("UILabelSettngView", item);
    const long numberRows[] = {0, 1, 2, 3, 7, 10, 11}; // x, y, w, h, font size, corner, border
    // Read as doubles, these are both infinities, a value that is not a number, and a finite one
    // far larger than the screen. Each fills the seven rows before the screen is drawn, so
    // position, size, font, corner and border are extreme together.
    for (const char* typed : {"1e999", "-1e999", "nan", "1e9"}) {
        SCOPED_TRACE(typed);
        for (long row : numberRows) {
            tapRow(*panel, row);
            answerPrompt(typed);
        }
        EXPECT_EQ(item->w, typed);
        EXPECT_EQ(item->fontSize, typed);
        // The item keeps its view on the canvas even when its frame cannot be a sensible one.
        ASSERT_TRUE(canvasViewOf(*item));
        EXPECT_TRUE(nv::render::renderScreen(1, time.now())) << "the editor's screen still draws";
    }
}

TEST_F(PanelProperties, TheBoardPanelEditsTheBoard)
{
    auto board = std::make_shared<UIBoardModel>();
    board->alpha = "1.0";
    auto panel = showPanel("UIBoardSettingView", board);
    // The canvas already has this same board object, so what the panel writes is what the canvas
    // draws.
    objc::send(panel, sel::setBoardModel, board);
    settle();
    tapRow(*panel, 2);
    ASSERT_TRUE(prompt());
    EXPECT_EQ(prompt()->textFields().at(0)->placeholder(), "边框宽度");
    // A redraw of the board replaces its preview view, so a changed pointer shows that the new
    // border width reached the canvas.
    const auto previewBefore = BoardManager::shared()->previewImageView();
    answerPrompt("3");
    EXPECT_EQ(board->borderWidth, "3");
    EXPECT_NE(BoardManager::shared()->previewImageView(), previewBefore) << "the canvas drew the board anew";
    EXPECT_EQ(board->alpha, "1.0");
    tapRow(*panel, 1);
    ASSERT_TRUE(chooser());
    EXPECT_EQ(chooser()->title(), "选择背景色");
    tapText("保存");
    EXPECT_EQ(board->backgroundColorStr, "0.0,0.0,0.0,1.0") << "an unset colour opens as opaque black";
}

// ---- The colour chooser

TEST_F(PanelProperties, TheColourChooserShowsTheFieldsColourAndSavesItWithOneDecimal)
{
    auto item = textItem();
    auto panel = showItemPanel("UILabelSettngView", item);
    tapRow(*panel, 5);
    auto overlay = chooser();
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->frame(), m_page->view()->bounds());
    // The chooser covers the whole page, but its visible panel is only the lowest 260 points. The
    // rest is backdrop, which a later test taps to close it.
    EXPECT_EQ(overlay->contentV()->frame(), CGRectMake(0, overlay->bounds().size.height - 260, 390, 260));
    EXPECT_EQ(overlay->titleLabel()->text(), "选择背景色");
    const std::pair<const UILabel*, const char*> labels[] = {
        {overlay->rLabel().get(), "红:246.0"},
        {overlay->gLabel().get(), "绿:219.0"},
        {overlay->bLabel().get(), "蓝:148.0"},
        {overlay->aLabel().get(), "透明度:1.0"},
    };
    for (const auto& [label, text] : labels)
        EXPECT_EQ(label->text(), text);
    // The title is drawn in the chosen colour. The three colour parts run from 0 to 255 and are
    // divided by 255 here, while the opacity is already a share from 0 to 1.
    EXPECT_EQ(overlay->titleLabel()->textColor(), UIColor::colorWithRed(246 / 255.0, 219 / 255.0, 148 / 255.0, 1));
    EXPECT_FLOAT_EQ(overlay->gSlider()->value(), 219);

    const auto drawnBefore = canvasViewOf(*item);
    tapText("保存");
    // Saving rewrites the text even when no slider moved: "246,219,148,1.0" comes back with one
    // decimal in each part.
    EXPECT_EQ(item->backgroundColorStr, "246.0,219.0,148.0,1.0");
    EXPECT_NE(canvasViewOf(*item), drawnBefore) << "the canvas drew the new colour";
    EXPECT_EQ(cellAt(*panel, 5).valueLabel()->text(), "246.0,219.0,148.0,1.0");
    settle(); // the closing slide
    EXPECT_FALSE(overlay->superview());
}

TEST_F(PanelProperties, TheOpacitySliderEndsStoreOneAndZero)
{
    auto item = textItem();
    auto panel = showItemPanel("UILabelSettngView", item);
    tapRow(*panel, 5);
    auto overlay = chooser();
    ASSERT_TRUE(overlay);
    const auto& slider = *overlay->aSlider();
    // Worked out anew for each drag, because the second one has to begin where the first left the
    // thumb.
    auto thumb = [&] {
        const CGRect t = slider.thumbRect();
        return slider.convertPointToView(CGPointMake(CGRectGetMidX(t), CGRectGetMidY(t)), nullptr);
    };
    // Both targets lie 50 points beyond the ends of the slider, so the value is held at its limit
    // and does not stop just short of it. The opacity opens at 1.0, so going left first makes both
    // drags a real change.
    const CGPoint leftEnd = slider.convertPointToView(CGPointMake(-50, 20), nullptr);
    const CGPoint rightEnd = slider.convertPointToView(CGPointMake(slider.bounds().size.width + 50, 20), nullptr);
    const std::pair<CGPoint, const char*> drags[] = {{leftEnd, "0.0"}, {rightEnd, "1.0"}};
    for (const auto& [end, stored] : drags) {
        ASSERT_TRUE(driver.drag({thumb(), end}, 0.3).ok());
        settle();
        EXPECT_EQ(overlay->A(), stored);
        EXPECT_EQ(overlay->aLabel()->text(), std::string("透明度:") + stored);
    }
    // A red drag goes through whole steps of one decimal too.
    const CGRect red = overlay->rSlider()->thumbRect();
    ASSERT_TRUE(driver.drag({overlay->rSlider()->convertPointToView(CGPointMake(CGRectGetMidX(red), 20), nullptr),
                             overlay->rSlider()->convertPointToView(CGPointMake(-50, 20), nullptr)},
                            0.3)
                    .ok());
    settle();
    EXPECT_EQ(overlay->R(), "0.0");
    tapText("保存");
    // Only red differs from the colour the chooser opened with. Green and blue were not touched,
    // and the opacity is back at 1.0 after its second drag.
    EXPECT_EQ(item->backgroundColorStr, "0.0,219.0,148.0,1.0");
}

TEST_F(PanelProperties, OnlyATapOutsideThePanelClosesTheChooserAndItChangesNothing)
{
    auto item = textItem();
    auto panel = showItemPanel("UILabelSettngView", item);
    tapRow(*panel, 12);
    auto overlay = chooser();
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->title(), "选择边框颜色");
    // Taps on the panel's title, a label and its bare background keep it open.
    for (const UIView* inside : {static_cast<const UIView*>(overlay->titleLabel().get()),
                                 static_cast<const UIView*>(overlay->bLabel().get())}) {
        ASSERT_TRUE(driver.tapView(*inside).ok());
        settle();
        EXPECT_EQ(overlay->superview(), m_page->view());
    }
    // A spot in the panel's own coordinates, 15 points above the bottom of its 260, with no
    // control under it.
    ASSERT_TRUE(driver.tap(overlay->contentV()->convertPointToView(CGPointMake(60, 245), nullptr)).ok());
    settle();
    ASSERT_EQ(overlay->superview(), m_page->view());
    // The backdrop closes it without a colour.
    ASSERT_TRUE(driver.tap(CGPointMake(195, 300)).ok());
    settle();
    EXPECT_FALSE(overlay->superview());
    // The field stays absent. Saving an unset colour would have stored opaque black, so closing
    // must not go through the same path.
    EXPECT_FALSE(item->borderColorStr);
    EXPECT_EQ(cellAt(*panel, 12).valueLabel()->text(), "未设置");
}

TEST_F(PanelProperties, UnreadableColourNumbersOpenAndDrawWithoutHarm)
{
    auto item = textItem();
    // One bad number for each part: too large for a double, not a number, below zero, and an
    // opacity above one.
    item->backgroundColorStr = "1e999,nan,-5,2";
    auto panel = showItemPanel("UILabelSettngView", item);
    tapRow(*panel, 5);
    auto overlay = chooser();
    ASSERT_TRUE(overlay);
    overlay->setG("1e300"); // beyond what a slider's single precision holds
    EXPECT_EQ(overlay->gSlider()->value(), 255);
    for (const auto& slider : {overlay->rSlider(), overlay->gSlider(), overlay->bSlider(), overlay->aSlider()}) {
        EXPECT_GE(slider->value(), slider->minimumValue());
        EXPECT_LE(slider->value(), slider->maximumValue());
    }
    const UIColor title = overlay->titleLabel()->textColor();
    for (double share : {title.red, title.green, title.blue, title.alpha}) {
        EXPECT_GE(share, 0) << "drawn within the colour range";
        EXPECT_LE(share, 1);
    }
    // The opacity of 2 is limited to 1 for drawing only. The label still says 2.0, and saving
    // writes 2.0 back.
    EXPECT_EQ(title.alpha, 1);
    EXPECT_EQ(overlay->aLabel()->text(), "透明度:2.0");
    EXPECT_TRUE(nv::render::renderScreen(1, time.now()));
    tapText("保存");
    // Cuts from the last comma to the end, which leaves just the opacity, since the other three
    // parts are not pinned down here.
    EXPECT_EQ(item->backgroundColorStr->substr(item->backgroundColorStr->rfind(',')), ",2.0");
}

// ---- Pickers

TEST_F(PanelProperties, APickedPhotoIsStoredAsJPEGInBase64LinesOf64)
{
    const std::string path = "/var/mobile/Media/DCIM/photo.png";
    fs::create_directories(devicefs::resolve(path).parent_path());
    {
        auto png = UIImagePNGRepresentation(*gradientPicture(120, 90));
        ASSERT_TRUE(png.ok());
        // The stream is a temporary and closes at the end of this statement, so the bytes are on
        // disk before the photo enters the catalogue. The source is a PNG, so the JPEG header
        // checked further down shows that the picture was encoded again.
        std::ofstream(devicefs::resolve(path), std::ios::binary).write(reinterpret_cast<const char*>(png->data()),
                                                                       std::streamsize(png->size()));
    }
    ASSERT_TRUE(device::addToPhotoCatalogue(device::PhotoKind::Image, path, device::PhotoStorage::OnDevice));

    auto item = textItem();
    item->name = std::string(kUIBoardItemKindImage);
    auto panel = showItemPanel("UIImageViewSettingView", item);
    // Cancelling changes nothing.
    tapRow(*panel, 6);
    ASSERT_TRUE(std::dynamic_pointer_cast<UIImagePickerController>(presented()));
    EXPECT_FALSE(prompt()) << "the picture row asks no value";
    tapText("取消");
    EXPECT_FALSE(presented());
    EXPECT_FALSE(item->imageBase64Str);

    tapRow(*panel, 6);
    auto picker = std::dynamic_pointer_cast<UIImagePickerController>(presented());
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->sourceType(), UIImagePickerControllerSourceType::PhotoLibrary);
    auto grid = std::dynamic_pointer_cast<PhotoGridPage>(picker->topViewController());
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->pictures().size(), 1u);
    auto thumbnail = grid->grid()->cellForItemAtIndexPath(*NSIndexPath::indexPathForItem(0, 0));
    ASSERT_TRUE(thumbnail);
    ASSERT_TRUE(driver.tapView(*thumbnail).ok());
    settle();
    EXPECT_FALSE(presented());
    ASSERT_TRUE(item->imageBase64Str);
    const std::string& text = *item->imageBase64Str;
    // Start moves to just after each line break. With breaks at 64 and 130 it goes 0, 66, 132, and
    // each line measures 64 (130 - 66). The rest after the last break may be shorter.
    size_t start = 0;
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        ASSERT_EQ(end - start, 64u) << "line at " << start;
    EXPECT_LE(text.size() - start, 64u);
    // Together with the check above this proves that lines were broken: more than 200 characters
    // without a break would leave a rest longer than 64.
    EXPECT_GT(text.size(), 200u);
    auto bytes = nv::base64::decode(text);
    ASSERT_TRUE(bytes);
    ASSERT_GT(bytes->size(), 3u);
    EXPECT_EQ((*bytes)[0], 0xFF);
    EXPECT_EQ((*bytes)[1], 0xD8) << "JPEG";
    auto decoded = UIImage::imageWithData(*bytes);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->size().width, 120);
    // The row shows the text's beginning.
    const std::string shown = cellAt(*panel, 6).valueLabel()->text();
    EXPECT_FALSE(shown.empty());
    // rfind() with position 0 looks only at the very start, so 0 means that the label is a
    // beginning of the text. An empty label would pass too, hence the check before it.
    EXPECT_EQ(text.rfind(shown, 0), 0u);
}

TEST_F(PanelProperties, AChosenVideosURLBecomesTheItemsVideo)
{
    const fs::path file = devicefs::resolve("/var/mobile/Media/nivora/video/clip.mp4");
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "video";
    auto item = textItem();
    item->name = std::string(kUIBoardItemKindVideo);
    auto panel = showItemPanel("UIVideoViewSettingView", item);
    tapRow(*panel, 6);
    // The picker searches for videos on a background queue; the file can be tapped only once that
    // work is done and the page has settled.
    time.drainBackgroundQueues();
    settle();
    ASSERT_TRUE(std::dynamic_pointer_cast<SelectVideoVC>(navigation().topViewController()));
    tapText("clip.mp4");
    EXPECT_EQ(navigation().topViewController(), m_page);
    EXPECT_EQ(item->videoUrl, "file:///var/mobile/Media/nivora/video/clip.mp4");
    EXPECT_EQ(cellAt(*panel, 6).valueLabel()->text(), "file:///var/mobile/Media/nivora/video/clip.mp4");
    tapRow(*panel, 7);
    ASSERT_TRUE(prompt());
    EXPECT_EQ(prompt()->textFields().at(0)->placeholder(), "开启声音(0:关闭 1:开启)");
}

// ---- Looks

TEST_F(PanelProperties, LooksOfThePanelsAndTheChooser)
{
    struct Case {
        const char* className;
        const char* golden;
    };
    const Case cases[] = {
        {"UIBoardSettingView", "property-panel-board"},
        {"UILabelSettngView", "property-panel-text"},
        {"UIImageViewSettingView", "property-panel-image"},
        {"UIVideoViewSettingView", "property-panel-video"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.className);
        auto panel = showPanel(c.className);
        if (std::string_view(c.className) == "UIBoardSettingView") {
            auto board = std::make_shared<UIBoardModel>();
            board->alpha = "1.0";
            board->backgroundColorStr = "(null)";
            objc::send(panel, sel::setBoardModel, board);
        } else {
            auto item = textItem();
            // One item serves all three item panels. The URL gives the video panel's row 6
            // something to show.
            item->videoUrl = "file:///var/mobile/Media/nivora/video/clip.mp4";
            objc::send(panel, sel::setItemModel, item);
        }
        settle();
        expectGolden(c.golden);
        // The chooser comes after the panel's own picture because it would cover part of it. It
        // lies in the page's view, so popping the page takes it away as well.
        if (std::string_view(c.className) == "UILabelSettngView") {
            tapRow(*panel, 5);
            expectGolden("colour-chooser");
        }
        navigation().popViewControllerAnimated(false);
        settle();
    }
}

} // namespace
} // namespace nv::test
