#pragma once
// The chat list, the app's first tab: a search bar over a table of conversations,
// newest first.

#include "hosts/wechat/ConversationCell.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/tables/UITableView.h"
#include "platform/ui/text/UISearchBar.h"

#include <memory>
#include <vector>

class NewMainFrameViewController : public UIViewController {
    NV_OBJC_CLASS(NewMainFrameViewController, UIViewController)
public:
    static void registerMethods(objc::Class* cls);

    const std::shared_ptr<UITableView>& table() const { return m_table; }
    const std::shared_ptr<UISearchBar>& searchBar() const { return m_searchBar; }
    const std::vector<Conversation>& conversations() const { return m_conversations; }

private:
    void buildList();
    std::vector<Conversation> m_conversations;
    std::shared_ptr<UITableView> m_table;
    std::shared_ptr<UISearchBar> m_searchBar;
};
