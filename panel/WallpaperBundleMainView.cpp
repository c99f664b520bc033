/*
 * Builds the panel's main menu and carries out what its rows ask for. The initWithFrame: override
 * creates the table and then fills it, in that order, because reloadData ends by reloading
 * m_table. kMenu is the fixed source of the rows; reloadData turns it into the MMCellModel objects
 * in m_dataArray, which the table callbacks index by row. From there control splits by tag: a
 * switch goes through its cell's block to switchChanged and into the settings store, while a tap
 * goes to performRow. Pages and dialogs are shown from the controller that currentVC finds.
 */
#include "panel/PanelColors.h"
#include "panel/WallpaperBundleMainView.h"

#include "model/MMLocalSettingManager.h"
#include "model/UIToolManager.h"
#include "panel/MMArrowCell.h"
#include "panel/MMButtonCell.h"
#include "panel/MMHistoryUpdateVC.h"
#include "panel/MMSwitchCell.h"
#include "panel/NivoraExtrasViewController.h"
#include "panel/OwningController.h"
#include "panel/PanelLinks.h"
#include "panel/UIBoardDraftVC.h"
#include "panel/VideoSlotFlow.h"
#include "panel/contacts/SelectContactVC.h"
#include "platform/foundation/Text.h"
#include "platform/graphics/UIFont.h"
#include "platform/ui/UIDevice.h"
#include "platform/ui/alerts/UIAlertController.h"
#include "platform/ui/containers/UINavigationController.h"

namespace {

using Main = WallpaperBundleMainView;

// The cast is unchecked, so self has to be an instance of this class, as it is for methods
// registered on its own Objective-C class.
WallpaperBundleMainView* asMain(objc::Object* self)
{
    return static_cast<WallpaperBundleMainView*>(self);
}

// One fixed line of the menu. The tag selects the action, and the key stays empty for arrow and
// button rows because reloadData reads it only for switches.
struct MenuRow {
    MMCellType type;
    const char* name;
    Main::Tag tag;
    std::string_view key; // switch rows: the stored state
};

// The menu in the order shown. The call screen's row comes before the two
// applications' rows although its slot code is higher; the contacts' own call videos
// follow it.
const MenuRow kMenu[] = {
    {MMCellTypeSwitch, "启用", Main::TagEnable, MMSettingKey::customType},
    {MMCellTypeSwitch, "不显示相册视频", Main::TagNotShowAlbum, MMSettingKey::notShowAlbum},
    {MMCellTypeSwitch, "抖音一键设置桌面视频", Main::TagDouyinOneStep, MMSettingKey::douyinOneStep},
    {MMCellTypeArrow, "设置桌面视频", Main::TagHomeVideo, {}},
    {MMCellTypeArrow, "设置锁屏视频", Main::TagLockVideo, {}},
    {MMCellTypeArrow, "设置控制中心视频", Main::TagControlCenterVideo, {}},
    {MMCellTypeArrow, "设置通话视频", Main::TagCallVideo, {}},
    {MMCellTypeArrow, "设置联系人通话视频", Main::TagContactCallVideo, {}},
    {MMCellTypeArrow, "设置'设置'视频(需要重启'设置'APP)", Main::TagSettingsVideo, {}},
    {MMCellTypeArrow, "设置'微信'视频(需要重启'微信'APP)", Main::TagWeChatVideo, {}},
    {MMCellTypeArrow, "高级功能", Main::TagAdvanced, {}},
    {MMCellTypeArrow, "附加功能", Main::TagExtras, {}},
    {MMCellTypeButton, "清除设置", Main::TagClear, {}},
    {MMCellTypeButton, "加入QQ交流群", Main::TagQQGroup, {}},
    {MMCellTypeButton, "Nivora功能介绍", Main::TagHistory, {}},
    {MMCellTypeButton, "高级功能使用教程", Main::TagTeach, {}},
};

constexpr const char* kOneStepInformation =
    "此功能需要配合抖音清理插件(1.9-5及以上版本，请到其软件源安装或更新)使用。开启后，在抖音中双击保存到相册的视频，"
    "将同时被设置为桌面视频。此功能免费。";

// Settings are stored as strings. Switches write "1" or "0", which reloadData turns back into a
// bool with nv::text::toBool.
void save(std::string_view value, std::string_view key)
{
    MMLocalSettingManager::shared().saveValue(std::string(value), std::string(key));
}

// Does nothing when there is no controller to push from; the page is then simply released.
void push(const std::shared_ptr<UIViewController>& from, std::shared_ptr<UIViewController> page)
{
    if (from)
        objc::send(from->navigationController(), sel::pushViewController_animated, std::move(page), true);
}

void present(const std::shared_ptr<UIViewController>& from, std::shared_ptr<UIViewController> controller)
{
    if (from)
        from->presentViewController(std::move(controller), true);
}

} // namespace

void WallpaperBundleMainView::registerMethods(objc::Class* cls)
{
    // The superclass initialiser has to run first, since initSubviews sizes the table from the
    // view's bounds.
    cls->addMethod(sel::initWithFrame, [](objc::Object* self, SEL, CGRect frame) {
        id result = objc::sendSuper(WallpaperBundleMainView::objcClass(), self, sel::initWithFrame, frame);
        asMain(self)->initSubviews();
        asMain(self)->reloadData();
        return result;
    });
    cls->addMethod(sel::tableView_numberOfRowsInSection,
                   [](objc::Object* self, SEL, UITableView*, long) { return long(asMain(self)->m_dataArray.size()); });
    cls->addMethod(sel::tableView_heightForRowAtIndexPath,
                   [](objc::Object*, SEL, UITableView*, IndexPathRef) { return CGFloat(44); });
    // The row count comes from the same vector, so the two must change together. at() throws for
    // an index past the end instead of reading beyond it.
    cls->addMethod(sel::tableView_cellForRowAtIndexPath, [](objc::Object* self, SEL, UITableView* table, IndexPathRef path) {
        auto* main = asMain(self);
        return main->cellFor(*table, main->m_dataArray.at(path->row()));
    });
    cls->addMethod(sel::tableView_didSelectRowAtIndexPath, [](objc::Object* self, SEL, UITableView* table, IndexPathRef path) {
        table->deselectRowAtIndexPath(path, true);
        auto* main = asMain(self);
        // Keep the row: its action may rebuild the menu.
        auto row = main->m_dataArray.at(path->row());
        main->performRow(*row);
    });
}

void WallpaperBundleMainView::initSubviews()
{
    const CGRect bounds = this->bounds();
    m_table = UITableView::create(bounds, UITableViewStyle::Plain);
    // shared_from_this needs a shared_ptr that already owns the view, so this method can't be
    // moved into the C++ constructor.
    auto self = shared_from_this();
    m_table->setDataSource(self);
    m_table->setTableDelegate(self);
    m_table->setTableHeaderView(headerView(bounds.size.width));
    m_table->setTableFooterView(footerView(bounds.size.width));
    addSubview(m_table);
}

std::shared_ptr<UIView> WallpaperBundleMainView::headerView(CGFloat width)
{
    auto header = UIView::create(CGRectMake(0, 0, width, 120));
    auto name = UIButton::buttonWithType(UIButtonType::Custom);
    // The two parts stack to fill the 120-point header: the name covers 0 to 80 and the credit
    // label 80 to 120.
    name->setFrame(CGRectMake(0, 0, width, 80));
    name->setTitle("Nivora", UIControlStateNormal);
    name->titleLabel()->setNumberOfLines(0);
    name->titleLabel()->setFont(UIFont::systemFontOfSize(40));
    name->setTitleColor(nivora::panel::rgb(146, 123, 249), UIControlStateNormal);
    header->addSubview(name);
    auto credit = UIView::create<UILabel>(CGRectMake(0, 80, width, 40));
    // Zero lifts the line limit, which the credit needs because its text breaks before the version
    // number.
    credit->setNumberOfLines(0);
    credit->setTextAlignment(NSTextAlignment::Center);
    credit->setFont(UIFont::systemFontOfSize(12));
    credit->setTextColor(UIColor::systemPinkColor());
    // The version is read once, when the header is built; reloadData doesn't refresh it.
    credit->setText("Nivora 团队出品\n版本号:" + MMLocalSettingManager::shared().getValueForKey(MMSettingKey::version));
    header->addSubview(credit);
    return header;
}

std::shared_ptr<UIView> WallpaperBundleMainView::footerView(CGFloat width)
{
    auto footer = UIView::create(CGRectMake(0, 0, width, 120));
    // Links are 30 high and step by 40, leaving gaps of 10. Two sources take 20 to 50 and 60 to
    // 90; a third would span 100 to 130 and pass the footer's height of 120.
    CGFloat y = 20;
    for (const auto& source : nivora::panel::kPackageSources) {
        auto link = UIButton::buttonWithType(UIButtonType::Custom);
        link->setFrame(CGRectMake(20, y, width - 40, 30));
        link->setContentHorizontalAlignment(UIControlContentHorizontalAlignment::Left);
        link->setTitle(source.label, UIControlStateNormal);
        link->setTitleColor(UIColor::systemBlueColor(), UIControlStateNormal);
        link->titleLabel()->setFont(UIFont::systemFontOfSize(14));
        // The handler copies this view, not the loop's reference. A string_view owns no
        // characters, so the text behind source.link has to live as long as the button.
        const std::string_view address = source.link;
        link->addAction([address](UIControl&) { nivora::panel::openLink(address); }, UIControlEventTouchUpInside);
        footer->addSubview(link);
        y += 40;
    }
    return footer;
}

// Replaces every row object instead of updating it. Code that needs a row across this call must
// hold its own shared_ptr, as the selection callback does.
void WallpaperBundleMainView::reloadData()
{
    m_dataArray.clear();
    auto& settings = MMLocalSettingManager::shared();
    for (const MenuRow& entry : kMenu) {
        auto row = MMCellModel::create(entry.type, entry.name, entry.tag);
        // Only switches have a stored state to load, and only button rows get the blue text; arrow
        // rows keep the model's defaults.
        if (entry.type == MMCellTypeSwitch)
            row->isSwitchOn = nv::text::toBool(settings.getValueForKey(entry.key));
        else if (entry.type == MMCellTypeButton)
            row->textColor = UIColor::systemBlueColor();
        m_dataArray.push_back(row);
    }
    // Comes last, once m_dataArray is complete, because the table answers a reload by asking for
    // the row count and cells again.
    m_table->reloadData();
}

// Each kind of row is dequeued under its own identifier. The dynamic cast gives null both when no
// cell was waiting and when the cell is of another class, so one test covers both and a new cell
// is made.
std::shared_ptr<UITableViewCell> WallpaperBundleMainView::cellFor(UITableView& table, const std::shared_ptr<MMCellModel>& row)
{
    switch (row->type) {
    case MMCellTypeSwitch: {
        auto cell = std::dynamic_pointer_cast<MMSwitchCell>(table.dequeueReusableCellWithIdentifier(MMSwitchCell::kReuseIdentifier));
        if (!cell)
            cell = UITableViewCell::create<MMSwitchCell>(UITableViewCellStyle::Default, MMSwitchCell::kReuseIdentifier);
        // Weak pointers avoid a cycle: this view owns the table, the table holds its cells, and
        // the cell owns the block.
        std::weak_ptr<MMCellModel> weakRow = row;
        std::weak_ptr<WallpaperBundleMainView> weakMain = std::static_pointer_cast<WallpaperBundleMainView>(shared_from_this());
        // Set on reused cells as well as new ones, because a reused cell still carries the block
        // of the row it showed before. A change that arrives after the row or the menu is gone is
        // dropped.
        cell->switchCellBlock = [weakRow, weakMain](bool on) {
            auto row = weakRow.lock();
            auto main = weakMain.lock();
            if (row && main)
                main->switchChanged(*row, on);
        };
        cell->setModel(row);
        return cell;
    }
    case MMCellTypeArrow: {
        auto cell = std::dynamic_pointer_cast<MMArrowCell>(table.dequeueReusableCellWithIdentifier(MMArrowCell::kReuseIdentifier));
        if (!cell)
            cell = UITableViewCell::create<MMArrowCell>(UITableViewCellStyle::Default, MMArrowCell::kReuseIdentifier);
        cell->setModel(row);
        return cell;
    }
    case MMCellTypeButton: {
        auto cell = std::dynamic_pointer_cast<MMButtonCell>(table.dequeueReusableCellWithIdentifier(MMButtonCell::kReuseIdentifier));
        if (!cell)
            cell = UITableViewCell::create<MMButtonCell>(UITableViewCellStyle::Default, MMButtonCell::kReuseIdentifier);
        cell->setModel(row);
        return cell;
    }
    }
    // A row kind without a cell of its own still gets a row the table can show.
    return UITableViewCell::create(UITableViewCellStyle::Default, std::nullopt);
}

// Picks the settings key by tag and saves the state at once. The row is read only for its tag and
// isn't modified here, and tags of other kinds of row fall through to the default and save
// nothing.
void WallpaperBundleMainView::switchChanged(const MMCellModel& row, bool on)
{
    switch (row.tag) {
    case TagEnable:
        // Turning the panel on is refused on an iPad: "0" is written whatever was stored before,
        // and the return skips the normal save below. Turning it off is not checked, so that works
        // on every device.
        if (on && isIpad()) {
            save("0", MMSettingKey::customType);
            alert(kIpadRefusal);
            return;
        }
        save(on ? "1" : "0", MMSettingKey::customType);
        return;
    case TagNotShowAlbum:
        // The notice is information only. Showing it doesn't wait for an answer, so the setting is
        // saved straight afterwards; turning the switch off saves without a notice.
        if (on)
            alert(kFolderNotice);
        save(on ? "1" : "0", MMSettingKey::notShowAlbum);
        return;
    case TagDouyinOneStep:
        // As with the album switch, the explanation appears only on turning on and doesn't hold up
        // the save.
        if (on)
            dyAlert();
        save(on ? "1" : "0", MMSettingKey::douyinOneStep);
        return;
    default:
        return;
    }
}

// The video rows differ only in the slot code they pass to enterSelectVideoVC. The contacts row
// opens its own page instead, since its videos belong to single numbers and not to a screen slot.
void WallpaperBundleMainView::performRow(const MMCellModel& row)
{
    switch (row.tag) {
    case TagHomeVideo:
        return enterSelectVideoVC(UIBoardSlotHome);
    case TagLockVideo:
        return enterSelectVideoVC(UIBoardSlotLock);
    case TagControlCenterVideo:
        return enterSelectVideoVC(UIBoardSlotControlCenter);
    case TagCallVideo:
        return enterSelectVideoVC(UIBoardSlotCall);
    case TagContactCallVideo:
        return enterSelectContactVC();
    case TagSettingsVideo:
        return enterSelectVideoVC(UIBoardSlotSettings);
    case TagWeChatVideo:
        return enterSelectVideoVC(UIBoardSlotWeChat);
    case TagAdvanced:
        return advanced();
    case TagExtras:
        return enterNivoraExtrasVC();
    case TagClear:
        return clearSetAction();
    case TagQQGroup:
        return addQQGroup();
    case TagHistory:
        return history();
    case TagTeach:
        return teach();
    default:
        return; // switch rows act through their switch
    }
}

// The type is a UIBoardSlot code, not a row tag. Without an owning controller startVideoSlotFlow
// returns at once and nothing opens.
void WallpaperBundleMainView::enterSelectVideoVC(long type)
{
    nivora::panel::startVideoSlotFlow(currentVC(), type);
}

void WallpaperBundleMainView::enterSelectContactVC()
{
    push(currentVC(), UIViewController::create<SelectContactVC>());
}

void WallpaperBundleMainView::advanced()
{
    push(currentVC(), UIViewController::create<UIBoardDraftVC>());
}

void WallpaperBundleMainView::enterNivoraExtrasVC()
{
    push(currentVC(), UIViewController::create<NivoraExtrasViewController>());
}

// Builds a dialog with one button for each thing to clear. Nothing changes until a button is
// tapped, and the cancel action has no handler.
void WallpaperBundleMainView::clearSetAction()
{
    // Every action of the dialog applies the same empty board.
    auto empty = std::make_shared<UIBoardModel>();
    empty->uuid = "";
    auto dialog = UIAlertController::alertControllerWithTitle("选择您想要清除的页面", "", UIAlertControllerStyle::Alert);
    // The captured shared_ptr keeps the empty board alive after this method has returned. The
    // board is applied before the refresh flag is raised, so the flag isn't set while the old
    // board is still in place.
    auto clearSlot = [empty](long slot) {
        UIToolManager::applyUIBoardModel(*empty, slot);
        save("1", nivora::screenSlot(static_cast<UIBoardSlotCode>(slot)).needRefreshKey);
    };
    // The call videos are two settings, one for each direction. This action blanks both and,
    // unlike the slot actions, applies no board and raises no refresh flag.
    auto clearCallVideos = [] {
        save("", MMSettingKey::incomingCallUrl);
        save("", MMSettingKey::outgoingCallUrl);
    };
    // add captures the dialog by reference, which works because it is only called inside this
    // method. The handler it creates runs later and so holds its own copy of effect.
    auto add = [&](const char* title, std::function<void()> effect) {
        dialog->addAction(UIAlertAction::actionWithTitle(title, UIAlertActionStyle::Default,
                                                         [effect](std::shared_ptr<UIAlertAction>) { effect(); }));
    };
    add("清除桌面", [clearSlot] { clearSlot(UIBoardSlotHome); });
    add("清除锁屏界面", [clearSlot] { clearSlot(UIBoardSlotLock); });
    add("清除控制中心", [clearSlot] { clearSlot(UIBoardSlotControlCenter); });
    add("清除通话界面", clearCallVideos);
    add("清除‘设置’(需重启'设置'app)", [clearSlot] { clearSlot(UIBoardSlotSettings); });
    add("清除‘微信’(需重启'微信'app)", [clearSlot] { clearSlot(UIBoardSlotWeChat); });
    // Works in two passes: the empty board is applied to every slot before the first refresh flag
    // is raised, so no flag is set while another slot still waits to be cleared. The call video
    // settings are blanked last.
    add("清除所有", [empty, clearCallVideos] {
        for (const auto& slot : nivora::kScreenSlots)
            UIToolManager::applyUIBoardModel(*empty, slot.code);
        for (const auto& slot : nivora::kScreenSlots)
            save("1", slot.needRefreshKey);
        clearCallVideos();
    });
    dialog->addAction(UIAlertAction::actionWithTitle("取消", UIAlertActionStyle::Cancel));
    present(currentVC(), dialog);
}

void WallpaperBundleMainView::history()
{
    present(currentVC(), UIViewController::create<MMHistoryUpdateVC>());
}

void WallpaperBundleMainView::addQQGroup()
{
    nivora::panel::openLink(nivora::panel::kDiscussionGroupLink);
}

void WallpaperBundleMainView::teach()
{
    nivora::panel::openLink(nivora::panel::kTutorialLink);
}

// Presents a notice with a single button and returns without waiting for it to be dismissed.
// Without an owning controller the message is not shown.
void WallpaperBundleMainView::alert(const std::string& message)
{
    auto notice = UIAlertController::alertControllerWithTitle("注意", message, UIAlertControllerStyle::Alert);
    notice->addAction(UIAlertAction::actionWithTitle("知道了", UIAlertActionStyle::Cancel));
    present(currentVC(), notice);
}

void WallpaperBundleMainView::dyAlert()
{
    alert(kOneStepInformation);
}

// find is case-sensitive, so both spellings are tested. A model of "iPad" matches the second test,
// while "iPhone" matches neither.
bool WallpaperBundleMainView::isIpad()
{
    const std::string model = UIDevice::currentDevice()->model();
    return model.find("ipad") != std::string::npos || model.find("iPad") != std::string::npos;
}

// Looked up on each call instead of cached, so the answer follows the view if it moves to another
// controller. Callers pass the result to push, present or startVideoSlotFlow, which each check it
// for null.
std::shared_ptr<UIViewController> WallpaperBundleMainView::currentVC() const
{
    return nivora::panel::owningViewController(*this);
}
