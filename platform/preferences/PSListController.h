#pragma once
// A list of preference rows: the page class of the Settings app and of every
// preference bundle (a bundle's principal class subclasses it).
//
// When its view loads, the list makes a full-screen view holding a grouped table
// (added to the view once; a subclass may take it out), then asks itself for
// "specifiers" through the runtime, before the first "viewWillAppear:". The base
// "specifiers" answers the stored list, loading it first from the bundle's "Root"
// property list through "loadSpecifiersFromPlistName:target:" when nothing is
// stored yet. A group specifier starts a section; a tap on a row runs its action or
// pushes the page its "detail" names, made by class name, on the navigation
// controller.

#include "platform/preferences/PSSpecifier.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/tables/UITableView.h"

#include <memory>
#include <optional>
#include <string>

namespace sel {
inline constinit objc::TypedSelector<PSSpecifierList()> specifiers{"specifiers"};
inline constinit objc::TypedSelector<PSSpecifierList(std::string, id)> loadSpecifiersFromPlistName_target{
    "loadSpecifiersFromPlistName:target:"};
inline constinit objc::TypedSelector<void()> reloadSpecifiers{"reloadSpecifiers"};
} // namespace sel

class PSListController : public UIViewController {
    NV_OBJC_CLASS(PSListController, UIViewController)
public:
    static void registerMethods(objc::Class* cls);

    // The device path of the bundle folder whose property lists this list reads.
    const std::string& bundlePath() const { return m_bundlePath; }
    void setBundlePath(std::string path) { m_bundlePath = std::move(path); }

    // Sent through the runtime.
    PSSpecifierList specifiers();
    PSSpecifierList loadSpecifiersFromPlistName(const std::string& name, const id& target);
    void reloadSpecifiers();

    // What "specifiers" stored (nothing until it ran or a list was set).
    const std::optional<PSSpecifierList>& storedSpecifiers() const { return m_specifiers; }
    void setSpecifiers(PSSpecifierList specifiers);

    // The list's table, made when the view loads.
    const std::shared_ptr<UITableView>& table() const { return m_table; }

    // The specifier of a row (section and row as the table counts them), or null.
    std::shared_ptr<PSSpecifier> specifierAt(long section, long row) const;

private:
    struct Section {
        std::shared_ptr<PSSpecifier> group; // null for rows before the first group
        PSSpecifierList rows;
    };
    void makeView();
    void rebuildSections();
    void openRow(const std::shared_ptr<PSSpecifier>& specifier);
    std::shared_ptr<UITableViewCell> cellFor(UITableView& table, const NSIndexPath& indexPath);

    std::string m_bundlePath;
    std::optional<PSSpecifierList> m_specifiers;
    std::vector<Section> m_sections;
    std::shared_ptr<UITableView> m_table;
};
