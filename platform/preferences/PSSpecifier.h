#pragma once
// A specifier: one row of a preference list (or the group that starts a section),
// as a list's property list describes it: its kind ("cell"), its label, and the
// rest of its entries kept as properties. A row that opens a page names the page's
// controller class ("detail"); a row may instead carry an action the list runs when
// the row is tapped.

#include "platform/foundation/PropertyList.h"
#include "platform/graphics/UIImage.h"
#include "platform/objc/NSObject.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class PSCellType : long {
    Group = 0,
    Link = 1,
    Switch = 6,
    Button = 13,
    StaticText = 4,
};

class PSSpecifier : public NSObject {
    NV_OBJC_CLASS(PSSpecifier, NSObject)
public:
    // A specifier made in code.
    static std::shared_ptr<PSSpecifier> create(std::string name, PSCellType cellType);
    // One item of a list's property list; nullptr for an item that is not a
    // dictionary or names an unknown "cell" kind.
    static std::shared_ptr<PSSpecifier> fromItem(const nv::plist::Value& item);
    // The kind a "cell" text names ("PSGroupCell", "PSLinkCell", ...).
    static std::optional<PSCellType> cellTypeNamed(std::string_view text);

    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }
    PSCellType cellType() const { return m_cellType; }
    void setCellType(PSCellType type) { m_cellType = type; }
    // "id" of the item, else its label.
    std::string identifier() const;

    const nv::plist::Dictionary& properties() const { return m_properties; }
    const nv::plist::Value* propertyForKey(std::string_view key) const { return m_properties.find(key); }
    void setProperty(std::string_view key, nv::plist::Value value) { m_properties.set(key, std::move(value)); }

    // The class of the page this row opens ("detail"), if any.
    std::optional<std::string> detailControllerClassName() const;

    const std::shared_ptr<const UIImage>& iconImage() const { return m_icon; }
    void setIconImage(std::shared_ptr<const UIImage> icon) { m_icon = std::move(icon); }

    // Run when the row is tapped, in place of opening a detail page.
    const std::function<void()>& action() const { return m_action; }
    void setAction(std::function<void()> action) { m_action = std::move(action); }

    // The list the specifier was loaded for ("target"), held weakly.
    std::shared_ptr<objc::Object> target() const { return m_target.lock(); }
    void setTarget(const std::shared_ptr<objc::Object>& target) { m_target = target; }

    PSSpecifier() = default;

private:
    std::string m_name;
    PSCellType m_cellType = PSCellType::StaticText;
    nv::plist::Dictionary m_properties;
    std::shared_ptr<const UIImage> m_icon;
    std::function<void()> m_action;
    std::weak_ptr<objc::Object> m_target;
};

using PSSpecifierList = std::vector<std::shared_ptr<PSSpecifier>>;
