#pragma once
// A table's row view. Content goes into contentView, which fills the cell except
// where editing controls sit: a delete control at the left edge and a reorder
// handle at the right edge while the table is editing, and a delete-confirmation
// button that pushes the content aside after a swipe or a tap on the delete control.
// The standard styles lay out a text label (and a detail label) in the content
// view; subclasses lay out their own views in "layoutSubviews" after calling the
// base, within contentView's bounds.
//
// Cells are made through "initWithStyle:reuseIdentifier:" (UITableViewCell::create),
// so a subclass can build its views there and a hook sees every cell made.

#include "platform/ui/UIButton.h"
#include "platform/ui/UIEditing.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIView.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

enum class UITableViewCellStyle : long { Default = 0, Value1 = 1, Value2 = 2, Subtitle = 3 };
enum class UITableViewCellSelectionStyle : long { None = 0, Blue = 1, Gray = 2, Default = 3 };

namespace sel {
inline constinit objc::TypedSelector<id(long, std::optional<std::string>)> initWithStyle_reuseIdentifier{
    "initWithStyle:reuseIdentifier:"};
inline constinit objc::TypedSelector<void(bool, bool)> setSelected_animated{"setSelected:animated:"};
inline constinit objc::TypedSelector<void(bool, bool)> setHighlighted_animated{"setHighlighted:animated:"};
} // namespace sel

class UITableViewCellEditControl;
class UITableViewCellReorderControl;

class UITableViewCell : public UIView {
    NV_OBJC_CLASS(UITableViewCell, UIView)
public:
    static void registerMethods(objc::Class* cls);

    // Widths of the editing controls and the standard margins, in points.
    static constexpr CGFloat kEditControlWidth = 47;
    static constexpr CGFloat kReorderControlWidth = 50;
    static constexpr CGFloat kLayoutMargin = 16;
    static constexpr CGFloat kSeparatorThickness = 0.5;

    // A new cell of class T sent "initWithStyle:reuseIdentifier:"; the result of that
    // message is returned.
    template <typename T = UITableViewCell>
    static std::shared_ptr<T> create(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier)
    {
        return std::dynamic_pointer_cast<T>(
            objc::make<T>()->initWithStyle(style, std::move(reuseIdentifier)));
    }
    // The same for a class found by name: of its C++ type when it has one.
    static std::shared_ptr<UITableViewCell> createAs(objc::Class* cls, UITableViewCellStyle style,
                                                     std::optional<std::string> reuseIdentifier);

    UITableViewCell();

    id initWithStyle(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier);

    UITableViewCellStyle style() const { return m_style; }
    const std::optional<std::string>& reuseIdentifier() const { return m_reuseIdentifier; }

    const std::shared_ptr<UIView>& contentView() const { return m_contentView; }
    // Made on first use; the detail label only for the styles that have one (else null).
    std::shared_ptr<UILabel> textLabel();
    std::shared_ptr<UILabel> detailTextLabel();

    UITableViewCellSelectionStyle selectionStyle() const { return m_selectionStyle; }
    void setSelectionStyle(UITableViewCellSelectionStyle style) { m_selectionStyle = style; }
    void setSelectionStyle(long style) { m_selectionStyle = static_cast<UITableViewCellSelectionStyle>(style); }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected, bool animated = false);
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted, bool animated = false);

    bool isEditing() const { return m_editing; }
    void setEditing(bool editing, bool animated = false);

    // Set by the table.
    void setSeparatorVisible(bool visible);
    void setSeparatorColor(const UIColor& color);
    void setSeparatorInsetLeft(CGFloat inset);
    void setShowsDeleteControl(bool shows);
    void setShowsReorderControl(bool shows);
    bool showsReorderControl() const { return m_showsReorderControl; }
    const std::shared_ptr<UITableViewCellEditControl>& editControl() const { return m_editControl; }
    const std::shared_ptr<UITableViewCellReorderControl>& reorderControl() const { return m_reorderControl; }
    // The red button that confirms a deletion, shown with the title; `confirm` runs
    // when it is tapped.
    void showDeleteConfirmation(const std::string& title, std::function<void()> confirm);
    void hideDeleteConfirmation();
    bool isShowingDeleteConfirmation() const { return m_confirmation && !m_confirmation->isHidden(); }
    const std::shared_ptr<UIButton>& deleteConfirmationButton() const { return m_confirmation; }

    void prepareForReuse();

private:
    void layoutCell();
    void layoutStandardLabels(const CGRect& content);
    void updateSelectionBackground();

    UITableViewCellStyle m_style = UITableViewCellStyle::Default;
    std::optional<std::string> m_reuseIdentifier;
    std::shared_ptr<UIView> m_contentView;
    std::shared_ptr<UIView> m_selectedBackgroundView;
    std::shared_ptr<UILabel> m_textLabel;
    std::shared_ptr<UILabel> m_detailTextLabel;
    std::shared_ptr<UIView> m_separator;
    std::shared_ptr<UITableViewCellEditControl> m_editControl;
    std::shared_ptr<UITableViewCellReorderControl> m_reorderControl;
    std::shared_ptr<UIButton> m_confirmation;
    std::function<void()> m_confirm;
    UITableViewCellSelectionStyle m_selectionStyle = UITableViewCellSelectionStyle::Default;
    CGFloat m_separatorInsetLeft = kLayoutMargin;
    bool m_selected = false;
    bool m_highlighted = false;
    bool m_editing = false;
    bool m_showsDeleteControl = false;
    bool m_showsReorderControl = false;
    bool m_separatorVisible = true;
};
