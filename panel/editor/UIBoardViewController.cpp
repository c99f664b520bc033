/*
 * Runs the board editor: a scaled canvas at the left, property panels at the right, the item list
 * below and a floating button that adds items. When the view loads, initData settles which board
 * is edited and initSubviews then builds the page around it, so the board must be handed over
 * before that. Adding, swapping and deleting change boardModel first and then have both the canvas
 * and the list redraw from it. Selections come back from the canvas through focusItemBlock and
 * decide which panel is visible. Saving stores the board, optionally applies it to a screen slot,
 * and closes the editor.
 */
#include "panel/editor/UIBoardViewController.h"

#include "model/MMLocalSettingManager.h"
#include "model/NewBoards.h"
#include "model/ScreenSlots.h"
#include "model/UIToolManager.h"
#include "panel/PanelColors.h"
#include "panel/editor/PropertyPanelSelectors.h"
#include "panel/TextBarButton.h"
#include "platform/foundation/Text.h"
#include "platform/graphics/UIFont.h"
#include "platform/system/SystemLog.h"
#include "platform/ui/UIDevice.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/alerts/UIAlertController.h"
#include "platform/ui/containers/UINavigationController.h"
#include "platform/ui/tables/UITableViewCell.h"

#include <string_view>
#include <utility>

namespace {

constexpr CGFloat kPanelWidth = 150;
constexpr CGFloat kFloatBtnSize = 50;
// These values index both kPanelClassNames and m_panels, so the class names must stay in this
// order.
constexpr size_t kBoardPanel = 0, kTextPanel = 1, kImagePanel = 2, kVideoPanel = 3;

UIBoardViewController* asEditor(objc::Object* self)
{
    return static_cast<UIBoardViewController*>(self);
}

// Both conditions are needed: a device on system 11 or later with a status bar of just 20 points
// still counts as the old layout. The answer moves the canvas top and the floating button's upper
// limit by the same 24 points.
bool modernTopBar()
{
    auto device = UIDevice::currentDevice();
    return device->systemVersionNumber() >= 11 && device->statusBarHeight() > 20;
}


} // namespace

void UIBoardViewController::registerMethods(objc::Class* cls)
{
    // These three setters are reachable as messages, so an opener can configure the editor by
    // selector alone. They have to arrive before viewDidLoad, where initData reads the values.
    cls->addMethod(sel::setIsCreate, [](objc::Object* self, SEL, bool create) { asEditor(self)->isCreate = create; });
    cls->addMethod(sel::setBoardName, [](objc::Object* self, SEL, std::string name) {
        asEditor(self)->boardName = std::move(name);
    });
    cls->addMethod(sel::setBoardModel, [](objc::Object* self, SEL, std::shared_ptr<UIBoardModel> board) {
        asEditor(self)->boardModel = std::move(board);
    });
    cls->addMethod(sel::viewDidLoad, [](objc::Object* self, SEL) {
        objc::sendSuper(UIBoardViewController::objcClass(), self, sel::viewDidLoad);
        auto* editor = asEditor(self);
        editor->view()->setBackgroundColor(nivora::panel::rgb(230, 230, 230));
        editor->initData();
        editor->initSubviews();
    });
    cls->addMethod(sel::viewDidAppear, [](objc::Object* self, SEL, bool animated) {
        objc::sendSuper(UIBoardViewController::objcClass(), self, sel::viewDidAppear, animated);
        asEditor(self)->floatBtnStartAnimation();
    });
    cls->addMethod(sel::addAction, [](objc::Object* self, SEL, id) { asEditor(self)->addAction(); });
    cls->addMethod(sel::saveAction, [](objc::Object* self, SEL, id) { asEditor(self)->saveAction(); });
    cls->addMethod(sel::popAction, [](objc::Object* self, SEL, id) { asEditor(self)->popAction(); });
    // This is the same selector the canvas uses for its items; sent to the editor, it drags the
    // floating button.
    cls->addMethod(sel::pan, [](objc::Object* self, SEL, id sender) {
        if (auto recognizer = std::dynamic_pointer_cast<UIGestureRecognizer>(sender))
            asEditor(self)->floatBtnPan(*recognizer);
    });

    // The list: one row per item, always in editing mode.
    cls->addMethod(sel::tableView_numberOfRowsInSection, [](objc::Object* self, SEL, UITableView*, long) {
        const auto& board = asEditor(self)->boardModel;
        return board ? long(board->items.size()) : 0L;
    });
    cls->addMethod(sel::tableView_heightForRowAtIndexPath,
                   [](objc::Object*, SEL, UITableView*, IndexPathRef) { return CGFloat(44); });
    cls->addMethod(sel::tableView_heightForHeaderInSection, [](objc::Object*, SEL, UITableView*, long) { return CGFloat(64); });
    cls->addMethod(sel::tableView_viewForHeaderInSection,
                   [](objc::Object* self, SEL, UITableView*, long) { return asEditor(self)->sectionHeader(); });
    cls->addMethod(sel::tableView_cellForRowAtIndexPath, [](objc::Object* self, SEL, UITableView* table, IndexPathRef path) {
        auto cell = table->dequeueReusableCellWithIdentifier(kReuseIdentifier);
        if (!cell)
            cell = UITableViewCell::create(UITableViewCellStyle::Default, kReuseIdentifier);
        cell->setBackgroundColor(UIColor::whiteColor());
        cell->textLabel()->setTextColor(nivora::panel::rgb(51, 51, 51));
        const auto& items = asEditor(self)->boardModel->items;
        // The row is used as the index directly, and at() throws if it lies outside the items. A
        // null item shows an empty title but keeps its row, so that rows and items stay in step.
        const auto& item = items.at(path->row());
        cell->textLabel()->setText(item ? item->name.value_or("") : "");
        return cell;
    });
    cls->addMethod(sel::tableView_canMoveRowAtIndexPath, [](objc::Object*, SEL, UITableView*, IndexPathRef) { return true; });
    cls->addMethod(sel::tableView_canEditRowAtIndexPath, [](objc::Object*, SEL, UITableView*, IndexPathRef) { return true; });
    cls->addMethod(sel::tableView_editingStyleForRowAtIndexPath, [](objc::Object*, SEL, UITableView*, IndexPathRef) {
        return long(UITableViewCellEditingStyle::Delete);
    });
    cls->addMethod(sel::tableView_moveRowAtIndexPath_toIndexPath,
                   [](objc::Object* self, SEL, UITableView*, IndexPathRef from, IndexPathRef to) {
                       asEditor(self)->moveRow(from->row(), to->row());
                   });
    cls->addMethod(sel::tableView_commitEditingStyle_forRowAtIndexPath,
                   [](objc::Object* self, SEL, UITableView*, long style, IndexPathRef path) {
                       if (style == long(UITableViewCellEditingStyle::Delete))
                           asEditor(self)->deleteRow(path->row());
                   });
    // Selecting a row has no effect; an item is selected by tapping or dragging it on the canvas.
    cls->addMethod(sel::tableView_didSelectRowAtIndexPath, [](objc::Object*, SEL, UITableView*, IndexPathRef) {});
}

// The canvas is dropped only if it is still the shared one, so an editor released late cannot take
// away the canvas of its successor. If the view never loaded, m_boardManager is null and no
// existing canvas matches it.
UIBoardViewController::~UIBoardViewController()
{
    BoardManager::destroyIfShared(m_boardManager.get());
}

void UIBoardViewController::initData()
{
    // Creating wins over a board that was handed in: the new board replaces it. After this method
    // boardModel is not null, which the editing and saving methods rely on without testing it.
    if (isCreate) {
        boardModel = nivora::newBoard(boardName);
    }
    if (!boardModel)
        boardModel = std::make_shared<UIBoardModel>(); // opened without a board: an empty one, saved nowhere unless asked
    setTitle(boardModel->name.value_or(""));
}

// Builds the page from back to front: panels, canvas, list, floating button. It needs the board
// from initData, because makePanels already passes it on and the canvas is drawn here for the
// first time.
void UIBoardViewController::initSubviews()
{
    auto page = view();
    const CGSize size = page->bounds().size;
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    const CGFloat top = modernTopBar() ? 98 : 74;
    const CGFloat canvasWidth = size.width - kPanelWidth - 20;
    // The canvas keeps the screen's proportions, so items shrink equally in both directions. On a
    // 390 by 844 page and screen it is 390 - 150 - 20 = 220 wide and 220 * 844 / 390, about 476,
    // high.
    const CGFloat canvasHeight = canvasWidth * screen.height / screen.width;
    auto self = shared_from_this();

    makePanels(top, canvasHeight);

    m_boardManager = BoardManager::shared();
    if (m_boardManager->boardView() && m_boardManager->boardView()->superview() != page) {
        // An earlier editor still lives (it has not been released yet): its canvas
        // sits in its own page. This editor takes a fresh one rather than drawing
        // into a page that is no longer shown.
        BoardManager::destroy();
        m_boardManager = BoardManager::shared();
    }
    // The view has to exist before the redraw below, which does nothing without one.
    m_boardManager->initBoardViewWithSuperView(page, CGRectMake(10, top, canvasWidth, canvasHeight));
    m_boardManager->boardModel = boardModel;
    // The editor owns the canvas and the canvas owns this block. A strong pointer here would close
    // the ring, and the destructor that drops the canvas would never run.
    std::weak_ptr<objc::Object> weakSelf = self;
    m_boardManager->focusItemBlock = [weakSelf](std::shared_ptr<UIBoardItemModel> item) {
        if (auto editor = weakSelf.lock())
            asEditor(editor.get())->showPanelFor(item);
    };
    m_boardManager->reloadBoardModel();

    const CGFloat listTop = top + canvasHeight + 10;
    // The list starts 10 points below the canvas and ends 10 above the page's bottom. With a page
    // 844 high, top 98 and a canvas of 476, it starts at 584, is 250 high and ends at 834.
    m_table = UITableView::create(CGRectMake(10, listTop, size.width - 20, size.height - (top + canvasHeight) - 20),
                                  UITableViewStyle::Plain);
    m_table->setBackgroundColor(nivora::panel::rgb(242, 242, 242));
    m_table->layer()->setCornerRadius(10);
    m_table->layer()->setMasksToBounds(true);
    m_table->setTableFooterView(UIView::create());
    m_table->setDataSource(self);
    m_table->setTableDelegate(self);
    // Editing mode stays on, so the delete and reorder controls are there without an edit button.
    m_table->setEditing(true);
    page->addSubview(m_table);

    m_floatBtn = UIButton::buttonWithType(UIButtonType::Custom);
    m_floatBtn->setFrame(CGRectMake(size.width - 60, size.height - 100, kFloatBtnSize, kFloatBtnSize));
    m_floatBtn->setBackgroundColor(nivora::panel::rgb(144, 183, 211));
    // Half of kFloatBtnSize, which makes the button a circle; the two have to change together.
    m_floatBtn->layer()->setCornerRadius(25);
    m_floatBtn->layer()->setBorderColor(UIColor::colorWithRed(0.5, 0, 0.5, 1)); // purple, at no width
    m_floatBtn->setTitle("十", UIControlStateNormal);
    m_floatBtn->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    m_floatBtn->titleLabel()->setFont(UIFont::systemFontOfSize(20));
    m_floatBtn->titleLabel()->setTextAlignment(NSTextAlignment::Center);
    m_floatBtn->addTarget(self, sel::addAction.sel(), UIControlEventTouchUpInside);
    m_floatBtn->addGestureRecognizer(UIGestureRecognizer::createWithTarget<UIPanGestureRecognizer>(self, sel::pan.sel()));
    // The button is added last so that it lies above the list it overlaps.
    page->addSubview(m_floatBtn);

    navigationItem()->setLeftBarButtonItem(nivora::panel::textBarButton("退出", self, sel::popAction.sel()));
    navigationItem()->setRightBarButtonItem(nivora::panel::textBarButton("保存", self, sel::saveAction.sel()));
}

// Creates the panels from class names looked up at run time, stacked on one spot with only the
// board panel visible. A name that is unknown or not a view class is logged and leaves its slot
// null, so the users of m_panels test each slot.
void UIBoardViewController::makePanels(CGFloat top, CGFloat canvasHeight)
{
    auto page = view();
    const CGSize size = page->bounds().size;
    for (size_t i = 0; i < kPanelClassNames.size(); ++i) {
        objc::Class* cls = objc_getClass(kPanelClassNames[i]);
        if (!cls || !cls->isSubclassOf(UIView::objcClass())) {
            nv::syslog::write(std::string("board editor: no property panel ") + kPanelClassNames[i] + " in this panel");
            continue;
        }
        // The panel is created with the page's full height and only then cut to the canvas height,
        // so code that runs during creation is given the taller frame.
        auto panel = UIView::createAs(cls, CGRectMake(size.width - kPanelWidth, top, kPanelWidth, size.height));
        panel->setFrame(CGRectMake(size.width - kPanelWidth, top, kPanelWidth, canvasHeight));
        panel->setHidden(i != kBoardPanel);
        page->addSubview(panel);
        m_panels[i] = std::move(panel);
    }
    // The class was found by name only, so it is asked whether it takes the message before the
    // board is sent.
    if (auto& board = m_panels[kBoardPanel]; board && objc::respondsToSelector(board.get(), sel::setBoardModel.sel()))
        objc::send(board, sel::setBoardModel, boardModel);
}

// Chooses the panel by the item's name, which holds its kind. A null item, one without a name (a
// tap on the bare canvas) or one of another kind falls back to the board panel.
void UIBoardViewController::showPanelFor(const std::shared_ptr<UIBoardItemModel>& item)
{
    const std::string kind = item && item->name ? *item->name : "";
    size_t shown = kBoardPanel;
    if (kind == kUIBoardItemKindText)
        shown = kTextPanel;
    else if (kind == kUIBoardItemKindImage)
        shown = kImagePanel;
    else if (kind == kUIBoardItemKindVideo)
        shown = kVideoPanel;
    for (size_t i = 0; i < m_panels.size(); ++i)
        if (m_panels[i])
            m_panels[i]->setHidden(i != shown);
    if (shown == kBoardPanel) {
        // The board panel already received the board in makePanels, so here the canvas is just
        // pointed at the editor's board again.
        m_boardManager->boardModel = boardModel;
        return;
    }
    // The panel is handed the same item object the board holds, not a copy, so a change made to it
    // is a change to the board.
    if (auto& panel = m_panels[shown]; panel && objc::respondsToSelector(panel.get(), sel::setItemModel.sel()))
        objc::send(panel, sel::setItemModel, item);
}

// Shows the device's screen size above the list, the measure in which item positions are stored.
// The height of 64 must agree with the header height registered for the table; the label takes 44
// of it, with 10 points left free above and below.
std::shared_ptr<UIView> UIBoardViewController::sectionHeader() const
{
    const CGFloat width = m_table->bounds().size.width;
    auto header = UIView::create(CGRectMake(0, 0, width, 64));
    header->setBackgroundColor(nivora::panel::rgb(242, 242, 242));
    auto label = UIView::create<UILabel>(CGRectMake(10, 10, width - 20, 44));
    label->setFont(UIFont::systemFontOfSize(14));
    label->setTextColor(nivora::panel::rgb(51, 51, 51));
    label->setTextAlignment(NSTextAlignment::Center);
    label->setNumberOfLines(0);
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    label->setText(nv::text::format("当前设备:宽：%.1lf,高：%.1lf", screen.width, screen.height));
    header->addSubview(label);
    // A tap on the header is taken here, so it selects nothing below it.
    auto tap = objc::make<UITapGestureRecognizer>();
    tap->addAction([](UIGestureRecognizer&) {});
    header->addGestureRecognizer(tap);
    return header;
}

std::shared_ptr<UIBoardItemModel> UIBoardViewController::newItem(const std::string& kind)
{
    return nivora::newItem(kind, 0, 0, 300, 200);
}

void UIBoardViewController::addAction()
{
    auto sheet = UIAlertController::alertControllerWithTitle("选择元素", "选择元素后，点击添加的元素，即可在右侧区域设置相关属性！",
                                                             UIAlertControllerStyle::ActionSheet);
    // The sheet's handlers can outlive the editor, so they hold it weakly and do nothing once it
    // is gone.
    std::weak_ptr<objc::Object> weakSelf = shared_from_this();
    for (const std::string_view kind : {kUIBoardItemKindText, kUIBoardItemKindImage, kUIBoardItemKindVideo})
        sheet->addAction(UIAlertAction::actionWithTitle(std::string(kind), UIAlertActionStyle::Default,
                                                        [weakSelf, kind](std::shared_ptr<UIAlertAction>) {
                                                            if (auto self = weakSelf.lock())
                                                                asEditor(self.get())->addItemWithType(std::string(kind));
                                                        }));
    sheet->addAction(UIAlertAction::actionWithTitle("取消", UIAlertActionStyle::Cancel));
    // On a pad the sheet is a popover pointing at the button that opened it.
    if (auto popover = sheet->popoverPresentationController()) {
        // UIKit raises an exception when an action sheet is presented as a popover without a
        // source to point at.
        popover->setSourceView(m_floatBtn);
        popover->setSourceRect(m_floatBtn->bounds());
    }
    presentViewController(sheet, true);
}

void UIBoardViewController::addItemWithType(const std::string& kind)
{
    auto items = boardModel->items;
    // The new item goes to the end, which puts it on the last row of the list and above all other
    // items on the canvas, since the canvas draws in item order.
    items.push_back(newItem(kind));
    boardModel->items = std::move(items);
    m_boardManager->boardModel = boardModel;
    m_boardManager->reloadBoardModel();
    m_table->reloadData();
}

void UIBoardViewController::moveRow(long from, long to)
{
    const long count = long(boardModel->items.size());
    if (from < 0 || to < 0 || from >= count || to >= count)
        return;
    // The two items trade places; those between them stay where they are.
    auto items = boardModel->items;
    // With items A, B, C, D, moving row 0 to row 2 gives C, B, A, D. The table's own drag would
    // show B, C, A, D, so the reload below is what brings the rows back in line with the board.
    std::swap(items[from], items[to]);
    boardModel->items = std::move(items);
    m_boardManager->boardModel = boardModel;
    m_table->reloadData();
    // Item order is also drawing order, so the canvas has to be redrawn after a move.
    m_boardManager->reloadBoardModel();
}

void UIBoardViewController::deleteRow(long row)
{
    // A row outside the list is ignored; erasing there would be undefined.
    if (row < 0 || row >= long(boardModel->items.size()))
        return;
    auto items = boardModel->items;
    items.erase(items.begin() + row);
    boardModel->items = std::move(items);
    m_boardManager->boardModel = boardModel;
    m_table->reloadData();
    m_boardManager->reloadBoardModel();
}

void UIBoardViewController::floatBtnStartAnimation()
{
    m_floatBtn->setTransform(CGAffineTransformIdentity);
    // The completion runs after the first animation, when the editor may be gone, so it holds just
    // the button, and weakly. The first block may use this because UIKit runs it during the call.
    std::weak_ptr<UIButton> weakButton = m_floatBtn;
    UIView::animateWithDuration(
        0.8, [this] { m_floatBtn->setTransform(CGAffineTransformMakeScale(1.5, 1.5)); },
        [weakButton](bool) {
            UIView::animateWithDuration(0.5, [weakButton] {
                if (auto button = weakButton.lock())
                    button->setTransform(CGAffineTransformMakeScale(1.0, 1.0));
            });
        });
}

void UIBoardViewController::floatBtnPan(UIGestureRecognizer& recognizer)
{
    auto* drag = dynamic_cast<UIPanGestureRecognizer*>(&recognizer);
    if (!drag)
        return;
    switch (recognizer.state()) {
    case UIGestureRecognizerState::Changed: {
        const CGPoint moved = drag->translationInView(m_floatBtn.get());
        m_floatBtn->setTransform(CGAffineTransformTranslate(m_floatBtn->transform(), moved.x, moved.y));
        // The translation is set back to zero after each step, so the next event reports only the
        // movement since this one; otherwise earlier movement would be added again.
        drag->setTranslation({0, 0}, m_floatBtn.get());
        break;
    }
    case UIGestureRecognizerState::Ended:
    case UIGestureRecognizerState::Cancelled:
    case UIGestureRecognizerState::Failed:
        drag->setTranslation({0, 0}, m_floatBtn.get());
        // A cancelled or failed drag also ends here, so the button is brought back inside the page
        // however the gesture stops.
        resetFloatBtnFrame();
        break;
    default:
        break;
    }
}

// Pulls the button back inside the page after a drag, one edge at a time. On a page 390 wide the
// largest left edge is 390 - 50 = 340, so a button dropped at x 360 slides back to 340; one
// dropped inside the limits does not move.
void UIBoardViewController::resetFloatBtnFrame()
{
    const CGSize size = view()->bounds().size;
    // The upper limit lies 10 points above the canvas top used in initSubviews (98 or 74), so the
    // two pairs of numbers belong together.
    const CGFloat lowestTop = modernTopBar() ? 88 : 64;
    // Each correction reads the frame the one before it left.
    auto correct = [this](auto&& fix) {
        // The frame is a copy. A fix changes it and returns true only when its edge was crossed,
        // and without a change no animation is started.
        CGRect frame = m_floatBtn->frame();
        if (!fix(frame))
            return;
        // The block runs at once and sets the final frame, though the movement is shown over 0.25
        // seconds. That is why the next correction can already read it, and a button dropped past
        // a corner is corrected on both axes.
        UIView::animateWithDuration(0.25, [this, frame] { m_floatBtn->setFrame(frame); });
    };
    correct([](CGRect& f) { return f.origin.x < 0 ? (f.origin.x = 0, true) : false; });
    correct([&](CGRect& f) { return f.origin.x > size.width - kFloatBtnSize ? (f.origin.x = size.width - kFloatBtnSize, true) : false; });
    correct([&](CGRect& f) { return f.origin.y < lowestTop ? (f.origin.y = lowestTop, true) : false; });
    correct([&](CGRect& f) { return f.origin.y > size.height - kFloatBtnSize ? (f.origin.y = size.height - kFloatBtnSize, true) : false; });
}

void UIBoardViewController::saveAction()
{
    auto dialog = UIAlertController::alertControllerWithTitle("选择您想要的操作", "", UIAlertControllerStyle::Alert);
    std::weak_ptr<objc::Object> weakSelf = shared_from_this();
    // The helper captures by reference because it is used only within this method. The handlers
    // run later, so they copy the slot and the flag and hold the editor weakly.
    auto add = [&](const char* title, long slot, bool apply) {
        dialog->addAction(UIAlertAction::actionWithTitle(title, UIAlertActionStyle::Default,
                                                         [weakSelf, slot, apply](std::shared_ptr<UIAlertAction>) {
                                                             if (auto self = weakSelf.lock())
                                                                 asEditor(self.get())->saveAndApply(slot, apply);
                                                         }));
    };
    // With apply false the slot is not looked at, so the home slot given here has no effect.
    add("保存", UIBoardSlotHome, false);
    add("应用到主屏幕", UIBoardSlotHome, true);
    add("应用到锁定屏幕", UIBoardSlotLock, true);
    add("应用到控制中心", UIBoardSlotControlCenter, true);
    add("应用到'设置'", UIBoardSlotSettings, true);
    add("应用到'微信'", UIBoardSlotWeChat, true);
    add("全部应用", UIBoardSlotAll, true);
    dialog->addAction(UIAlertAction::actionWithTitle("取消", UIAlertActionStyle::Default));
    presentViewController(dialog, true);
}

void UIBoardViewController::saveAndApply(long slot, bool apply)
{
    // The board is stored first, then applied, and the refresh flags are raised last, so whoever
    // reacts to a flag finds the board already written.
    UIToolManager::updateUIBoardModel(*boardModel);
    if (apply) {
        UIToolManager::applyUIBoardModel(*boardModel, slot);
        // One slot raises its own flag; every slot raises all six, the call screen's last.
        for (const nivora::ScreenSlot& screen : nivora::kScreenSlots)
            if (slot == UIBoardSlotAll || screen.code == slot)
                MMLocalSettingManager::shared().saveValue(std::string("1"), std::string(screen.needRefreshKey));
    }
    // The editor closes after a plain save as well as after applying.
    popAction();
}

// Also the action of the left bar button, which closes the editor without storing the board.
// Outside a navigation controller there is nothing to pop, and the editor stays open.
void UIBoardViewController::popAction()
{
    if (auto navigation = navigationController())
        objc::send(navigation, sel::popViewControllerAnimated, true);
}
