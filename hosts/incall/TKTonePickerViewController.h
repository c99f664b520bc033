#pragma once
// The ringtone picker: a titled list of tones, with a "无" (none) row first exactly
// when it is told to show none.

#include "hosts/incall/CallScreenSelectors.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/tables/UITableView.h"

#include <memory>
#include <string>
#include <vector>

class TKTonePickerViewController : public UIViewController {
    NV_OBJC_CLASS(TKTonePickerViewController, UIViewController)
public:
    static void registerMethods(objc::Class* cls);

    bool showsNone() const { return m_showsNone; }
    // The rows, top to bottom.
    std::vector<std::string> rowTitles() const;

private:
    void build();
    bool m_showsNone = false;
    std::shared_ptr<UITableView> m_table;
};
