// The board editor and its canvas: opened from the template list, items added,
// dragged, reordered and deleted, and the board saved and applied.

#include "model/MMSettingKeys.h"
#include "model/UIToolManager.h"
#include "panel/UIBoardDraftVC.h"
#include "panel/editor/BoardManager.h"
#include "panel/editor/UIBoardViewController.h"
#include "platform/ui/DeviceProfile.h"
#include "platform/foundation/Text.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/alerts/UIAlertController.h"
#include "platform/ui/containers/UINavigationController.h"
#include "platform/ui/tables/UITableViewCellControls.h"
#include "tests/hosts/HostLaunch.h"
#include "tests/panel/PanelFixture.h"
#include "tests/support/GoldenImage.h"

#include <gtest/gtest.h>

namespace nv::test {
namespace {

using Item = std::shared_ptr<UIBoardItemModel>;

// An item with the defaults of its kind but a known uuid. The canvas puts the uuid on the item's
// view as its accessibility identifier, which is how the tests find it.
Item item(std::string kind, std::string uuid)
{
    auto made = UIBoardViewController::newItem(kind);
    made->uuid = std::move(uuid);
    return made;
}

// Item names in list order, which is also drawing order from bottom to top. An item without a name
// shows as "?".
std::vector<std::string> kinds(const UIBoardModel& board)
{
    std::vector<std::string> names;
    for (const auto& held : board.items)
        names.push_back(held->name.value_or("?"));
    return names;
}

// One pixel of the screen at scale 1 as 0xAARRGGBB.
std::uint32_t screenPixel(CGPoint point, TimePoint now)
{
    auto surface = nv::render::renderScreen(1, now);
    // Pending drawing must reach the memory before the pixels are read directly.
    cairo_surface_flush(surface.get());
    // The stride is in bytes, so the row is found on the byte pointer and only then read as 32-bit
    // pixels. The point is cut to whole pixels and must lie on the screen, since nothing checks it
    // here.
    const auto* row = cairo_image_surface_get_data(surface.get()) + cairo_image_surface_get_stride(surface.get()) * int(point.y);
    return reinterpret_cast<const std::uint32_t*>(row)[int(point.x)];
}

// Whether two 0xAARRGGBB pixels differ by at most a few steps in every channel (the
// preview goes through JPEG).
bool near(std::uint32_t a, std::uint32_t b)
{
    // The shifts 0, 8, 16 and 24 pick blue, green, red and alpha in turn. A blue of 0xFA against
    // 0xFF differs by 5 and passes; 0xF8 differs by 7 and fails.
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 6)
            return false;
    return true;
}

std::shared_ptr<const UIImage> bluePicture()
{
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < 64; ++i)
        pixels.insert(pixels.end(), {255, 0, 0, 255}); // B, G, R, A in memory
    // 8 by 8 pixels at 4 bytes each give rows of 32 bytes, matching the 64 pixels pushed above.
    return UIImage::withPixels(8, 8, 32, std::move(pixels)).value();
}

class PanelEditor : public PanelTest {
protected:
    void TearDown() override
    {
        // The fixture's own hold on the editor goes first, then the base fixture is torn down, and
        // the shared canvas is destroyed last so that the next test doesn't inherit it.
        m_editor = nullptr;
        PanelTest::TearDown();
        BoardManager::destroy();
    }

    // The template list, then the editor on a new board of the name, as a person
    // gets there.
    std::shared_ptr<UIBoardViewController> createBoard(const std::string& name)
    {
        launch();
        openPanel();
        tapText("高级功能");
        tapText("创建");
        // A missing prompt gives null here, and so does a top controller of another type below, so
        // callers assert the result before using it.
        auto prompt = std::dynamic_pointer_cast<UIAlertController>(presented());
        if (!prompt)
            return nullptr;
        prompt->textFields().front()->setText(name);
        tapText("确定");
        m_editor = std::dynamic_pointer_cast<UIBoardViewController>(navigation().topViewController());
        return m_editor;
    }

    // The editor on a board of the library, opened by a tap on its row.
    std::shared_ptr<UIBoardViewController> openBoard(const UIBoardModel& board)
    {
        // The board goes into the library before the app starts, so that the list has a row to
        // tap. The board needs a name, because the row is found by it.
        UIToolManager::updateUIBoardModel(board);
        launch();
        openPanel();
        tapText("高级功能");
        tapText(board.name.value());
        m_editor = std::dynamic_pointer_cast<UIBoardViewController>(navigation().topViewController());
        return m_editor;
    }

    // Opens the add sheet with the floating button "十" and picks the kind, whose name is also the
    // title of its action.
    void addItem(std::string_view kind)
    {
        tapText("十");
        tapAction(kind);
    }

    // A tap on the button of the presented dialog's action of that title (the bar's
    // "保存" carries the same text).
    void tapAction(std::string_view title)
    {
        auto dialog = std::dynamic_pointer_cast<UIAlertController>(presented());
        // A failed assertion in a void helper returns from the helper alone; the calling test
        // carries on with its next line.
        ASSERT_TRUE(dialog) << title;
        for (const auto& action : dialog->actions())
            if (action->title() == title) {
                ASSERT_TRUE(driver.tapView(*dialog->buttonForAction(*action)).ok()) << title;
                settle();
                return;
            }
        FAIL() << "no action " << title;
    }

    // A canvas half the screen wide in the app's window: a canvas point is two
    // screen points.
    std::shared_ptr<BoardManager> halfWidthCanvas()
    {
        launch();
        auto canvas = BoardManager::shared();
        // 195 by 422 is half of the 390 by 844 screen. The canvas starts at y = 100, so canvas
        // point (x, y) lies at window point (x, y + 100), which the fixed tap and pixel positions
        // of the tests rely on.
        canvas->initBoardViewWithSuperView(hosts::settings::screen().window, CGRectMake(0, 100, 195, 422));
        return canvas;
    }

    // Goes through `m_editor`, so it may be used only after createBoard or openBoard has
    // succeeded. Tests on halfWidthCanvas have no editor and ask their own canvas instead.
    UIView& canvas() { return *m_editor->boardManager()->boardView(); }
    std::shared_ptr<UIView> viewOf(const UIBoardItemModel& held)
    {
        for (const auto& view : canvas().subviews())
            if (view->accessibilityIdentifier() == held.uuid)
                return view;
        return nullptr;
    }

    // Both points are in screen coordinates. The drag takes half a second, and settling afterwards
    // lets its results arrive before a check.
    void drag(CGPoint from, CGPoint to)
    {
        ASSERT_TRUE(driver.drag({from, to}, 0.5).ok());
        settle();
    }

    // Shared ownership: this keeps an editor alive even after it has left the navigation stack.
    // Tests that reopen or release an editor have to update it themselves.
    std::shared_ptr<UIBoardViewController> m_editor;
};

TEST_F(PanelEditor, ANewBoardSavedWithoutChangesHoldsItsDefaults)
{
    auto editor = createBoard("周末");
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->title(), "周末");
    EXPECT_TRUE(editor->table()->isEditing());
    EXPECT_TRUE(nv::ui::findViewByText("当前设备:宽：390.0,高：844.0"));
    const CGRect rect = editor->boardManager()->rect();
    // The canvas is 220 points wide and keeps the proportions of the screen, so its height is 220
    // * 844 / 390, about 476.
    EXPECT_EQ(rect, CGRectMake(10, 98, 220, 220 * 844.0 / 390));
    EXPECT_EQ(canvas().restorationIdentifier(), "3");

    tapText("保存");
    tapAction("保存");
    // `editor` still holds the controller, so this compares a live object and shows that saving
    // left it.
    EXPECT_NE(navigation().topViewController(), editor);
    auto boards = UIToolManager::getUIBoardModels();
    ASSERT_EQ(boards.size(), 1u);
    EXPECT_EQ(boards[0]->name, "周末");
    EXPECT_TRUE(boards[0]->isValid());
    EXPECT_EQ(boards[0]->alpha, "1.0");
    EXPECT_EQ(boards[0]->backgroundColorStr, "242,242,242,0.0");
    EXPECT_TRUE(boards[0]->items.empty());
}

TEST_F(PanelEditor, LeavingANewBoardAddsNothing)
{
    ASSERT_TRUE(createBoard("草稿"));
    // With an item added, the board differs from its defaults, and leaving must still drop it
    // along with the item.
    addItem("文字");
    tapText("退出");
    auto list = std::dynamic_pointer_cast<UIBoardDraftVC>(navigation().topViewController());
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->dataArray().empty());
    EXPECT_TRUE(UIToolManager::getUIBoardModels().empty());
}

TEST_F(PanelEditor, AnEditorReleasedLateLeavesTheNewerCanvasAlone)
{
    auto first = createBoard("一");
    ASSERT_TRUE(first);
    tapText("退出");
    tapText("创建");
    auto prompt = std::dynamic_pointer_cast<UIAlertController>(presented());
    ASSERT_TRUE(prompt);
    prompt->textFields().front()->setText("二");
    tapText("确定");
    auto second = std::dynamic_pointer_cast<UIBoardViewController>(navigation().topViewController());
    ASSERT_TRUE(second && second != first);
    // Each editor has a canvas of its own, even while the first editor is kept alive here.
    EXPECT_NE(second->boardManager(), first->boardManager());
    // `first` and `m_editor` both hold the first editor, which has already left the navigation
    // stack. It can go only when both let go, and by then the second canvas is the shared one.
    first = nullptr;
    m_editor = second; // the first editor is gone now
    EXPECT_EQ(BoardManager::shared(), second->boardManager()) << "the panels still reach the open editor's canvas";
    // The same for the second editor: the local, the navigation stack and `m_editor` must all
    // release it before the shared canvas is asked for again.
    second = nullptr;
    tapText("退出");
    m_editor = nullptr;
    settle();
    auto fresh = BoardManager::shared();
    EXPECT_FALSE(fresh->boardView()) << "a closed editor takes its canvas with it";
}

TEST_F(PanelEditor, ItemsAreAddedOnTopSwappedByTheGripAndDeleted)
{
    auto editor = createBoard("三个");
    ASSERT_TRUE(editor);
    for (const char* kind : {"文字", "图片", "视频"})
        addItem(kind);
    // A reference to the editor's live model, so the checks further down see each change without
    // fetching it again.
    const auto& board = *editor->boardModel;
    ASSERT_EQ(kinds(board), (std::vector<std::string>{"文字", "图片", "视频"}));
    EXPECT_EQ(board.items[0]->text, "点击元素，可在右侧设置相关参数");
    EXPECT_EQ(board.items[1]->backgroundColorStr, "38,168,234,1.0");
    EXPECT_FALSE(board.items[1]->imageBase64Str);
    // Drawn in list order over the preview: the video last, on top.
    ASSERT_EQ(canvas().subviews().size(), 4u);
    // The preview takes index 0, so item i is subview i + 1 and the third item is subview 3.
    EXPECT_EQ(canvas().subviews()[3]->accessibilityIdentifier(), board.items[2]->uuid);
    EXPECT_EQ(canvas().subviews()[1]->restorationIdentifier(), "3");

    // Row 0 dragged by its grip to row 2: the first and third trade places.
    const auto second = board.items[1];
    auto first = editor->table()->cellForRowAtIndexPath(*NSIndexPath::indexPathForRow(0, 0));
    auto third = editor->table()->cellForRowAtIndexPath(*NSIndexPath::indexPathForRow(2, 0));
    ASSERT_TRUE(first && third && first->reorderControl());
    // Converting to a null view gives window coordinates, which is what the touch driver needs.
    const CGRect grip = first->reorderControl()->convertRectToView(first->reorderControl()->bounds(), nullptr);
    const CGRect target = third->convertRectToView(third->bounds(), nullptr);
    // The finger moves straight down and stops 5 points below the middle of row 2, well within
    // that row.
    drag(CGPointMake(CGRectGetMidX(grip), CGRectGetMidY(grip)), CGPointMake(CGRectGetMidX(grip), CGRectGetMidY(target) + 5));
    EXPECT_EQ(kinds(board), (std::vector<std::string>{"视频", "图片", "文字"}));
    // Tells a swap from an insertion. Moving the first item to the end by insertion would give 图片,
    // 视频, 文字; here the middle item stays the same object in the same place.
    EXPECT_EQ(board.items[1], second);
    EXPECT_EQ(canvas().subviews()[3]->accessibilityIdentifier(), board.items[2]->uuid) << "the canvas redrew";

    // The red control of the middle row, then its "删除".
    auto middle = editor->table()->cellForRowAtIndexPath(*NSIndexPath::indexPathForRow(1, 0));
    ASSERT_TRUE(middle && middle->editControl());
    ASSERT_TRUE(driver.tapView(*middle->editControl()).ok());
    settle();
    // The first tap only reveals the confirmation button; the item goes with the second.
    ASSERT_TRUE(middle->isShowingDeleteConfirmation());
    ASSERT_TRUE(driver.tapView(*middle->deleteConfirmationButton()).ok());
    settle();
    EXPECT_EQ(kinds(board), (std::vector<std::string>{"视频", "文字"}));
    EXPECT_EQ(editor->table()->numberOfRowsInSection(0), 2);
    // The preview and the two items that are left.
    EXPECT_EQ(canvas().subviews().size(), 3u);
}

TEST_F(PanelEditor, DraggingAnItemStoresItsPlaceInScreenPointsUnclamped)
{
    auto canvasView = halfWidthCanvas();
    auto board = std::make_shared<UIBoardModel>();
    board->alpha = "1";
    board->items = {item("文字", "item-one-uuid"), item("图片", "item-two-uuid")};
    // Item one covers 100 by 100 screen points, so 50 by 50 on the canvas. Item two starts at y =
    // 600, 300 on the canvas, which keeps it clear of the drags on item one.
    board->items[0]->w = "100";
    board->items[0]->h = "100";
    board->items[1]->y = "600";
    canvasView->boardModel = board;
    std::vector<Item> selected;
    canvasView->focusItemBlock = [&](Item chosen) { selected.push_back(chosen); };
    // The model was filled in directly, so the canvas has to be told to draw it.
    canvasView->reloadBoardModel();

    // The moves add up, so their order matters. The first gives 0 + 50 * 2 = 100; the second
    // starts there and gives 100 - 80 * 2 = -60 across and 0 + 20.25 * 2 = 40.5 down. Neither
    // value is pulled back to the canvas edge.
    struct Case {
        const char* name;
        double dx, dy;
        const char* x;
        const char* y;
    } cases[] = {
        {"50 canvas points right", 50, 0, "100.0", "0.0"},
        {"then down and far left, off the canvas", -80, 20.25, "-60.0", "40.5"},
    };
    for (const Case& c : cases) {
        // Looked up again in each round rather than kept from before the drag, because a redraw
        // may put a new view in its place.
        auto view = canvasView->boardView()->subviews()[1];
        ASSERT_EQ(view->accessibilityIdentifier(), "item-one-uuid");
        auto start = nv::ui::TouchDriver::screenCenterOf(*view);
        ASSERT_TRUE(start.ok()) << start.error().message;
        // The finger stays on the item while it moves across the canvas's edge.
        drag(start.value(), CGPointMake(start.value().x + c.dx, start.value().y + c.dy));
        EXPECT_EQ(board->items[0]->x, c.x) << c.name;
        EXPECT_EQ(board->items[0]->y, c.y) << c.name;
        // Dragging rewrites only the position. The width keeps the text it was given, "100" and
        // not "100.0".
        EXPECT_EQ(board->items[0]->w, "100") << c.name;
        ASSERT_FALSE(selected.empty());
        EXPECT_EQ(selected.back(), board->items[0]) << c.name;
    }
    EXPECT_EQ(board->items[1]->x, "0") << "the other item stays";

    // A tap on an item reports its own record, on the bare canvas an item without name.
    selected.clear();
    // This is canvas point (150, 350), or (300, 700) in the board's screen points, where neither
    // item lies.
    ASSERT_TRUE(driver.tap(CGPointMake(150, 450)).ok());
    settle();
    ASSERT_TRUE(driver.tapAccessibilityIdentifier("item-two-uuid").ok());
    settle();
    ASSERT_EQ(selected.size(), 2u);
    EXPECT_FALSE(selected[0]->name);
    EXPECT_FALSE(selected[0]->uuid);
    EXPECT_EQ(selected[1], board->items[1]);
}

TEST_F(PanelEditor, TheCanvasDrawsWhatItCanOfEachItem)
{
    auto canvasView = halfWidthCanvas();
    auto board = std::make_shared<UIBoardModel>();
    board->alpha = "1";
    board->backgroundColorStr = "255,0,0,1";
    canvasView->boardModel = board;

    // No items and no preview: the board's own colour replaces the first white.
    canvasView->reloadBoardModel();
    // Only the preview view is there, and it has no image, so the board's red shows through it.
    ASSERT_EQ(canvasView->boardView()->subviews().size(), 1u);
    EXPECT_FALSE(canvasView->previewImageView()->image());
    EXPECT_EQ(screenPixel({100, 300}, time.now()), 0xFFFF0000u);
    // With the wallpaper preview stored, the preview covers it.
    store(MMSettingKey::homeScreenPreviewImage, UIToolManager::imageToBase64String(*bluePicture()).value());
    // The stored preview is picked up on a reload, so the canvas is reloaded after the setting
    // changes.
    canvasView->reloadBoardModel();
    EXPECT_TRUE(canvasView->previewImageView()->image());
    EXPECT_TRUE(near(screenPixel({100, 300}, time.now()), 0xFF0000FFu));
    store(MMSettingKey::homeScreenPreviewImage, "");

    // The media rows sit on either side of a length limit: a text of 10 characters counts as no
    // media, and one of 11 counts as media whether or not it can be decoded or played.
    struct Case {
        const char* name;
        const char* kind;
        const char* media;
        bool shown;
        bool hasMedia;
    } cases[] = {
        {"unknown kind", "贴纸", nullptr, false, false},
        {"picture text of 10 characters", "图片", "0123456789", true, false},
        {"picture text of 11 characters, no picture", "图片", "01234567890", true, true},
        {"video text of 10 characters", "视频", "file:///a.", true, false},
        {"video text of 11 characters", "视频", "file:///a.m", true, true},
    };
    for (const Case& c : cases) {
        // A fresh item in each round, so no picture or video text is left over from the case
        // before.
        auto held = item(c.kind, "case-item-uuid");
        (std::string_view(c.kind) == "视频" ? held->videoUrl : held->imageBase64Str) =
            c.media ? std::optional<std::string>(c.media) : std::nullopt;
        board->items = {held};
        canvasView->reloadBoardModel();
        EXPECT_EQ(board->items.size(), 1u) << c.name << ": kept in the board";
        // The item is drawn last and so is the last subview. For the unknown kind nothing is
        // added, the last subview is the preview, and its identifier doesn't match.
        auto view = canvasView->boardView()->subviews().back();
        EXPECT_EQ(view->accessibilityIdentifier() == held->uuid, c.shown) << c.name;
        if (!c.shown)
            continue;
        // A picture shows its media as the view's image, while a video is recognised by a sublayer
        // in its view.
        if (auto image = std::dynamic_pointer_cast<UIImageView>(view); image && std::string_view(c.kind) == "图片")
            EXPECT_EQ(bool(image->image()), c.hasMedia) << c.name;
        else
            EXPECT_EQ(!view->layer()->sublayers().empty(), c.hasMedia) << c.name;
    }

    // An alpha of "2" is stored as typed and drawn fully opaque.
    auto opaque = item("文字", "alpha-item-uuid");
    opaque->alpha = "2";
    // Without text, the pixel read below can show only the background colour.
    opaque->text = "";
    opaque->backgroundColorStr = "0,255,0,1.0";
    board->items = {opaque};
    canvasView->reloadBoardModel();
    EXPECT_EQ(opaque->alpha, "2");
    // Canvas point (20, 20), near the top left corner of the item. Pure green means that none of
    // the red board behind it was mixed in.
    EXPECT_EQ(screenPixel({20, 120}, time.now()), 0xFF00FF00u);
}

TEST_F(PanelEditor, HugeTypedNumbersAreKeptAndDrawnWithoutHarm)
{
    auto board = std::make_shared<UIBoardModel>();
    board->name = "大数";
    board->uuid = UIToolManager::getUUID();
    // Set on the board itself, not on an item, and never changed by the loop below, so it must
    // come back from the library as it is.
    board->borderWidth = "1e999";
    for (const char* kind : {"文字", "图片", "视频"})
        board->items.push_back(item(kind, UIToolManager::getUUID()));
    auto editor = openBoard(*board);
    ASSERT_TRUE(editor);
    // One number beyond the range of a double, a finite but enormous one, a negative overflow, and
    // one that isn't a number.
    for (const char* number : {"1e999", "1e9", "-1e999", "nan"}) {
        // Writes the same text into all seven numeric fields of each item through member pointers,
        // so position, size, font, corner and border go bad together.
        for (const auto& held : editor->boardModel->items)
            for (auto field : {&UIBoardItemModel::x, &UIBoardItemModel::y, &UIBoardItemModel::w, &UIBoardItemModel::h,
                               &UIBoardItemModel::fontSize, &UIBoardItemModel::cornerRadius,
                               &UIBoardItemModel::borderWidth})
                (*held).*field = number;
        // The fields were changed behind the canvas's back, so it has to be reloaded before the
        // new values are drawn.
        editor->boardManager()->reloadBoardModel();
        settle();
        auto screen = nv::render::renderScreen(3, time.now());
        EXPECT_EQ(cairo_surface_status(screen.get()), CAIRO_STATUS_SUCCESS) << number;
        EXPECT_EQ(editor->boardModel->items[0]->x, number) << "stored as typed";
    }
    tapText("保存");
    tapAction("保存");
    auto saved = UIToolManager::getUIBoardModels();
    ASSERT_EQ(saved.size(), 1u);
    // "nan" was the last text of the loop, so it is what the items hold when the board is saved.
    EXPECT_EQ(saved[0]->items.at(0)->fontSize, "nan");
    EXPECT_EQ(saved[0]->borderWidth, "1e999");
}

TEST_F(PanelEditor, EachSaveActionAppliesToItsOwnScreens)
{
    using namespace MMSettingKey;
    const std::vector<std::string_view> keys = {homeScreenNeedRefresh, lockScreenNeedRefresh, controlCenterNeedRefresh,
                                                settingsNeedRefresh,   weChatNeedRefresh,     callScreenNeedRefresh};
    struct Case {
        const char* action;
        std::vector<bool> raised; // in the order of `keys`
        long slot;                // whose board file then holds the board; -2 for none
    } cases[] = {
        {"保存", {0, 0, 0, 0, 0, 0}, -2},
        {"应用到主屏幕", {1, 0, 0, 0, 0, 0}, UIBoardSlotHome},
        {"应用到锁定屏幕", {0, 1, 0, 0, 0, 0}, UIBoardSlotLock},
        {"应用到控制中心", {0, 0, 1, 0, 0, 0}, UIBoardSlotControlCenter},
        {"应用到'设置'", {0, 0, 0, 1, 0, 0}, UIBoardSlotSettings},
        {"应用到'微信'", {0, 0, 0, 0, 1, 0}, -2}, // the messaging app's own file, read there
        {"全部应用", {1, 1, 1, 1, 1, 1}, UIBoardSlotCall},
    };
    auto board = std::make_shared<UIBoardModel>();
    board->name = "应用";
    board->uuid = UIToolManager::getUUID();
    board->alpha = "1.0";
    auto editor = openBoard(*board);
    ASSERT_TRUE(editor);
    for (const Case& c : cases) {
        // Lowers every flag before the action, so that a "1" afterwards can only come from this
        // round.
        for (auto key : keys)
            store(key, "0");
        // In the first round the editor is already open. Each save closes it, so later rounds
        // reopen the board from its row in the list.
        if (navigation().topViewController() != m_editor) {
            tapText(board->name.value());
            m_editor = std::dynamic_pointer_cast<UIBoardViewController>(navigation().topViewController());
            ASSERT_TRUE(m_editor) << c.action;
        }
        addItem("文字");
        // Every round adds one item, so the count rises from 1 to 7. A file that still holds an
        // older copy of the board has fewer items and fails the check.
        const size_t count = m_editor->boardModel->items.size();
        tapText("保存");
        auto dialog = std::dynamic_pointer_cast<UIAlertController>(presented());
        ASSERT_TRUE(dialog) << c.action;
        EXPECT_EQ(dialog->alertTitle(), "选择您想要的操作");
        // The seven actions of the table and "取消".
        EXPECT_EQ(dialog->actions().size(), 8u);
        tapAction(c.action);
        std::vector<bool> raised;
        for (auto key : keys)
            raised.push_back(setting(key) == "1");
        EXPECT_EQ(raised, c.raised) << c.action;
        EXPECT_NE(navigation().topViewController(), m_editor) << c.action << ": the editor left";
        EXPECT_EQ(UIToolManager::getUIBoardModels().at(0)->items.size(), count) << c.action;
        // The rows with -2 have no board file to look at here, so only their flags and the library
        // are checked.
        if (c.slot >= 0) {
            EXPECT_EQ(UIToolManager::getModelForSlot(c.slot)->items.size(), count) << c.action;
        }
    }
    // "取消" keeps the editor and writes nothing.
    tapText(board->name.value());
    m_editor = std::dynamic_pointer_cast<UIBoardViewController>(navigation().topViewController());
    addItem("图片");
    tapText("保存");
    tapAction("取消");
    EXPECT_EQ(navigation().topViewController(), m_editor);
    // The editor keeps the new picture while the library still has the board without it, hence one
    // item fewer.
    EXPECT_EQ(UIToolManager::getUIBoardModels().at(0)->items.size(), m_editor->boardModel->items.size() - 1);
}

TEST_F(PanelEditor, TheFloatingButtonComesBackInsideTheScreen)
{
    auto editor = createBoard("按钮");
    ASSERT_TRUE(editor);
    settle(std::chrono::seconds(2)); // the greeting pulse is over
    auto& button = *editor->floatBtn();
    // On the 390 by 844 screen this leaves 10 points free at the right and 50 at the bottom.
    EXPECT_EQ(button.frame(), CGRectMake(330, 744, 50, 50));
    // The button is centred on the finger and then moved inside the limits. At (200, 30) it would
    // start at (175, 5), and y becomes 88. At (420, 400) x would be 395 and becomes 390 - 50 =
    // 340. At (-40, 900) it would start at (-65, 875) and ends at (0, 844 - 50 = 794).
    struct Case {
        const char* name;
        CGPoint to;
        CGRect frame;
    } cases[] = {
        {"over the navigation bar", {200, 30}, CGRectMake(175, 88, 50, 50)},
        {"past the right edge", {420, 400}, CGRectMake(340, 375, 50, 50)},
        {"past the left and bottom edges", {-40, 900}, CGRectMake(0, 794, 50, 50)},
    };
    for (const Case& c : cases) {
        // Each drag begins where the previous one left the button, so the position is read again.
        auto from = nv::ui::TouchDriver::screenCenterOf(button);
        ASSERT_TRUE(from.ok());
        drag(from.value(), c.to);
        EXPECT_EQ(button.frame(), c.frame) << c.name;
    }
    // Where it rests, it still opens the add sheet, and the sheet adds nothing on "取消".
    tapText("十");
    auto sheet = std::dynamic_pointer_cast<UIAlertController>(presented());
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->alertTitle(), "选择元素");
    EXPECT_EQ(sheet->message(), "选择元素后，点击添加的元素，即可在右侧区域设置相关属性！");
    tapAction("取消");
    EXPECT_TRUE(editor->boardModel->items.empty());
}

// The same on the pad profile, set before the app starts and put back after.
class PanelEditorOnPad : public PanelEditor {
protected:
    void SetUp() override
    {
        // The profile has to be in place before the base SetUp, and it goes back only after the
        // base TearDown, so the app never sees it change while running.
        nv::device::setCurrentProfile(nv::device::padProfile());
        PanelEditor::SetUp();
    }
    void TearDown() override
    {
        PanelEditor::TearDown();
        nv::device::setCurrentProfile(m_phone);
    }
    // Initialised when the fixture is constructed, before SetUp switches to the pad, so it holds
    // the profile to go back to.
    const nv::device::DeviceProfile m_phone = nv::device::currentProfile();
};

TEST_F(PanelEditorOnPad, TheAddSheetPointsAtTheFloatingButton)
{
    auto editor = createBoard("平板");
    ASSERT_TRUE(editor);
    tapText("十");
    auto sheet = std::dynamic_pointer_cast<UIAlertController>(presented());
    ASSERT_TRUE(sheet);
    // Checked first, because the next line goes through the popover controller.
    ASSERT_TRUE(sheet->popoverPresentationController());
    EXPECT_EQ(sheet->popoverPresentationController()->sourceView(), editor->floatBtn());
    tapAction("视频");
    EXPECT_EQ(kinds(*editor->boardModel), (std::vector<std::string>{"视频"}));
}

TEST_F(PanelEditor, LooksLikeTheEditorWithThreeItems)
{
    auto board = std::make_shared<UIBoardModel>();
    board->name = "三个元素";
    // Fixed ids instead of getUUID, so that the board is the same in every run.
    board->uuid = "golden-board-uuid-1";
    board->alpha = "1.0";
    board->backgroundColorStr = "242,242,242,0.0";
    board->items = {item("文字", "golden-text-uuid"), item("图片", "golden-image-uuid"), item("视频", "golden-video-uuid")};
    board->items[0]->text = "周末愉快";
    board->items[0]->fontSize = "40";
    board->items[1]->x = "60";
    board->items[1]->y = "260";
    board->items[1]->cornerRadius = "30";
    board->items[2]->x = "120";
    board->items[2]->y = "520";
    board->items[2]->w = "240";
    auto editor = openBoard(*board);
    ASSERT_TRUE(editor);
    // Gives the greeting pulse of the floating button time to end; otherwise the picture would
    // depend on the moment it was taken.
    settle(std::chrono::seconds(2));
    // Drawn at scale 3, which the stored reference has to match.
    auto screen = nv::render::renderScreen(3, time.now());
    auto outcome = nv::golden::compareWithReference(screen.get(), "tests/panel/golden", "board-editor");
    ASSERT_TRUE(outcome.ok()) << outcome.error().message;
}

} // namespace
} // namespace nv::test
