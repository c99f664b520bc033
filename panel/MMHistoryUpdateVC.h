#pragma once
// The release notes: each entry's title above its message in a scrolling column, and
// "我知道了" at the bottom, which closes the screen.

#include "platform/ui/UIButton.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/scrolling/UIScrollView.h"

#include <memory>
#include <string>
#include <vector>

namespace sel {
inline constinit objc::TypedSelector<void()> bottomAction{"bottomAction"};
}

class MMHistoryUpdateVC : public UIViewController {
    NV_OBJC_CLASS(MMHistoryUpdateVC, UIViewController)
public:
    static void registerMethods(objc::Class* cls);

    struct Entry {
        std::string title;
        std::string message;
    };
    // The notes of this panel version, in the order shown.
    static const std::vector<Entry>& releaseNotes();

    const std::vector<Entry>& dataArray() const { return m_dataArray; }
    const std::shared_ptr<UIScrollView>& scroll() const { return m_scroll; }
    const std::shared_ptr<UIButton>& bottomBtn() const { return m_bottomBtn; }

    void reloadSubviews();

private:
    void initSubviews();
    CGFloat fitHeight(const std::string& text, const UIFont& font);
    std::vector<Entry> m_dataArray;
    std::shared_ptr<UIScrollView> m_scroll;
    std::shared_ptr<UIButton> m_bottomBtn;
};
