// The pages the menu opens: the extras page and the template list.

#include "model/UIToolManager.h"
#include "panel/MMSwitchCell.h"
#include "panel/NivoraExtrasViewController.h"
#include "panel/OneStepManager.h"
#include "panel/UIBoardDraftVC.h"
#include "panel/editor/UIBoardViewController.h"
#include "platform/ui/alerts/UIAlertController.h"
#include "platform/ui/containers/UINavigationController.h"
#include "tests/panel/PanelFixture.h"

#include <gtest/gtest.h>

namespace nv::test {
namespace {

class PanelPages : public PanelTest {
protected:
    // Launches, opens the panel and taps the menu row with the given text. The cast gives null
    // when another kind of page is on top, so each caller asserts the result before using it.
    template <typename Page>
    std::shared_ptr<Page> open(std::string_view row)
    {
        launch();
        openPanel();
        tapText(row);
        return std::dynamic_pointer_cast<Page>(navigation().topViewController());
    }
};

TEST_F(PanelPages, ExtrasSwitchesStartOffAndStoreOneOrZero)
{
    auto page = open<NivoraExtrasViewController>("附加功能");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->title(), "附加功能");
    ASSERT_EQ(page->dataArray().size(), 9u);
    for (const auto& row : page->dataArray())
        EXPECT_FALSE(row->isSwitchOn) << row->name;

    // The tag counts through rows() and is also the row asked of the table, so the loop holds the
    // table to the order of rows().
    for (size_t tag = 0; tag < NivoraExtrasViewController::rows().size(); ++tag) {
        const auto& row = NivoraExtrasViewController::rows()[tag];
        SCOPED_TRACE(row.label);
        auto cell = std::dynamic_pointer_cast<MMSwitchCell>(
            page->table()->cellForRowAtIndexPath(*NSIndexPath::indexPathForRow(long(tag), 0)));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->leftLabel()->text(), row.label);
        // A tap on the label toggles nothing.
        ASSERT_TRUE(driver.tapView(*cell->leftLabel()).ok());
        settle();
        // A key that was not written yet reads as empty, which differs from the "0" left after
        // switching on and off again.
        EXPECT_EQ(setting(row.key), "");
        ASSERT_TRUE(driver.tapView(*cell->mmSwitch()).ok());
        EXPECT_EQ(setting(row.key), "1");
        ASSERT_TRUE(driver.tapView(*cell->mmSwitch()).ok());
        EXPECT_EQ(setting(row.key), "0");
    }
    // The loop left the key of each row at "0", and an unwritten key reads as "". This therefore
    // passes only if one of the rows stores under exactly this spelling.
    EXPECT_EQ(setting("NIVORA_NIVORAEXTRAS_MAGSAFE_ENABLE"), "0");
}

TEST_F(PanelPages, ExtrasShowTheStoredStatesWhenOpenedAgain)
{
    // Both values are stored before open() launches, so they are in place before the page exists.
    store(MMSettingKey::magSafeEnable, "1");
    store(MMSettingKey::hideAppName, "1");
    auto page = open<NivoraExtrasViewController>("附加功能");
    ASSERT_TRUE(page);
    std::vector<bool> states;
    for (const auto& row : page->dataArray())
        states.push_back(row->isSwitchOn);
    // The flags follow the row order: the two stored keys belong to the rows at index 4 and 7, and
    // the seven keys without a value count as off.
    EXPECT_EQ(states, (std::vector<bool>{false, false, false, false, true, false, false, true, false}));
}

TEST_F(PanelPages, TheTemplateListShowsTheLibraryAndDeletesBySwipe)
{
    auto page = open<UIBoardDraftVC>("高级功能");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->title(), "自建模版");
    EXPECT_TRUE(page->table()->isHidden());
    EXPECT_FALSE(page->noModelBtn()->isHidden());
    EXPECT_EQ(page->noModelBtn()->currentTitle(), UIBoardDraftVC::kEmptyTitle);

    // Two one-step boards, then back to the list: both listed, newest first.
    OneStepManager::shared().createBoardModel(std::string("file:///a.mp4"), "0", long(UIBoardSlotHome), false);
    OneStepManager::shared().createBoardModel(std::string("file:///b.mp4"), "0", long(UIBoardSlotHome), false);
    // The page was already open when the boards were made, so it has to read the library again.
    page->getLocalData();
    ASSERT_EQ(page->dataArray().size(), 2u);
    EXPECT_FALSE(page->table()->isHidden());
    EXPECT_TRUE(page->noModelBtn()->isHidden());
    // A tap opens the editor on that board; "退出" comes back.
    tapText("桌面视频模型:2");
    auto editor = std::dynamic_pointer_cast<UIBoardViewController>(navigation().topViewController());
    ASSERT_TRUE(editor);
    // The newest board is the first row. The uuid is compared because two boards may have the same
    // name.
    EXPECT_EQ(editor->boardModel->uuid, page->dataArray()[0]->uuid);
    tapText("退出");
    ASSERT_EQ(navigation().topViewController(), page);

    // A board the shell wrote meanwhile does not upset the deletion.
    auto other = OneStepManager::oneVideoBoard("抖音视频:1", std::string("file:///c.mp4"), "0");
    // This goes to the library without telling the page, so row 0 on screen still shows "桌面视频模型:2"
    // while the library now begins with the new board. Deleting the library's first board would
    // remove the wrong one; the names checked below prove that the board on screen went.
    UIToolManager::updateUIBoardModel(*other);
    auto first = page->table()->cellForRowAtIndexPath(*NSIndexPath::indexPathForRow(0, 0));
    ASSERT_TRUE(first);
    // A null target converts to window coordinates, which the driver's touches use. For a row at x
    // 0 that is 390 wide, the swipe runs from x 370 to x 40, 22 points below the row's top.
    const CGRect row = first->convertRectToView(first->bounds(), nullptr);
    ASSERT_TRUE(driver.swipe(CGPointMake(row.origin.x + row.size.width - 20, row.origin.y + 22),
                             CGPointMake(row.origin.x + 40, row.origin.y + 22))
                    .ok());
    settle();
    ASSERT_TRUE(first->isShowingDeleteConfirmation());
    EXPECT_EQ(first->deleteConfirmationButton()->currentTitle(), "删除");
    tapText("删除");
    std::vector<std::string> names;
    for (const auto& board : page->dataArray())
        names.push_back(board->name.value_or(""));
    EXPECT_EQ(names, (std::vector<std::string>{"抖音视频:1", "桌面视频模型:1"}));
    EXPECT_EQ(page->table()->numberOfRowsInSection(0), 2);

    // Two boards are left. The list is read again after each deletion, so front() is the next
    // board and not the one just removed.
    for (int i = 0; i < 2; ++i) {
        UIToolManager::deleteUIBoardModel(*page->dataArray().front());
        page->getLocalData();
    }
    EXPECT_TRUE(page->table()->isHidden());
    EXPECT_FALSE(page->noModelBtn()->isHidden());
}

TEST_F(PanelPages, BoardsOfTheSameNameAreAllListedAndCreateAsksForAName)
{
    // Each call makes a separate board. Both have to survive under one name, so the name cannot be
    // what identifies a stored board.
    for (int i = 0; i < 2; ++i)
        UIToolManager::updateUIBoardModel(*OneStepManager::oneVideoBoard("同名", std::string("file:///a.mp4"), "0"));
    auto page = open<UIBoardDraftVC>("高级功能");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->table()->numberOfRowsInSection(0), 2);
    tapText("创建");
    auto prompt = std::dynamic_pointer_cast<UIAlertController>(navigation().presentedViewController());
    ASSERT_TRUE(prompt);
    // The prompt has no title at all; its wording is in the message and in the placeholder of its
    // one field.
    EXPECT_FALSE(prompt->alertTitle());
    EXPECT_EQ(prompt->message(), "创建模版");
    ASSERT_EQ(prompt->textFields().size(), 1u);
    EXPECT_EQ(prompt->textFields()[0]->placeholder(), "请输入模版名称");
    tapText("取消");
    EXPECT_FALSE(navigation().presentedViewController());
    EXPECT_EQ(navigation().topViewController(), page);
}

} // namespace
} // namespace nv::test
