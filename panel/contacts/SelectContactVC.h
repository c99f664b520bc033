#pragma once
// The contact screen: every contact of the address book with its "来" and "去" buttons.
// A button, or the row itself for both directions, opens the video picker; the chosen
// video, with or without sound, becomes a one-video call board for each of the
// contact's numbers. A swipe clears the contact's boards ("清除视频"). The flags are
// read afresh from the call-board file on every scan.

#include "panel/contacts/ContactModel.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/tables/UITableView.h"

#include <memory>
#include <string>
#include <vector>

class SelectContactVC : public UIViewController {
    NV_OBJC_CLASS(SelectContactVC, UIViewController)
public:
    static void registerMethods(objc::Class* cls);

    static constexpr CGFloat kRowHeight = 60;
    static constexpr double kWriteDelay = 0.2;
    static constexpr size_t kMostNumbers = 5;
    static constexpr const char* kScanningTip = "正在扫描联系人,请稍等...";
    static constexpr const char* kNothingFound = "未扫描到联系人！";
    static constexpr const char* kSettingTip = "设置中...";
    static constexpr const char* kClearingTip = "清除中...";
    static constexpr const char* kInvalidNumber = "联系人电话无效!";
    static constexpr const char* kTooManyNumbers = "当前联系人电话号码太多，不可设置!";
    static constexpr const char* kClearTitle = "清除视频";
    static constexpr const char* kHelpMessage =
        "1、点击‘来’即可设置对应联系人的来电视频，点击‘去’即可设置对应联系人的去电视频。\n"
        "2、点击联系人，即可设置 来、去电视频。\n"
        "3、左滑条目，即可删除联系人的来、去电视频。\n"
        "4、同一联系人超过5个联系电话，将不可设置来、去电视频。\n"
        "5、联系人没有电话，将不可设置来、去电视频。\n"
        "6、一键设置所有人来、去电视频，请进入高级功能设置。";

    // The modes of enterVideoVC.
    static constexpr const char* kIncomingOnly = "0";
    static constexpr const char* kOutgoingOnly = "1";
    static constexpr const char* kBothDirections = "-1";

    const std::vector<std::shared_ptr<ContactModel>>& dataArray() const { return m_dataArray; }
    const std::shared_ptr<UITableView>& table() const { return m_table; }

    // Scans the address book again and reloads the table.
    void getContacts();
    // Opens the video picker for the contact in a mode ("0", "1" or "-1").
    void enterVideoVC(const std::string& mode, const std::shared_ptr<ContactModel>& model);
    // Clears both directions' boards of the row's contact.
    void deleteSelectIndexPath(const NSIndexPath& indexPath);
    void alert(const std::string& message);

private:
    void initSubviews();
    void setVideo(const std::string& mode, const std::shared_ptr<ContactModel>& model, const std::string& videoUrl,
                  const std::string& volume);
    std::shared_ptr<UITableViewCell> cellFor(UITableView& table, const NSIndexPath& indexPath);

    std::vector<std::shared_ptr<ContactModel>> m_dataArray;
    std::shared_ptr<UITableView> m_table;
};
