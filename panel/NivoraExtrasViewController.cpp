/*
 * Presents a fixed table of settings as switch rows and writes a setting back when its switch
 * changes. One static list ties everything together: an entry's position becomes the model's tag,
 * and the tag leads back to the storage key. Loading builds the table view, reads the stored
 * values into models and reloads the table, which then asks this controller for counts and cells.
 * A change goes from the cell's block to storeSwitch and on to the shared settings.
 */
#include "panel/NivoraExtrasViewController.h"

#include "model/MMLocalSettingManager.h"
#include "panel/MMSwitchCell.h"
#include "platform/foundation/Text.h"

namespace {

// No type check is made; the handlers calling this are registered on this class, so self is of
// this type.
NivoraExtrasViewController* asPage(objc::Object* self)
{
    return static_cast<NivoraExtrasViewController*>(self);
}

} // namespace

const std::vector<NivoraExtrasViewController::Row>& NivoraExtrasViewController::rows()
{
    // Order here sets both display order and tags. Values are stored by key and not by tag, so
    // moving an entry does not detach it from its saved state. The keys are string views and must
    // refer to text that outlives this static list.
    static const std::vector<Row> rows{
        {"双击桌面空白处锁屏(需注销)", MMSettingKey::doubleTapLock},
        {"移除dock背景(需注销)", MMSettingKey::removeDockBackground},
        {"移除桌面分页圆点(需注销)", MMSettingKey::removeHomePageControl},
        {"移除‘设置’分割线(需重启‘设置’)", MMSettingKey::removeSettingsTableLine},
        {"启用充电动画", MMSettingKey::magSafeEnable},
        {"仅无线充电启用动画(需打开启用开关)", MMSettingKey::magSafeWirelessEnable},
        {"接通电话暂停通话视频", MMSettingKey::connectCallPauseVideoEnable},
        {"隐藏桌面APP名字(需注销)", MMSettingKey::hideAppName},
        {"屏蔽快捷指令通知", MMSettingKey::closeShortcutsBanner},
    };
    return rows;
}

void NivoraExtrasViewController::registerMethods(objc::Class* cls)
{
    cls->addMethod(sel::viewDidLoad, [](objc::Object* self, SEL) {
        objc::sendSuper(NivoraExtrasViewController::objcClass(), self, sel::viewDidLoad);
        auto* page = asPage(self);
        page->setTitle("附加功能");
        // Creates the table that reloadData uses, so the two calls cannot be swapped.
        page->initSubviews();
        page->reloadData();
    });
    cls->addMethod(sel::tableView_numberOfRowsInSection,
                   [](objc::Object* self, SEL, UITableView*, long) { return long(asPage(self)->m_dataArray.size()); });
    cls->addMethod(sel::tableView_heightForRowAtIndexPath, [](objc::Object*, SEL, UITableView*, IndexPathRef) {
        return CGFloat(44);
    });
    cls->addMethod(sel::tableView_cellForRowAtIndexPath, [](objc::Object* self, SEL, UITableView* table, IndexPathRef path) {
        // The cast gives null both when no cell is waiting for reuse and when the cell is of
        // another type; either way a new one is made below.
        auto cell = std::dynamic_pointer_cast<MMSwitchCell>(table->dequeueReusableCellWithIdentifier(MMSwitchCell::kReuseIdentifier));
        if (!cell)
            cell = UITableViewCell::create<MMSwitchCell>(UITableViewCellStyle::Default, MMSwitchCell::kReuseIdentifier);
        auto row = asPage(self)->m_dataArray.at(path->row());
        // The block keeps only a weak reference, so a cell held for reuse does not keep a
        // discarded row model alive; once the model is gone, a change stores nothing.
        std::weak_ptr<MMCellModel> weakRow = row;
        // Replaced each time the cell is handed out. A block left from an earlier row would write
        // the change under that row's key.
        cell->switchCellBlock = [weakRow](bool on) {
            if (auto row = weakRow.lock())
                storeSwitch(row->tag, on);
        };
        cell->setModel(row);
        return std::static_pointer_cast<UITableViewCell>(cell);
    });
    cls->addMethod(sel::tableView_didSelectRowAtIndexPath, [](objc::Object*, SEL, UITableView* table, IndexPathRef path) {
        // Clears the highlight after a tap; selecting a row changes no setting.
        table->deselectRowAtIndexPath(path, true);
    });
}

void NivoraExtrasViewController::initSubviews()
{
    m_table = UITableView::create(view()->bounds(), UITableViewStyle::Plain);
    m_table->setTableHeaderView(UIView::create());
    // An empty footer stops a plain table from drawing separator lines for blank rows below the
    // last one.
    m_table->setTableFooterView(UIView::create());
    m_table->setRowHeight(44);
    auto self = shared_from_this();
    m_table->setDataSource(self);
    m_table->setTableDelegate(self);
    view()->addSubview(m_table);
}

void NivoraExtrasViewController::reloadData()
{
    // Cleared first so that calling this again rereads the settings without doubling the rows.
    m_dataArray.clear();
    auto& settings = MMLocalSettingManager::shared();
    for (size_t tag = 0; tag < rows().size(); ++tag) {
        auto row = MMCellModel::create(MMCellTypeSwitch, rows()[tag].label, std::int64_t(tag));
        row->isSwitchOn = nv::text::toBool(settings.getValueForKey(rows()[tag].key));
        m_dataArray.push_back(row);
    }
    // Comes after the models are complete, since the row count and cells are taken from
    // m_dataArray.
    m_table->reloadData();
}

void NivoraExtrasViewController::storeSwitch(std::int64_t tag, bool on)
{
    // Checked as a signed number before indexing: with nine rows, 0 to 8 pass while -1 and 9 are
    // dropped.
    if (tag < 0 || tag >= std::int64_t(rows().size()))
        return;
    // Switching on the row with tag 4 writes "1" under MMSettingKey::magSafeEnable; switching it
    // off writes "0" and does not remove the key.
    MMLocalSettingManager::shared().saveValue(std::string(on ? "1" : "0"), std::string(rows()[tag].key));
}
