#pragma once
// The "我" tab: the person's own card (avatar, name, account) over a grouped list of
// services. "reloadMoreView" refreshes it; the page calls it when its view loads and
// each time it appears.

#include "hosts/wechat/MoreViewControllerSelectors.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/tables/UITableView.h"

#include <memory>
#include <string>
#include <vector>

class MoreViewController : public UIViewController {
    NV_OBJC_CLASS(MoreViewController, UIViewController)
public:
    static void registerMethods(objc::Class* cls);

    const std::shared_ptr<UITableView>& table() const { return m_table; }
    int reloadCount() const { return m_reloads; }

private:
    struct Item {
        std::string title;
        std::string letter;
        UIColor colour;
    };
    void buildPage();
    void reloadMoreView();
    std::shared_ptr<UIView> makeCard(CGFloat width);
    std::vector<std::vector<Item>> m_sections;
    std::shared_ptr<UITableView> m_table;
    int m_reloads = 0;
};
