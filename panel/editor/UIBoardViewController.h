#pragma once
// The board editor: the canvas at the top left shows the board in the screen's
// proportions, a property panel to its right edits the selected item or the board,
// the list below holds the items in drawing order (drag to swap two, swipe or tap to
// delete), and the round "十" button adds a text, picture or video item. "退出" leaves
// without saving; "保存" saves the board to the template library and can apply it to
// one screen or to all of them.

#include "model/UIBoardModel.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/tables/UITableView.h"

#include <array>
#include <memory>
#include <string>

#include "panel/editor/BoardManager.h"
class UIGestureRecognizer;

namespace sel {
inline constinit objc::TypedSelector<void(bool)> setIsCreate{"setIsCreate:"};
inline constinit objc::TypedSelector<void(std::string)> setBoardName{"setBoardName:"};
inline constinit objc::TypedSelector<void(id)> addAction{"addAction:"};
inline constinit objc::TypedSelector<void(id)> saveAction{"saveAction:"};
inline constinit objc::TypedSelector<void(id)> popAction{"popAction:"};
} // namespace sel

class UIBoardViewController : public UIViewController {
    NV_OBJC_CLASS(UIBoardViewController, UIViewController)
public:
    static void registerMethods(objc::Class* cls);
    ~UIBoardViewController() override;

    static constexpr const char* kReuseIdentifier = "cell_identifier";
    // The property panels, found by class name: board, text, picture, video.
    static constexpr std::array<const char*, 4> kPanelClassNames = {
        "UIBoardSettingView", "UILabelSettngView", "UIImageViewSettingView", "UIVideoViewSettingView"};

    bool isCreate = false;
    std::string boardName;
    std::shared_ptr<UIBoardModel> boardModel;

    const std::shared_ptr<UITableView>& table() const { return m_table; }
    const std::shared_ptr<UIButton>& floatBtn() const { return m_floatBtn; }
    const std::shared_ptr<BoardManager>& boardManager() const { return m_boardManager; }
    // The panels in the order of kPanelClassNames; null for a class the bundle lacks.
    const std::array<std::shared_ptr<UIView>, 4>& panels() const { return m_panels; }

    void addAction();
    void addItemWithType(const std::string& kind);
    void saveAction();
    void popAction();
    void floatBtnStartAnimation();
    void resetFloatBtnFrame();
    // The rows' edits: two items trade places; one item goes.
    void moveRow(long from, long to);
    void deleteRow(long row);

    // The item a new "文字", "图片" or "视频" starts as.
    static std::shared_ptr<UIBoardItemModel> newItem(const std::string& kind);

private:
    void initData();
    void initSubviews();
    void makePanels(CGFloat top, CGFloat canvasHeight);
    void showPanelFor(const std::shared_ptr<UIBoardItemModel>& item);
    void floatBtnPan(UIGestureRecognizer& recognizer);
    std::shared_ptr<UIView> sectionHeader() const;
    // Saves the board, applies it to the slot (none for plain saving), raises the
    // refresh flags and leaves.
    void saveAndApply(long slot, bool apply);

    std::shared_ptr<UITableView> m_table;
    std::shared_ptr<UIButton> m_floatBtn;
    std::shared_ptr<BoardManager> m_boardManager;
    std::array<std::shared_ptr<UIView>, 4> m_panels;
};
