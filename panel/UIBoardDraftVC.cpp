/*
 * Lists the boards of the template library and leads to the editor for a new or an existing one.
 * getLocalData reads the library into m_dataArray, which backs the table row for row, and switches
 * between the table and the button shown for an empty library. Tapping a row and confirming the
 * name prompt both end in openEditor, with a board or with a name. Deleting goes to the library
 * first, then to the list and the table, and ends with a fresh read.
 */
#include "panel/PanelColors.h"
#include "panel/UIBoardDraftVC.h"
#include "panel/TextBarButton.h"
#include "panel/editor/PropertyPanelSelectors.h"
#include "panel/editor/UIBoardViewController.h"

#include "model/UIToolManager.h"
#include "platform/graphics/UIFont.h"
#include "platform/system/SystemLog.h"
#include "platform/ui/UIDevice.h"
#include "platform/ui/alerts/UIAlertController.h"
#include "platform/ui/containers/UINavigationController.h"

namespace {

// The cast is unchecked; it relies on the methods being registered on this class alone.
UIBoardDraftVC* asDrafts(objc::Object* self)
{
    return static_cast<UIBoardDraftVC*>(self);
}

} // namespace

void UIBoardDraftVC::registerMethods(objc::Class* cls)
{
    cls->addMethod(sel::viewDidLoad, [](objc::Object* self, SEL) {
        objc::sendSuper(UIBoardDraftVC::objcClass(), self, sel::viewDidLoad);
        auto* drafts = asDrafts(self);
        drafts->setTitle("自建模版");
        // Has to come before getLocalData, which shows, hides and reloads the views made here.
        drafts->initSubviews();
        drafts->getLocalData();
    });
    cls->addMethod(sel::viewWillAppear, [](objc::Object* self, SEL, bool animated) {
        objc::sendSuper(UIBoardDraftVC::objcClass(), self, sel::viewWillAppear, animated);
        // Read again at each appearance, so a board saved or renamed in the editor shows when the
        // person comes back.
        asDrafts(self)->getLocalData();
    });
    cls->addMethod(sel::createAction, [](objc::Object* self, SEL, id) { asDrafts(self)->createAction(); });
    cls->addMethod(sel::tableView_numberOfRowsInSection,
                   [](objc::Object* self, SEL, UITableView*, long) { return long(asDrafts(self)->m_dataArray.size()); });
    cls->addMethod(sel::tableView_heightForRowAtIndexPath,
                   [](objc::Object*, SEL, UITableView*, IndexPathRef) { return CGFloat(44); });
    cls->addMethod(sel::tableView_cellForRowAtIndexPath, [](objc::Object* self, SEL, UITableView* table, IndexPathRef path) {
        auto cell = table->dequeueReusableCellWithIdentifier(kReuseIdentifier);
        // No cell is waiting for reuse, so one is made. Colour and text are set below in either
        // case, which leaves nothing over from an earlier row.
        if (!cell)
            cell = UITableViewCell::create(UITableViewCellStyle::Default, kReuseIdentifier);
        cell->textLabel()->setTextColor(UIColor::systemBlueColor());
        // A board without a name still keeps its row, with empty text, so rows and list positions
        // stay matched.
        cell->textLabel()->setText(asDrafts(self)->m_dataArray.at(path->row())->name.value_or(""));
        return cell;
    });
    cls->addMethod(sel::tableView_canEditRowAtIndexPath, [](objc::Object*, SEL, UITableView*, IndexPathRef) { return true; });
    cls->addMethod(sel::tableView_editingStyleForRowAtIndexPath, [](objc::Object*, SEL, UITableView*, IndexPathRef) {
        return long(UITableViewCellEditingStyle::Delete);
    });
    cls->addMethod(sel::tableView_titleForDeleteConfirmationButtonForRowAtIndexPath,
                   [](objc::Object*, SEL, UITableView*, IndexPathRef) { return std::string("删除"); });
    cls->addMethod(sel::tableView_commitEditingStyle_forRowAtIndexPath,
                   [](objc::Object* self, SEL, UITableView*, long style, IndexPathRef path) {
                       if (style == long(UITableViewCellEditingStyle::Delete))
                           asDrafts(self)->deleteSelectIndexPath(path);
                   });
    cls->addMethod(sel::tableView_didSelectRowAtIndexPath, [](objc::Object* self, SEL, UITableView* table, IndexPathRef path) {
        table->deselectRowAtIndexPath(path, true);
        auto* drafts = asDrafts(self);
        // A row past the end of the list is ignored. An existing board goes to the editor without
        // a new name, which marks it as an edit.
        if (path->row() < long(drafts->m_dataArray.size()))
            drafts->openEditor(drafts->m_dataArray[path->row()], std::nullopt);
    });
}

void UIBoardDraftVC::initSubviews()
{
    auto page = view();
    const CGSize size = page->bounds().size;
    auto device = UIDevice::currentDevice();
    // Top edge of the table: 88 on system version 11 or later with a status bar higher than 20,
    // otherwise 64. A status bar of exactly 20 therefore gives 64. On a page 844 high the table is
    // 844 - 88 = 756 or 844 - 64 = 780 high.
    const CGFloat top = device->systemVersionNumber() >= 11 && device->statusBarHeight() > 20 ? 88 : 64;
    page->setBackgroundColor(nivora::panel::rgb(230, 230, 230));

    m_noModelBtn = UIButton::buttonWithType(UIButtonType::Custom);
    // Centred on the page: at 390 x 844 the origin is (95, 392). The table covers the same area,
    // so getLocalData keeps only one of the two visible.
    m_noModelBtn->setFrame(CGRectMake((size.width - 200) / 2, (size.height - 60) / 2, 200, 60));
    m_noModelBtn->layer()->setBorderWidth(1);
    m_noModelBtn->layer()->setBorderColor(nivora::panel::rgb(220, 220, 220));
    m_noModelBtn->layer()->setCornerRadius(10);
    m_noModelBtn->setTitle(kEmptyTitle, UIControlStateNormal);
    m_noModelBtn->titleLabel()->setNumberOfLines(2);
    m_noModelBtn->titleLabel()->setTextAlignment(NSTextAlignment::Center);
    m_noModelBtn->titleLabel()->setFont(UIFont::systemFontOfSize(14));
    m_noModelBtn->setTitleColor(UIColor::systemBlueColor(), UIControlStateNormal);
    // Sends the same action as the bar button, so both ways of creating a board open the same
    // prompt.
    m_noModelBtn->addTarget(shared_from_this(), sel::createAction.sel(), UIControlEventTouchUpInside);
    page->addSubview(m_noModelBtn);

    m_table = UITableView::create(CGRectMake(0, top, size.width, size.height - top), UITableViewStyle::Plain);
    // An empty footer keeps a plain table from drawing separator lines for rows that do not exist.
    m_table->setTableFooterView(UIView::create());
    auto self = shared_from_this();
    m_table->setDataSource(self);
    m_table->setTableDelegate(self);
    page->addSubview(m_table);

    navigationItem()->setRightBarButtonItem(nivora::panel::textBarButton("创建", self, sel::createAction.sel()));
}

void UIBoardDraftVC::getLocalData()
{
    // The list is replaced as a whole and the table reloaded in the same call, so the row count
    // the table asks for matches it. Needs the views from initSubviews.
    m_dataArray = UIToolManager::getUIBoardModels();
    m_noModelBtn->setHidden(!m_dataArray.empty());
    m_table->setHidden(m_dataArray.empty());
    m_table->reloadData();
}

void UIBoardDraftVC::createAction()
{
    auto prompt = UIAlertController::alertControllerWithTitle(std::nullopt, "创建模版", UIAlertControllerStyle::Alert);
    prompt->addTextFieldWithConfigurationHandler(
        [](const std::shared_ptr<UITextField>& field) { field->setPlaceholder("请输入模版名称"); });
    prompt->addAction(UIAlertAction::actionWithTitle("取消", UIAlertActionStyle::Default));
    // The prompt owns its action and the action owns this handler; a strong reference back to the
    // prompt would keep all three alive for good.
    std::weak_ptr<UIAlertController> weakPrompt = prompt;
    std::weak_ptr<objc::Object> weakSelf = shared_from_this();
    prompt->addAction(UIAlertAction::actionWithTitle("确定", UIAlertActionStyle::Default,
                                                     [weakPrompt, weakSelf](std::shared_ptr<UIAlertAction>) {
                                                         auto prompt = weakPrompt.lock();
                                                         auto self = weakSelf.lock();
                                                         if (!prompt || !self)
                                                             return;
                                                         // The front field is the only one, added above.
                                                         const std::string name = prompt->textFields().front()->text();
                                                         // An empty name and the literal text "null" are
                                                         // refused: the prompt closes and no editor opens.
                                                         if (name.empty() || name == "null")
                                                             return;
                                                         // No board is written at this point; the editor
                                                         // receives just the name.
                                                         asDrafts(self.get())->openEditor(nullptr, name);
                                                     }));
    presentViewController(prompt, true);
}

void UIBoardDraftVC::deleteSelectIndexPath(const IndexPathRef& indexPath)
{
    // A null path or a row past the end leaves the library and the table untouched.
    if (!indexPath || indexPath->row() >= long(m_dataArray.size()))
        return;
    // The library call needs the board object, so it comes before the list entry is erased.
    UIToolManager::deleteUIBoardModel(*m_dataArray[indexPath->row()]);
    // The library is read again after the deletion rather than trusting the list
    // minus one row: another process (the shell's one-step intake) may have written
    // it meanwhile, and a row count that does not add up would break the update.
    m_dataArray.erase(m_dataArray.begin() + indexPath->row());
    m_table->deleteRowsAtIndexPaths({indexPath}, UITableViewRowAnimation::Fade);
    // This also brings up the empty-library button when the last row has gone.
    getLocalData();
}

// The callers pass either a board to edit or a name for a new one. The presence of the name alone
// decides whether the editor is told to create.
void UIBoardDraftVC::openEditor(std::shared_ptr<UIBoardModel> board, std::optional<std::string> newBoardName)
{
    // The class is looked up by name at run time. If it is missing, or is not a view controller, a
    // log line is written and the person stays on this page.
    objc::Class* editorClass = objc_getClass(kEditorClassName);
    if (!editorClass || !editorClass->isSubclassOf(UIViewController::objcClass())) {
        nv::syslog::write(std::string("no board editor (") + kEditorClassName + ") in this panel");
        return;
    }
    auto editor = UIViewController::createAs(editorClass);
    // The mode, board and name are sent before the push, so they are in place when the editor
    // comes on screen. A null board or an absent name is not sent at all, and the editor keeps its
    // own initial value.
    objc::send(editor, sel::setIsCreate, newBoardName.has_value());
    if (board)
        objc::send(editor, sel::setBoardModel, std::move(board));
    if (newBoardName)
        objc::send(editor, sel::setBoardName, *newBoardName);
    objc::send(navigationController(), sel::pushViewController_animated, editor, true);
}
