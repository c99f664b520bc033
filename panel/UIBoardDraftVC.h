#pragma once
// The template list ("自建模版"): the boards of the template library by name. A tap
// opens the board editor on a board, "创建" asks for a name and opens the editor on a
// new board, a swipe deletes a board. An empty library shows one button instead.

#include "model/UIBoardModel.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/tables/UITableView.h"

#include <memory>
#include <string>
#include <vector>

namespace sel {
inline constinit objc::TypedSelector<void(id)> createAction{"createAction:"};
}

class UIBoardDraftVC : public UIViewController {
    NV_OBJC_CLASS(UIBoardDraftVC, UIViewController)
public:
    static void registerMethods(objc::Class* cls);

    static constexpr const char* kEmptyTitle = "您还没有创建任何模型\n点击开始创建！";
    static constexpr const char* kReuseIdentifier = "cell_identifier";
    // The editor's class, found by name when a board is opened.
    static constexpr const char* kEditorClassName = "UIBoardViewController";

    const std::vector<std::shared_ptr<UIBoardModel>>& dataArray() const { return m_dataArray; }
    const std::shared_ptr<UITableView>& table() const { return m_table; }
    const std::shared_ptr<UIButton>& noModelBtn() const { return m_noModelBtn; }

    // Reads the library afresh and shows it, or the empty-state button.
    void getLocalData();
    void createAction();
    void deleteSelectIndexPath(const IndexPathRef& indexPath);

private:
    void initSubviews();
    // Opens the board editor on the board, or on a new board of the name.
    void openEditor(std::shared_ptr<UIBoardModel> board, std::optional<std::string> newBoardName);
    std::vector<std::shared_ptr<UIBoardModel>> m_dataArray;
    std::shared_ptr<UITableView> m_table;
    std::shared_ptr<UIButton> m_noModelBtn;
};
