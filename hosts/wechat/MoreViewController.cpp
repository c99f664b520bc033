/*
 * Shows a personal card above a grouped list of services. Loading the view builds the table and
 * its card header, then sends reloadMoreView, which fills m_sections and tells the table to read
 * them again; each appearance sends it once more. The table's questions are answered from
 * m_sections through the data source handlers, while the card is built once and is not touched by
 * a reload.
 */
#include "hosts/wechat/MoreViewController.h"

#include "hosts/common/GeneratedIcon.h"
#include "hosts/wechat/IconRowCell.h"

namespace {

constexpr CGFloat kCardHeight = 140;
constexpr CGFloat kCardAvatarSide = 64;
constexpr UIColor kPageGrey = nv::hosts::rgb(237, 237, 237);

MoreViewController* asMore(objc::Object* self)
{
    return static_cast<MoreViewController*>(self);
}

} // namespace

void MoreViewController::registerMethods(objc::Class* cls)
{
    cls->addMethod(sel::viewDidLoad, [](objc::Object* self, SEL) {
        objc::sendSuper(MoreViewController::objcClass(), self, sel::viewDidLoad);
        // The table has to exist before the reload below, which would otherwise fill the sections
        // without refreshing anything on screen.
        asMore(self)->buildPage();
        // Sent as a message, not called as a C++ function, so a method an extension has put in its
        // place is the one that runs.
        objc::send(self, sel::reloadMoreView);
    });
    cls->addMethod(sel::viewWillAppear, [](objc::Object* self, SEL, bool animated) {
        objc::sendSuper(MoreViewController::objcClass(), self, sel::viewWillAppear, animated);
        // The first showing reloads twice, once on load and once here, so the count is 2 by then.
        objc::send(self, sel::reloadMoreView);
    });
    cls->addMethod(sel::reloadMoreView, [](objc::Object* self, SEL) { asMore(self)->reloadMoreView(); });
    cls->addMethod(sel::numberOfSectionsInTableView,
                   [](objc::Object* self, SEL, UITableView*) { return long(asMore(self)->m_sections.size()); });
    cls->addMethod(sel::tableView_numberOfRowsInSection, [](objc::Object* self, SEL, UITableView*, long section) {
        return long(asMore(self)->m_sections.at(section).size());
    });
    cls->addMethod(sel::tableView_cellForRowAtIndexPath, [](objc::Object* self, SEL, UITableView* table, IndexPathRef path) {
        auto cell = IconRowCell::dequeue(*table);
        // The reference is valid until the next reload replaces m_sections, so it must not be kept
        // beyond this call.
        const Item& item = asMore(self)->m_sections.at(path->section()).at(path->row());
        cell->showRow(item.title, item.letter, item.colour);
        return std::static_pointer_cast<UITableViewCell>(cell);
    });
}

void MoreViewController::buildPage()
{
    auto page = view();
    page->setBackgroundColor(kPageGrey);
    m_table = UITableView::create(page->bounds(), UITableViewStyle::Grouped);
    m_table->setBackgroundColor(kPageGrey);
    // The header takes its width from the page at load time; its height is the card's own 140.
    m_table->setTableHeaderView(makeCard(page->bounds().size.width));
    auto self = shared_from_this();
    m_table->setDataSource(self);
    m_table->setTableDelegate(self);
    page->addSubview(m_table);
}

std::shared_ptr<UIView> MoreViewController::makeCard(CGFloat width)
{
    auto card = UIView::create(CGRectMake(0, 0, width, kCardHeight));
    card->setBackgroundColor(UIColor::whiteColor());
    // The avatar covers 24 to 88 across, which leaves 16 before the texts at 104.
    auto avatar = UIView::create<UIImageView>(CGRectMake(24, 40, kCardAvatarSide, kCardAvatarSide));
    avatar->setBackgroundColor(UIColor::whiteColor());
    avatar->setImage(nv::hosts::generatedIcon("N", nv::hosts::rgb(87, 107, 149), kCardAvatarSide));
    card->addSubview(avatar);
    // The 120 taken off is the left edge of 104 plus a right margin of 16: on a 390 wide card the
    // label is 270 wide and ends at 374. It ends at 72 down, 4 above the account line.
    auto name = UIView::create<UILabel>(CGRectMake(104, 44, width - 120, 28));
    name->setFont(UIFont::boldSystemFontOfSize(21));
    name->setText("Nivora");
    name->setBackgroundColor(UIColor::whiteColor());
    card->addSubview(name);
    auto account = UIView::create<UILabel>(CGRectMake(104, 76, width - 120, 20));
    account->setFont(UIFont::systemFontOfSize(14));
    account->setTextColor(nv::hosts::rgb(128, 128, 128));
    account->setText("微信号：nivora_demo");
    account->setBackgroundColor(UIColor::whiteColor());
    card->addSubview(account);
    return card;
}

void MoreViewController::reloadMoreView()
{
    // Counts runs of this body, so a replacement method that does not call through to it leaves
    // the number unchanged.
    ++m_reloads;
    // The whole list is replaced, not appended to, so repeated reloads still give three sections
    // of 1, 4 and 1 rows.
    m_sections = {
        {{"服务", "服", nv::hosts::rgb(7, 193, 96)}},
        {{"收藏", "藏", nv::hosts::rgb(250, 157, 59)},
         {"朋友圈", "圈", nv::hosts::rgb(16, 174, 255)},
         {"卡包", "卡", nv::hosts::rgb(250, 81, 81)},
         {"表情", "表", nv::hosts::rgb(250, 190, 40)}},
        {{"设置", "设", nv::hosts::rgb(16, 174, 255)}},
    };
    // The message can arrive before the view has loaded. The sections are then filled but there is
    // no table to refresh yet.
    if (m_table)
        m_table->reloadData();
}
