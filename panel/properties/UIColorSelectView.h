#pragma once
// The colour chooser: an overlay over the editor with a dimmed backdrop and, at the
// bottom, a panel 260 points high with four sliders (red, green, blue on 0-255,
// opacity on 0-1). The panel's title is drawn in the colour being chosen. "保存"
// closes the overlay and hands the colour back as "R,G,B,A" with one decimal each;
// a tap on the backdrop (outside the panel) closes it without a result.

#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIView.h"
#include "platform/ui/controls/UISlider.h"

#include <functional>
#include <memory>
#include <string>

namespace sel {
inline constinit objc::TypedSelector<void()> hideSelfAction{"hideSelfAction"};
// "saveAction:" as the chooser answers it (the editor answers a selector of the same name).
inline constinit objc::TypedSelector<void(id)> colorSaveAction{"saveAction:"};
inline constinit objc::TypedSelector<void(id)> rSliderAction{"rSliderAction:"};
inline constinit objc::TypedSelector<void(id)> gSliderAction{"gSliderAction:"};
inline constinit objc::TypedSelector<void(id)> bSliderAction{"bSliderAction:"};
inline constinit objc::TypedSelector<void(id)> aSliderAction{"aSliderAction:"};
} // namespace sel

class UIColorSelectView : public UIView {
    NV_OBJC_CLASS(UIColorSelectView, UIView)
public:
    static void registerMethods(objc::Class* cls);

    static constexpr CGFloat kPanelHeight = 260;
    static constexpr double kCloseDuration = 0.5;

    std::function<void(const std::string& colorStr)> selectedColorBlock;

    const std::string& title() const { return m_title; }
    void setTitle(std::string title);
    const std::string& R() const { return m_R; }
    const std::string& G() const { return m_G; }
    const std::string& B() const { return m_B; }
    const std::string& A() const { return m_A; }
    void setR(std::string value);
    void setG(std::string value);
    void setB(std::string value);
    void setA(std::string value);

    // The title's colour from the four components.
    void refreshValue();
    // Closes the overlay, then hands the colour to selectedColorBlock.
    void saveAction();
    // Slides the panel off screen and clears the backdrop over 0.5 s, then leaves.
    void hideSelfAction();

    const std::shared_ptr<UIView>& contentV() const { return m_contentV; }
    const std::shared_ptr<UILabel>& titleLabel() const { return m_titleLabel; }
    const std::shared_ptr<UIButton>& saveBtn() const { return m_saveBtn; }
    const std::shared_ptr<UILabel>& rLabel() const { return m_rLabel; }
    const std::shared_ptr<UILabel>& gLabel() const { return m_gLabel; }
    const std::shared_ptr<UILabel>& bLabel() const { return m_bLabel; }
    const std::shared_ptr<UILabel>& aLabel() const { return m_aLabel; }
    const std::shared_ptr<UISlider>& rSlider() const { return m_rSlider; }
    const std::shared_ptr<UISlider>& gSlider() const { return m_gSlider; }
    const std::shared_ptr<UISlider>& bSlider() const { return m_bSlider; }
    const std::shared_ptr<UISlider>& aSlider() const { return m_aSlider; }

private:
    // One of the four components: its text, its label's pattern, its label and slider.
    struct Component {
        std::string UIColorSelectView::*text;
        const char* pattern;
        std::shared_ptr<UILabel> UIColorSelectView::*label;
        std::shared_ptr<UISlider> UIColorSelectView::*slider;
    };
    static const Component kRed, kGreen, kBlue, kAlpha;

    void initSubviews();
    void setComponent(const Component& component, std::string value);
    void sliderMoved(const Component& component);
    // Whether a touch lands outside the panel, where a tap closes the overlay.
    bool isOnBackdrop(const UITouch& touch) const;

    std::string m_title;
    std::string m_R, m_G, m_B, m_A;
    std::shared_ptr<UIView> m_contentV;
    std::shared_ptr<UILabel> m_titleLabel;
    std::shared_ptr<UIButton> m_saveBtn;
    std::shared_ptr<UILabel> m_rLabel, m_gLabel, m_bLabel, m_aLabel;
    std::shared_ptr<UISlider> m_rSlider, m_gSlider, m_bSlider, m_aSlider;
    bool m_closing = false;
};
