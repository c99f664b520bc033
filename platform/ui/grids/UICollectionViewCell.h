#pragma once
// A grid's item view. Content goes into contentView, which fills the cell. Cells are
// made by the grid for a registered class through "initWithFrame:", and go back to
// the grid's reuse pool when they scroll out of view ("prepareForReuse" before they
// are handed out again).

#include "platform/ui/UIView.h"

#include <memory>
#include <optional>
#include <string>

namespace sel {
inline constinit objc::TypedSelector<void(bool)> setSelected{"setSelected:"};
} // namespace sel

class UICollectionViewCell : public UIView {
    NV_OBJC_CLASS(UICollectionViewCell, UIView)
public:
    static void registerMethods(objc::Class* cls);

    UICollectionViewCell();

    const std::optional<std::string>& reuseIdentifier() const { return m_reuseIdentifier; }
    void setReuseIdentifier(std::string identifier) { m_reuseIdentifier = std::move(identifier); }

    const std::shared_ptr<UIView>& contentView() const { return m_contentView; }
    // Shown under the content while the cell is selected, when set.
    const std::shared_ptr<UIView>& selectedBackgroundView() const { return m_selectedBackgroundView; }
    void setSelectedBackgroundView(std::shared_ptr<UIView> view);

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    void prepareForReuse();

private:
    std::optional<std::string> m_reuseIdentifier;
    std::shared_ptr<UIView> m_contentView;
    std::shared_ptr<UIView> m_selectedBackgroundView;
    bool m_selected = false;
};
