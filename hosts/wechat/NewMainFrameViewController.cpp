/*
 * Fills a table with conversations under a search bar. When the view loads, buildList stores the
 * sample records, sets up the table with its header and footer, and makes the page its data source
 * and delegate. For a row the table asks about, the handler reuses or creates a ConversationCell
 * and gives it the record at that index.
 */
#include "hosts/wechat/NewMainFrameViewController.h"

#include "hosts/common/GeneratedIcon.h"
namespace {

NewMainFrameViewController* asList(objc::Object* self)
{
    return static_cast<NewMainFrameViewController*>(self);
}

// The order here is the order on screen, as nothing sorts the records later. The times are plain
// text, so a new entry must be put in its place by hand.
std::vector<Conversation> sampleConversations()
{
    return {
        {"文件传输助手", "[图片]", "09:12", "文", nv::hosts::rgb(250, 157, 59)},
        {"张伟", "今晚一起吃饭吗？", "08:47", "张", nv::hosts::rgb(87, 107, 149)},
        {"家人群", "妈妈：记得带伞", "昨天", "家", nv::hosts::rgb(7, 193, 96)},
        {"李娜", "好的，明天见", "昨天", "李", nv::hosts::rgb(250, 81, 81)},
        {"订阅号消息", "今日要闻：晴，最高气温 18 度", "星期五", "订", nv::hosts::rgb(16, 174, 255)},
        {"王强", "[语音]", "星期四", "王", nv::hosts::rgb(175, 82, 222)},
    };
}

} // namespace

void NewMainFrameViewController::registerMethods(objc::Class* cls)
{
    cls->addMethod(sel::viewDidLoad, [](objc::Object* self, SEL) {
        objc::sendSuper(NewMainFrameViewController::objcClass(), self, sel::viewDidLoad);
        asList(self)->buildList();
    });
    // The section number is ignored: the list is flat, and row n is conversation n.
    cls->addMethod(sel::tableView_numberOfRowsInSection, [](objc::Object* self, SEL, UITableView*, long) {
        return long(asList(self)->m_conversations.size());
    });
    cls->addMethod(sel::tableView_cellForRowAtIndexPath, [](objc::Object* self, SEL, UITableView* table, IndexPathRef path) {
        auto cell = std::dynamic_pointer_cast<ConversationCell>(
            table->dequeueReusableCellWithIdentifier(ConversationCell::kReuseIdentifier));
        // Reached when the table has no free cell, or one of another class. The new cell carries
        // the same identifier that is looked up above, without which it could not be found for
        // reuse.
        if (!cell)
            cell = UITableViewCell::create<ConversationCell>(UITableViewCellStyle::Default,
                                                             ConversationCell::kReuseIdentifier);
        // A reused cell still shows its former conversation, so it is filled on both paths.
        cell->showConversation(asList(self)->m_conversations.at(path->row()));
        return std::static_pointer_cast<UITableViewCell>(cell);
    });
}

void NewMainFrameViewController::buildList()
{
    // Filled before the table gets its data source, so the first count it asks for is already the
    // full one.
    m_conversations = sampleConversations();
    auto page = view();
    page->setBackgroundColor(UIColor::whiteColor());
    m_table = UITableView::create(page->bounds());
    m_table->setBackgroundColor(UIColor::whiteColor());
    // Rows take the height the cell was designed for, since layoutRow uses fixed vertical offsets
    // for the texts.
    m_table->setRowHeight(ConversationCell::kHeight);
    // The page keeps the search bar as a member as well, so callers can reach it through
    // searchBar().
    m_searchBar = UIView::create<UISearchBar>(CGRectMake(0, 0, page->bounds().size.width, UISearchBar::kHeight));
    m_table->setTableHeaderView(m_searchBar);
    // No placeholder separators under the last conversation.
    m_table->setTableFooterView(UIView::create(CGRectMake(0, 0, page->bounds().size.width, 0)));
    // Requires that a shared_ptr already owns the page, which holds for pages made with create.
    auto self = shared_from_this();
    m_table->setDataSource(self);
    m_table->setTableDelegate(self);
    page->addSubview(m_table);
}
