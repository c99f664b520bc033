/*
 * Shows a fixed set of entries in a grouped table. The sections are handed over in create; when
 * the view loads, buildPage makes the table and names the page as its data source and delegate.
 * The table then asks the handlers here for counts and cells, which they answer straight from
 * m_sections.
 */
#include "hosts/wechat/ListPageViewController.h"

#include "hosts/common/GeneratedIcon.h"
#include "hosts/wechat/IconRowCell.h"

namespace {

constexpr UIColor kPageGrey = nv::hosts::rgb(237, 237, 237);

ListPageViewController* asPage(objc::Object* self)
{
    return static_cast<ListPageViewController*>(self);
}

} // namespace

void ListPageViewController::registerMethods(objc::Class* cls)
{
    cls->addMethod(sel::viewDidLoad, [](objc::Object* self, SEL) {
        // The base class's own loading runs before the page adds its table.
        objc::sendSuper(ListPageViewController::objcClass(), self, sel::viewDidLoad);
        asPage(self)->buildPage();
    });
    cls->addMethod(sel::numberOfSectionsInTableView,
                   [](objc::Object* self, SEL, UITableView*) { return long(asPage(self)->m_sections.size()); });
    cls->addMethod(sel::tableView_numberOfRowsInSection, [](objc::Object* self, SEL, UITableView*, long section) {
        // The checked at() throws for a section outside the list instead of reading past it.
        return long(asPage(self)->m_sections.at(section).size());
    });
    cls->addMethod(sel::tableView_cellForRowAtIndexPath, [](objc::Object* self, SEL, UITableView* table, IndexPathRef path) {
        auto cell = IconRowCell::dequeue(*table);
        // The reference points into m_sections and is used within this call alone.
        const Entry& entry = asPage(self)->m_sections.at(path->section()).at(path->row());
        cell->showRow(entry.title, entry.letter, entry.colour);
        return std::static_pointer_cast<UITableViewCell>(cell);
    });
}

std::shared_ptr<ListPageViewController> ListPageViewController::create(std::string title,
                                                                       std::vector<std::vector<Entry>> sections)
{
    auto page = UIViewController::create<ListPageViewController>();
    page->setTitle(std::move(title));
    // The sections are not changed after this, so the page never has to reload its table.
    page->m_sections = std::move(sections);
    return page;
}

void ListPageViewController::buildPage()
{
    auto page = view();
    page->setBackgroundColor(kPageGrey);
    m_table = UITableView::create(page->bounds(), UITableViewStyle::Grouped);
    m_table->setBackgroundColor(kPageGrey);
    // Needs the page to be owned by a shared_ptr already, as one made through create is.
    auto self = shared_from_this();
    m_table->setDataSource(self);
    m_table->setTableDelegate(self);
    page->addSubview(m_table);
}
