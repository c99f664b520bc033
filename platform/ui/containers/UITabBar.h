#pragma once
// The bar of a tab bar controller: one button per tab over a blur 50 points high,
// resting on the home indicator's strip. The selected tab shows in the tint colour.

#include "platform/ui/UIButton.h"
#include "platform/ui/UIView.h"
#include "platform/ui/UIVisualEffectView.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class UITabBar : public UIView {
    NV_OBJC_CLASS(UITabBar, UIView)
public:
    static void registerMethods(objc::Class* cls);

    static constexpr CGFloat kContentHeight = 50;

    UITabBar();

    // One tab per title; a tap on a tab calls the handler with its index.
    void setTabs(const std::vector<std::string>& titles, std::function<void(long)> selected);
    void setSelectedIndex(long index);
    long selectedIndex() const { return m_selected; }
    const std::vector<std::shared_ptr<UIButton>>& tabButtons() const { return m_buttons; }
    const std::shared_ptr<UIVisualEffectView>& backgroundEffectView() const { return m_effect; }

private:
    void layoutBar();

    std::shared_ptr<UIVisualEffectView> m_effect;
    std::shared_ptr<UIView> m_strip;
    std::vector<std::shared_ptr<UIButton>> m_buttons;
    std::function<void(long)> m_onSelect;
    long m_selected = 0;
};
