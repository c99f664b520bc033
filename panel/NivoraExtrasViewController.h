#pragma once
// The extras page ("附加功能"): nine switches, each stored as "1" or "0" under its own
// key the moment it changes. The states shown are read when the page loads.

#include "panel/MMCellModel.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/tables/UITableView.h"

#include <memory>
#include <string_view>
#include <vector>

class NivoraExtrasViewController : public UIViewController {
    NV_OBJC_CLASS(NivoraExtrasViewController, UIViewController)
public:
    static void registerMethods(objc::Class* cls);

    struct Row {
        const char* label;
        std::string_view key;
    };
    // The rows in order; a row's tag is its place here.
    static const std::vector<Row>& rows();

    const std::vector<std::shared_ptr<MMCellModel>>& dataArray() const { return m_dataArray; }
    const std::shared_ptr<UITableView>& table() const { return m_table; }

    void reloadData();
    // Stores the row's new state; a tag of no row stores nothing.
    static void storeSwitch(std::int64_t tag, bool on);

private:
    void initSubviews();
    std::vector<std::shared_ptr<MMCellModel>> m_dataArray;
    std::shared_ptr<UITableView> m_table;
};
