#pragma once
// The panel's main menu: a header with the panel's name and version, the table of
// menu rows (switches, pages and buttons) and a footer with two package-source links.
// Switches write through at once; every other row opens a page, a prompt or a link.

#include "panel/MMCellModel.h"
#include "platform/ui/UIView.h"
#include "platform/ui/tables/UITableView.h"

#include <memory>
#include <string>
#include <vector>

class UIViewController;

class WallpaperBundleMainView : public UIView {
    NV_OBJC_CLASS(WallpaperBundleMainView, UIView)
public:
    static void registerMethods(objc::Class* cls);

    // What each menu row does, as its tag.
    enum Tag : std::int64_t {
        TagEnable,
        TagNotShowAlbum,
        TagDouyinOneStep,
        TagHomeVideo,
        TagLockVideo,
        TagControlCenterVideo,
        TagCallVideo,
        TagSettingsVideo,
        TagWeChatVideo,
        TagAdvanced,
        TagExtras,
        TagClear,
        TagQQGroup,
        TagHistory,
        TagTeach,
        TagContactCallVideo,
    };

    static constexpr const char* kFolderNotice =
        "⚠️\n选择视频的页面将不加载系统相册中的视频，仅显示自定义路径下的视频(请将视频文件命名为 "
        "xxx.mp4并放置此路径下：\nvar/mobile/Media/nivora/video/\n文件命名仅支持英文字母！)";
    static constexpr const char* kIpadRefusal = "暂不支持IPad";

    const std::vector<std::shared_ptr<MMCellModel>>& dataArray() const { return m_dataArray; }
    const std::shared_ptr<UITableView>& table() const { return m_table; }

    // Rebuilds the rows from the settings store and reloads the table.
    void reloadData();

    void enterSelectVideoVC(long type);
    void enterSelectContactVC();
    void advanced();
    void enterNivoraExtrasVC();
    void clearSetAction();
    void history();
    void addQQGroup();
    void teach();
    void alert(const std::string& message);
    void dyAlert();
    static bool isIpad();
    // The controller whose view holds this one, found up the superview chain.
    std::shared_ptr<UIViewController> currentVC() const;

private:
    void initSubviews();
    void switchChanged(const MMCellModel& row, bool on);
    void performRow(const MMCellModel& row);
    std::shared_ptr<UITableViewCell> cellFor(UITableView& table, const std::shared_ptr<MMCellModel>& row);
    std::shared_ptr<UIView> headerView(CGFloat width);
    std::shared_ptr<UIView> footerView(CGFloat width);

    std::vector<std::shared_ptr<MMCellModel>> m_dataArray;
    std::shared_ptr<UITableView> m_table;
};
