/*
 * Declares a page whose content is data: one class serves several tabs, each with its own title
 * and sections given to create.
 */
#pragma once
// A tab page that lists entries with icons ("通讯录", "发现").

#include "platform/ui/UIViewController.h"
#include "platform/ui/tables/UITableView.h"

#include <memory>
#include <string>
#include <vector>

class ListPageViewController : public UIViewController {
    NV_OBJC_CLASS(ListPageViewController, UIViewController)
public:
    static void registerMethods(objc::Class* cls);

    struct Entry {
        std::string title;
        std::string letter;
        UIColor colour;
    };
    static std::shared_ptr<ListPageViewController> create(std::string title, std::vector<std::vector<Entry>> sections);

    // Null until the view has loaded, because buildPage makes the table.
    const std::shared_ptr<UITableView>& table() const { return m_table; }

private:
    void buildPage();
    // The outer vector holds sections, the inner ones their rows, so an index path maps to
    // [section][row].
    std::vector<std::vector<Entry>> m_sections;
    std::shared_ptr<UITableView> m_table;
};
