/*
 * Builds a table row out of a content view, a selection background, a separator line and editing
 * controls that are made when first needed. The public setters for selection, highlight and
 * editing send messages, and the methods registered here change the state, so an override in a
 * subclass takes part in each change. Changes that affect geometry only mark the cell for layout.
 * The layout pass then derives the frames from the current flags, so several changes can come in
 * any order before it runs.
 */
#include "platform/ui/tables/UITableViewCell.h"

#include "platform/graphics/TextLayout.h"
#include "platform/ui/tables/UITableViewCellControls.h"

#include <algorithm>
#include <cmath>

namespace {

// Unchecked cast: it relies on these methods being registered on the cell class, so self is a cell
// or a subclass of it.
UITableViewCell* asCell(objc::Object* self)
{
    return static_cast<UITableViewCell*>(self);
}

constexpr CGFloat kConfirmationMinimumWidth = 74;
constexpr CGFloat kConfirmationPadding = 30;

} // namespace

void UITableViewCell::registerMethods(objc::Class* cls)
{
    cls->addMethod(sel::initWithStyle_reuseIdentifier,
                   [](objc::Object* self, SEL, long style, std::optional<std::string> reuseIdentifier) -> id {
                       // Style and identifier are stored before the frame initializer runs, so
                       // that code reached from there can already read them.
                       auto* cell = asCell(self);
                       cell->m_style = static_cast<UITableViewCellStyle>(style);
                       cell->m_reuseIdentifier = std::move(reuseIdentifier);
                       return cell->initWithFrame(CGRectMake(0, 0, 320, 44));
                   });
    cls->addMethod(sel::initWithFrame, [](objc::Object* self, SEL, CGRect frame) {
        id result = objc::sendSuper(UITableViewCell::objcClass(), self, sel::initWithFrame, frame);
        auto* cell = asCell(self);
        // The content view goes in before the separator, which therefore starts out above it.
        cell->addSubview(cell->m_contentView);
        cell->addSubview(cell->m_separator);
        return result;
    });
    cls->addMethod(sel::layoutSubviews, [](objc::Object* self, SEL) {
        objc::sendSuper(UITableViewCell::objcClass(), self, sel::layoutSubviews);
        asCell(self)->layoutCell();
    });
    cls->addMethod(sel::prepareForReuse, [](objc::Object* self, SEL) {
        auto* cell = asCell(self);
        // Resets go through the ordinary setters, so overrides see them. Label texts, the editing
        // flag and the control flags stay as they were, and whoever reuses the cell has to set
        // them again.
        cell->hideDeleteConfirmation();
        cell->setHighlighted(false);
        cell->setSelected(false);
    });
    // The animated argument is ignored here and in the two methods below: the new state applies at
    // once.
    cls->addMethod(sel::setSelected_animated, [](objc::Object* self, SEL, bool selected, bool) {
        asCell(self)->m_selected = selected;
        asCell(self)->updateSelectionBackground();
    });
    cls->addMethod(sel::setHighlighted_animated, [](objc::Object* self, SEL, bool highlighted, bool) {
        asCell(self)->m_highlighted = highlighted;
        asCell(self)->updateSelectionBackground();
    });
    cls->addMethod(sel::setEditing_animated, [](objc::Object* self, SEL, bool editing, bool) {
        auto* cell = asCell(self);
        if (cell->m_editing == editing)
            return;
        cell->m_editing = editing;
        // Leaving editing mode also closes an open confirmation; entering it leaves one in place.
        if (!editing)
            cell->hideDeleteConfirmation();
        cell->setNeedsLayout();
    });
}

std::shared_ptr<UITableViewCell> UITableViewCell::createAs(objc::Class* cls, UITableViewCellStyle style,
                                                           std::optional<std::string> reuseIdentifier)
{
    // Gives null when the initializer answers null or an object that is not a cell.
    return std::dynamic_pointer_cast<UITableViewCell>(
        objc::createInstanceOf<UITableViewCell>(cls)->initWithStyle(style, std::move(reuseIdentifier)));
}

UITableViewCell::UITableViewCell()
    : m_contentView(UIView::create())
    , m_selectedBackgroundView(UIView::create())
    , m_separator(UIView::create())
{
    setBackgroundColor(UIColor::whiteColor());
    m_selectedBackgroundView->setBackgroundColor(UIColor::systemGray4Color());
    m_separator->setBackgroundColor(UIColor::opaqueSeparatorColor());
    // Without this, a touch landing on the thin line would hit the separator instead of the view
    // beneath it.
    m_separator->setUserInteractionEnabled(false);
}

id UITableViewCell::initWithStyle(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier)
{
    return objc::send(this, sel::initWithStyle_reuseIdentifier, static_cast<long>(style), std::move(reuseIdentifier));
}

std::shared_ptr<UILabel> UITableViewCell::textLabel()
{
    if (!m_textLabel) {
        m_textLabel = UIView::create<UILabel>();
        m_textLabel->setFont(UIFont::systemFontOfSize(17));
        m_contentView->addSubview(m_textLabel);
        // The new label has no useful frame until the next layout pass places it.
        setNeedsLayout();
    }
    return m_textLabel;
}

std::shared_ptr<UILabel> UITableViewCell::detailTextLabel()
{
    if (m_style == UITableViewCellStyle::Default)
        return nullptr;
    if (!m_detailTextLabel) {
        m_detailTextLabel = UIView::create<UILabel>();
        // Value1 and Value2 are treated alike here: both get the larger, grey, right-aligned
        // label.
        bool subtitle = m_style == UITableViewCellStyle::Subtitle;
        m_detailTextLabel->setFont(UIFont::systemFontOfSize(subtitle ? 12 : 17));
        m_detailTextLabel->setTextColor(subtitle ? UIColor::blackColor() : UIColor::systemGrayColor());
        if (!subtitle)
            m_detailTextLabel->setTextAlignment(NSTextAlignment::Right);
        m_contentView->addSubview(m_detailTextLabel);
        setNeedsLayout();
    }
    return m_detailTextLabel;
}

void UITableViewCell::setSelected(bool selected, bool animated)
{
    objc::send(this, sel::setSelected_animated, selected, animated);
}

void UITableViewCell::setHighlighted(bool highlighted, bool animated)
{
    objc::send(this, sel::setHighlighted_animated, highlighted, animated);
}

void UITableViewCell::setEditing(bool editing, bool animated)
{
    objc::send(this, sel::setEditing_animated, editing, animated);
}

void UITableViewCell::prepareForReuse()
{
    objc::send(this, sel::prepareForReuse);
}

void UITableViewCell::updateSelectionBackground()
{
    // Either flag keeps the background up, so ending a highlight on a selected row does not remove
    // it. The selection style is read only here, so a new style shows at the next change of either
    // flag.
    bool shows = (m_selected || m_highlighted) && m_selectionStyle != UITableViewCellSelectionStyle::None;
    if (shows && !m_selectedBackgroundView->superview()) {
        m_selectedBackgroundView->setFrame(bounds());
        insertSubviewBelowSubview(m_selectedBackgroundView, m_contentView.get());
    } else if (!shows) {
        m_selectedBackgroundView->removeFromSuperview();
    }
}

void UITableViewCell::setSeparatorVisible(bool visible)
{
    m_separatorVisible = visible;
    m_separator->setHidden(!visible);
}

void UITableViewCell::setSeparatorColor(const UIColor& color)
{
    m_separator->setBackgroundColor(color);
}

void UITableViewCell::setSeparatorInsetLeft(CGFloat inset)
{
    if (inset == m_separatorInsetLeft)
        return;
    m_separatorInsetLeft = inset;
    setNeedsLayout();
}

void UITableViewCell::setShowsDeleteControl(bool shows)
{
    if (shows == m_showsDeleteControl)
        return;
    m_showsDeleteControl = shows;
    // The control is made once and kept. Clearing the flag only hides it at the next layout, and
    // setting it shows nothing until the cell is also editing.
    if (shows && !m_editControl) {
        m_editControl = UIView::create<UITableViewCellEditControl>();
        addSubview(m_editControl);
    }
    setNeedsLayout();
}

void UITableViewCell::setShowsReorderControl(bool shows)
{
    if (shows == m_showsReorderControl)
        return;
    m_showsReorderControl = shows;
    if (shows && !m_reorderControl) {
        m_reorderControl = UIView::create<UITableViewCellReorderControl>();
        addSubview(m_reorderControl);
    }
    setNeedsLayout();
}

void UITableViewCell::showDeleteConfirmation(const std::string& title, std::function<void()> confirm)
{
    // Replaced on every call, while the button and its action are made once; the action looks the
    // handler up when tapped, so it runs the latest one.
    m_confirm = std::move(confirm);
    if (!m_confirmation) {
        m_confirmation = UIButton::buttonWithType(UIButtonType::Custom);
        m_confirmation->setBackgroundColor(UIColor::systemRedColor());
        m_confirmation->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
        m_confirmation->addAction([this](UIControl&) {
            // Runs a copy, because the handler may hide the confirmation, which clears m_confirm
            // while the call is still in progress.
            if (auto confirm = m_confirm)
                confirm();
        }, UIControlEventTouchUpInside);
        addSubview(m_confirmation);
    }
    m_confirmation->setTitle(title, UIControlStateNormal);
    m_confirmation->setHidden(false);
    // Controls added after the button was made would otherwise lie over it.
    bringSubviewToFront(m_confirmation);
    setNeedsLayout();
}

void UITableViewCell::hideDeleteConfirmation()
{
    // Dropped even when no button is showing, which releases whatever the handler captured.
    m_confirm = nullptr;
    if (!m_confirmation || m_confirmation->isHidden())
        return;
    m_confirmation->setHidden(true);
    setNeedsLayout();
}

void UITableViewCell::layoutCell()
{
    CGRect b = bounds();
    bool deleteControl = m_editing && m_showsDeleteControl;
    bool reorder = m_editing && m_showsReorderControl;
    CGFloat left = deleteControl ? kEditControlWidth : 0;
    CGFloat right = reorder ? kReorderControlWidth : 0;
    // With both controls on a 320 point wide cell the content starts at 47 and is 320 - 47 - 50 =
    // 223 wide. A cell narrower than its controls gets width 0, not a negative one.
    CGRect content = CGRectMake(left, 0, std::max(0.0, b.size.width - left - right), b.size.height);

    // A shown confirmation pushes the content (and the controls) to the left.
    CGFloat shift = 0;
    if (isShowingDeleteConfirmation()) {
        // A title 60 wide gives a button of 60 + 30 = 90, placed at x 230 in a 320 wide cell; a
        // title 30 wide would give 60 and is raised to 74.
        CGFloat width = std::max(kConfirmationMinimumWidth,
                                 nv::typeset::lineWidth(m_confirmation->currentTitle().value_or(""),
                                                        m_confirmation->titleLabel()->font())
                                     + kConfirmationPadding);
        shift = width;
        m_confirmation->setFrame(CGRectMake(b.size.width - width, 0, width, b.size.height));
    }
    // The content is moved, not narrowed, so its labels keep their layout while the confirmation
    // shows.
    m_contentView->setFrame(CGRectOffset(content, -shift, 0));
    if (m_editControl) {
        m_editControl->setHidden(!deleteControl);
        m_editControl->setFrame(CGRectMake(-shift, 0, kEditControlWidth, b.size.height));
    }
    if (m_reorderControl) {
        // The handle and the confirmation button share the right edge, so the handle gives way.
        m_reorderControl->setHidden(!reorder || shift > 0);
        m_reorderControl->setFrame(CGRectMake(b.size.width - kReorderControlWidth, 0, kReorderControlWidth, b.size.height));
    }
    m_selectedBackgroundView->setFrame(b);
    // Starts after the delete control and the inset, 47 + 16 = 63 by default, and ignores the
    // confirmation's shift.
    m_separator->setFrame(CGRectMake(left + m_separatorInsetLeft, b.size.height - kSeparatorThickness,
                                     std::max(0.0, b.size.width - left - m_separatorInsetLeft), kSeparatorThickness));
    bringSubviewToFront(m_separator);
    // Must follow the content view's new frame, whose bounds it reads.
    layoutStandardLabels(m_contentView->bounds());
}

void UITableViewCell::layoutStandardLabels(const CGRect& content)
{
    CGFloat x = kLayoutMargin;
    CGFloat width = std::max(0.0, content.size.width - 2 * kLayoutMargin);
    CGFloat h = content.size.height;
    bool hasDetail = m_detailTextLabel && !m_detailTextLabel->text().empty();
    // In a 44 point row the title spans 1 to 22 and the detail 22 to 38. Without detail text the
    // title takes the full height below.
    if (m_style == UITableViewCellStyle::Subtitle && hasDetail) {
        if (m_textLabel)
            m_textLabel->setFrame(CGRectMake(x, h * 0.5 - 21, width, 21));
        m_detailTextLabel->setFrame(CGRectMake(x, h * 0.5, width, 16));
        return;
    }
    if (m_textLabel)
        m_textLabel->setFrame(CGRectMake(x, 0, width, h));
    if (m_detailTextLabel) {
        // Rounded up so a fractional text width is not cut. In a 320 wide content view 288 is
        // usable: a detail of 60 sits at x 244 and the title gets 288 - 60 - 8 = 220. A very long
        // detail can take all the width, leaving the title 0.
        CGFloat detailWidth = std::min(width, std::ceil(m_detailTextLabel->sizeThatFits({0, h}).width));
        m_detailTextLabel->setFrame(CGRectMake(x + width - detailWidth, 0, detailWidth, h));
        if (m_textLabel)
            m_textLabel->setFrame(CGRectMake(x, 0, std::max(0.0, width - detailWidth - 8), h));
    }
}
