/*
 * Shows the list of tones in a table that takes its rows from this controller. rowTitles() is the
 * one source for both the row count and the cell texts, so the two agree as long as the table is
 * reloaded when the flag changes. No selection is handled.
 */
#include "hosts/incall/TKTonePickerViewController.h"

#include "platform/ui/UILabel.h"
#include "platform/ui/tables/UITableViewCell.h"
#include "platform/ui/tables/UITableViewProtocols.h"

namespace {

constexpr const char* kNone = "无";
constexpr const char* kTones[] = {"开场（默认）", "山顶", "波浪", "雷达", "涟漪", "星座", "信号", "缓慢上升"};
constexpr CGFloat kTitleHeight = 100;

} // namespace

// Built anew on each call: 8 titles, or 9 with the "none" row, which moves every tone down by one.
std::vector<std::string> TKTonePickerViewController::rowTitles() const
{
    std::vector<std::string> titles;
    if (m_showsNone)
        titles.emplace_back(kNone);
    for (const char* tone : kTones)
        titles.emplace_back(tone);
    return titles;
}

void TKTonePickerViewController::registerMethods(objc::Class* cls)
{
    cls->addMethod(sel::viewDidLoad, [](objc::Object* self, SEL) {
        objc::sendSuper(TKTonePickerViewController::objcClass(), self, sel::viewDidLoad);
        static_cast<TKTonePickerViewController*>(self)->build();
    });
    cls->addMethod(sel::setShowsNone, [](objc::Object* self, SEL, bool shows) {
        auto* picker = static_cast<TKTonePickerViewController*>(self);
        picker->m_showsNone = shows;
        // Before the view is loaded there is no table; the stored flag is then read when the table
        // first asks for rows.
        if (picker->m_table)
            picker->m_table->reloadData();
    });
    cls->addMethod(sel::tableView_numberOfRowsInSection, [](objc::Object* self, SEL, UITableView*, long) {
        return static_cast<long>(static_cast<TKTonePickerViewController*>(self)->rowTitles().size());
    });
    cls->addMethod(sel::tableView_cellForRowAtIndexPath, [](objc::Object* self, SEL, UITableView* table, IndexPathRef path) {
        auto cell = table->dequeueReusableCellWithIdentifier("tone");
        if (!cell)
            cell = UITableViewCell::create(UITableViewCellStyle::Default, "tone");
        const auto titles = static_cast<TKTonePickerViewController*>(self)->rowTitles();
        // Set on reused cells too, which still carry another row's title. at() throws for a row
        // past the end.
        cell->textLabel()->setText(titles.at(static_cast<size_t>(path->row())));
        return cell;
    });
}

void TKTonePickerViewController::build()
{
    auto root = view();
    const CGRect bounds = root->bounds();
    root->setBackgroundColor(UIColor::colorWithRed(0.95, 0.95, 0.97, 1));
    auto title = UIView::create<UILabel>(CGRectMake(0, 54, bounds.size.width, 30));
    title->setText("电话铃声");
    title->setFont(UIFont::boldSystemFontOfSize(17));
    title->setTextAlignment(NSTextAlignment::Center);
    root->addSubview(title);
    m_table = UITableView::create(CGRectMake(0, kTitleHeight, bounds.size.width, bounds.size.height - kTitleHeight),
                                  UITableViewStyle::Plain);
    // shared_from_this() needs a controller already owned by a shared_ptr, so the view must not be
    // loaded in a constructor.
    m_table->setDataSource(shared_from_this());
    root->addSubview(m_table);
}
