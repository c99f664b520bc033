/*
 * Lists the address book's contacts in a table and turns a chosen video into call boards for a
 * contact's numbers. The scanning tip goes up when the view loads, the scan runs once the screen
 * has appeared, and a scan replaces m_dataArray, which the table callbacks read by row. A row or
 * one of its two buttons leads to enterVideoVC, then to the picker, the sound question and
 * setVideo. Writing and clearing both run a short delay later on the main queue and end in
 * getContacts, which takes the tip down and reloads the table.
 */
#include "panel/contacts/SelectContactVC.h"

#include "model/UIToolManager.h"
#include "panel/MMAlertVC.h"
#include "panel/MMHUD.h"
#include "panel/OneStepManager.h"
#include "panel/SelectVideoVC.h"
#include "panel/TextBarButton.h"
#include "panel/VideoSlotFlow.h"
#include "panel/contacts/SelectContactCell.h"
#include "platform/device/CNContactStore.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Text.h"
#include "platform/ui/containers/UINavigationController.h"

#include <algorithm>

namespace {

// The cast is unchecked, so self must be a SelectContactVC. That holds for the handlers installed
// on this class and for the pointers taken from shared_from_this() here.
SelectContactVC* asScreen(objc::Object* self)
{
    return static_cast<SelectContactVC*>(self);
}

// Runs the work on the main queue after the delay, while the screen is still there.
void afterDelay(const std::shared_ptr<objc::Object>& screen, double seconds, std::function<void(SelectContactVC&)> work)
{
    // Only a weak reference waits in the queue, so a screen released in the meantime skips the
    // work. The locked pointer then keeps the screen alive while the work runs.
    std::weak_ptr<objc::Object> weak = screen;
    // The delay is counted in nanoseconds: 0.2 seconds becomes 200,000,000.
    dispatch_after(dispatch_time(DISPATCH_TIME_NOW, std::int64_t(seconds * 1e9)), dispatch_get_main_queue(),
                   [weak, work = std::move(work)] {
                       if (auto self = weak.lock())
                           work(*asScreen(self.get()));
                   });
}

} // namespace

void SelectContactVC::registerMethods(objc::Class* cls)
{
    cls->addMethod(sel::viewDidLoad, [](objc::Object* self, SEL) {
        objc::sendSuper(SelectContactVC::objcClass(), self, sel::viewDidLoad);
        asScreen(self)->initSubviews();
        MMHUD::showMessage(*asScreen(self)->view(), kScanningTip);
    });
    cls->addMethod(sel::viewDidAppear, [](objc::Object* self, SEL, bool animated) {
        objc::sendSuper(SelectContactVC::objcClass(), self, sel::viewDidAppear, animated);
        // Coming back from the picker with a filled list does not scan again; an empty list is
        // scanned at each appearance.
        if (asScreen(self)->m_dataArray.empty())
            asScreen(self)->getContacts();
    });
    cls->addMethod(sel::helpAction, [](objc::Object* self, SEL, id) { asScreen(self)->alert(kHelpMessage); });
    cls->addMethod(sel::tableView_numberOfRowsInSection,
                   [](objc::Object* self, SEL, UITableView*, long) { return long(asScreen(self)->m_dataArray.size()); });
    cls->addMethod(sel::tableView_heightForRowAtIndexPath,
                   [](objc::Object*, SEL, UITableView*, IndexPathRef) { return kRowHeight; });
    cls->addMethod(sel::tableView_cellForRowAtIndexPath, [](objc::Object* self, SEL, UITableView* table, IndexPathRef path) {
        return asScreen(self)->cellFor(*table, *path);
    });
    cls->addMethod(sel::tableView_didSelectRowAtIndexPath, [](objc::Object* self, SEL, UITableView* table, IndexPathRef path) {
        table->deselectRowAtIndexPath(path, true);
        auto* screen = asScreen(self);
        // The row is compared as unsigned, so a negative one becomes a huge value and fails the
        // same test.
        if (static_cast<size_t>(path->row()) < screen->m_dataArray.size())
            screen->enterVideoVC(kBothDirections, screen->m_dataArray[static_cast<size_t>(path->row())]);
    });
    cls->addMethod(sel::tableView_canEditRowAtIndexPath, [](objc::Object*, SEL, UITableView*, IndexPathRef) { return true; });
    cls->addMethod(sel::tableView_editingStyleForRowAtIndexPath,
                   [](objc::Object*, SEL, UITableView*, IndexPathRef) { return long(UITableViewCellEditingStyle::Delete); });
    cls->addMethod(sel::tableView_titleForDeleteConfirmationButtonForRowAtIndexPath,
                   [](objc::Object*, SEL, UITableView*, IndexPathRef) { return std::string(kClearTitle); });
    cls->addMethod(sel::tableView_commitEditingStyle_forRowAtIndexPath,
                   [](objc::Object* self, SEL, UITableView*, long style, IndexPathRef path) {
                       if (style == long(UITableViewCellEditingStyle::Delete))
                           asScreen(self)->deleteSelectIndexPath(*path);
                   });
}

void SelectContactVC::initSubviews()
{
    auto page = view();
    m_table = UITableView::create(page->bounds(), UITableViewStyle::Plain);
    auto self = shared_from_this();
    m_table->setDataSource(self);
    m_table->setTableDelegate(self);
    // An empty footer keeps a plain table from drawing separator lines below its last row.
    m_table->setTableFooterView(UIView::create());
    page->addSubview(m_table);

    navigationItem()->setRightBarButtonItem(nivora::panel::textBarButton("帮助", self, sel::helpAction.sel()));
}

void SelectContactVC::getContacts()
{
    std::vector<std::shared_ptr<ContactModel>> contacts;
    const CNContactFetchRequest request{
        {CNContactGivenNameKey, CNContactMiddleNameKey, CNContactFamilyNameKey, CNContactPhoneNumbersKey}};
    // Refused access enumerates nothing: the list stays empty and says so.
    (void)CNContactStore().enumerateContactsWithFetchRequest(
        request, [&contacts](const CNContact& contact, bool*) { contacts.push_back(ContactModel::fromContact(contact)); });
    // The list is swapped in only after the enumeration has ended, so the table never reads a
    // half-filled one.
    m_dataArray = std::move(contacts);
    MMHUD::dismissTip(*view());
    if (m_dataArray.empty())
        MMHUD::showMessage_afterhide(*view(), kNothingFound, 2.0);
    m_table->reloadData();
}

std::shared_ptr<UITableViewCell> SelectContactVC::cellFor(UITableView& table, const NSIndexPath& indexPath)
{
    // With nothing to reuse the cast gives null as well, and a new cell is made below.
    auto cell = std::dynamic_pointer_cast<SelectContactCell>(table.dequeueReusableCellWithIdentifier(SelectContactCell::kReuseIdentifier));
    if (!cell)
        cell = UITableViewCell::create<SelectContactCell>(UITableViewCellStyle::Default, SelectContactCell::kReuseIdentifier);
    const auto row = static_cast<size_t>(indexPath.row());
    if (row >= m_dataArray.size())
        return cell;
    auto model = m_dataArray[row];
    cell->setModel(model);
    // The blocks stay in the cell, so they hold the screen and the contact weakly: a strong screen
    // pointer would close a ring through table and cell. After a rescan has dropped the old model,
    // a button still bound to it does nothing.
    std::weak_ptr<objc::Object> weak = shared_from_this();
    std::weak_ptr<ContactModel> weakModel = model;
    auto open = [weak, weakModel](const char* mode) {
        auto self = weak.lock();
        auto contact = weakModel.lock();
        if (self && contact)
            asScreen(self.get())->enterVideoVC(mode, contact);
    };
    // Both blocks are set on every fill, because a reused cell still carries those of its former
    // row.
    cell->inCommingBlock = [open] { open(kIncomingOnly); };
    cell->outGoingBlock = [open] { open(kOutgoingOnly); };
    return cell;
}

void SelectContactVC::enterVideoVC(const std::string& mode, const std::shared_ptr<ContactModel>& model)
{
    if (!model)
        return;
    const auto& numbers = model->numbers;
    // One number of fewer than 3 UTF-16 units refuses the whole contact: "10086" with "12" ends in
    // the invalid-number alert, although the first would do alone.
    const bool shortNumber = std::any_of(numbers.begin(), numbers.end(), [](const std::string& number) {
        return !nv::text::utf16LengthReaches(number, 3);
    });
    if (numbers.empty() || shortNumber)
        return alert(kInvalidNumber);
    // Five numbers still pass; a sixth refuses the contact.
    if (numbers.size() > kMostNumbers)
        return alert(kTooManyNumbers);
    auto picker = UIViewController::create<SelectVideoVC>();
    std::weak_ptr<UIViewController> weak = std::static_pointer_cast<UIViewController>(shared_from_this());
    // The block holds the contact strongly, so a rescan while the picker is open cannot take it
    // away. The screen is held weakly, and the mode travels along until the sound has been chosen.
    picker->selectedVideoBlock = [weak, mode, model](const std::string& videoUrl) {
        nivora::panel::askVideoSound(weak, [weak, mode, model, videoUrl](const std::string& volume) {
            if (auto self = weak.lock())
                asScreen(self.get())->setVideo(mode, model, videoUrl, volume);
        });
    };
    objc::send(navigationController(), sel::pushViewController_animated, std::static_pointer_cast<UIViewController>(picker),
               true);
}

void SelectContactVC::setVideo(const std::string& mode, const std::shared_ptr<ContactModel>& model,
                               const std::string& videoUrl, const std::string& volume)
{
    MMHUD::showMessage(*view(), kSettingTip);
    // The boards are written once the tip has been drawn.
    afterDelay(shared_from_this(), kWriteDelay, [mode, model, videoUrl, volume](SelectContactVC& screen) {
        auto& oneStep = OneStepManager::shared();
        for (const auto& number : model->numbers) {
            // Each test shuts out the opposite single mode, so "-1" passes both. A contact with 2
            // numbers gets 4 boards in that mode and 2 in mode "0" or "1".
            if (mode != kOutgoingOnly)
                oneStep.createBoardModel(videoUrl, volume, number, true);
            if (mode != kIncomingOnly)
                oneStep.createBoardModel(videoUrl, volume, number, false);
        }
        // The rescan builds the models anew and also takes down the setting tip.
        screen.getContacts();
    });
}

void SelectContactVC::deleteSelectIndexPath(const NSIndexPath& indexPath)
{
    const auto row = static_cast<size_t>(indexPath.row());
    if (row >= m_dataArray.size())
        return;
    auto model = m_dataArray[row];
    MMHUD::showMessage(*view(), kClearingTip);
    // The contact is captured rather than its row, since the list may change during the delay and
    // the row could then mean somebody else.
    afterDelay(shared_from_this(), kWriteDelay, [model](SelectContactVC& screen) {
        for (const auto& number : model->numbers) {
            UIToolManager::deleteModelForContact(number, true);
            UIToolManager::deleteModelForContact(number, false);
        }
        // The match is by pointer, so if a scan has replaced the list meanwhile nothing is erased.
        // The rescan below fills the list again from the address book, where the contact itself
        // was not touched.
        std::erase(screen.m_dataArray, model);
        screen.m_table->reloadData();
        screen.getContacts();
    });
}

void SelectContactVC::alert(const std::string& message)
{
    auto notice = MMAlertVC::alertControllerWithTitle("注意", message);
    notice->actions = {"知道了"};
    presentViewController(notice, true);
}
