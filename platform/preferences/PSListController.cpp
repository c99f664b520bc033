/*
 * Shows a list of specifiers as a grouped table and acts on taps. The list is set by a caller or
 * loaded from a property list, cut into sections, and then read by the table through the data
 * source methods registered here. The public specifier methods only send messages, and their
 * bodies are the lambdas in registerMethods, so a subclass override or a replaced method also
 * takes effect for calls made inside this class. `m_sections` is derived from `m_specifiers` and
 * has to be rebuilt after the list changes, before the table reloads.
 */
#include "platform/preferences/PSListController.h"

#include "platform/foundation/PropertyListFile.h"
#include "platform/preferences/PSTableCell.h"
#include "platform/system/SystemLog.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/containers/UINavigationController.h"

namespace {

PSListController* asList(objc::Object* self)
{
    // The cast is unchecked. It relies on these methods being registered on PSListController, so
    // that `self` is one or derives from it.
    return static_cast<PSListController*>(self);
}

} // namespace

void PSListController::registerMethods(objc::Class* cls)
{
    cls->addMethod(sel::loadView, [](objc::Object* self, SEL) { asList(self)->makeView(); });
    cls->addMethod(sel::viewWillAppear, [](objc::Object* self, SEL, bool animated) {
        // The class is named here and not taken from `self`: for an instance of a subclass, a
        // lookup relative to its own class could land on this method again.
        objc::sendSuper(PSListController::objcClass(), self, sel::viewWillAppear, animated);
        auto* list = asList(self);
        // openRow leaves the tapped row selected, so the selection is cleared when the list comes
        // back. The table is null until makeView has run.
        if (list->m_table)
            list->m_table->deselectRowAtIndexPath(list->m_table->indexPathForSelectedRow(), animated);
    });
    cls->addMethod(sel::specifiers, [](objc::Object* self, SEL) {
        auto* list = asList(self);
        // An unset optional means "not loaded yet", which differs from an empty list. A failed
        // load or an empty bundle path stores an empty list, so later calls do not try again; the
        // bundle path therefore has to be set before the first call.
        if (!list->m_specifiers)
            list->m_specifiers = list->m_bundlePath.empty()
                                     ? PSSpecifierList{}
                                     : list->loadSpecifiersFromPlistName("Root", list->shared_from_this());
        return *list->m_specifiers;
    });
    cls->addMethod(sel::loadSpecifiersFromPlistName_target, [](objc::Object* self, SEL, std::string name, id target) {
        auto* list = asList(self);
        PSSpecifierList loaded;
        // With the bundle path "/A.bundle" and the name "Root" this reads "/A.bundle/Root.plist".
        const std::string path = list->m_bundlePath + "/" + name + ".plist";
        auto content = nv::plist::readFile(path);
        if (!content) {
            nv::syslog::write("cannot load the specifiers of " + path + ": " + content.error().message);
            return loaded;
        }
        const nv::plist::Dictionary* root = content->dictionary();
        const nv::plist::Value* items = root ? root->find("items") : nullptr;
        if (!items || !items->array()) {
            nv::syslog::write("the specifier list " + path + " has no \"items\" array");
            return loaded;
        }
        for (const nv::plist::Value& item : *items->array()) {
            auto specifier = PSSpecifier::fromItem(item);
            // An item that gives no specifier is dropped without a log entry; the rest keep their
            // order in the file.
            if (!specifier)
                continue;
            specifier->setTarget(target);
            loaded.push_back(std::move(specifier));
        }
        // Only fills an empty title, so a page opened from a named row keeps the row's name, which
        // openRow sets before pushing it. `root` cannot be null here, since "items" was found in
        // it.
        if (const nv::plist::Value* title = root->find("title"); title && title->string() && list->title().empty())
            list->setTitle(*title->string());
        return loaded;
    });
    cls->addMethod(sel::reloadSpecifiers, [](objc::Object* self, SEL) {
        auto* list = asList(self);
        // Works from the stored list and does not read the file again. The sections come first
        // because reloadData makes the table ask for counts based on them.
        list->rebuildSections();
        if (list->m_table)
            list->m_table->reloadData();
    });

    cls->addMethod(sel::numberOfSectionsInTableView,
                   [](objc::Object* self, SEL, UITableView*) { return long(asList(self)->m_sections.size()); });
    cls->addMethod(sel::tableView_numberOfRowsInSection, [](objc::Object* self, SEL, UITableView*, long section) {
        auto* list = asList(self);
        return section < long(list->m_sections.size()) ? long(list->m_sections[section].rows.size()) : 0L;
    });
    cls->addMethod(sel::tableView_cellForRowAtIndexPath, [](objc::Object* self, SEL, UITableView* table, IndexPathRef path) {
        return asList(self)->cellFor(*table, *path);
    });
    cls->addMethod(sel::tableView_didSelectRowAtIndexPath, [](objc::Object* self, SEL, UITableView*, IndexPathRef path) {
        auto* list = asList(self);
        list->openRow(list->specifierAt(path->section(), path->row()));
    });
}

PSSpecifierList PSListController::specifiers()
{
    return objc::send(this, sel::specifiers);
}

PSSpecifierList PSListController::loadSpecifiersFromPlistName(const std::string& name, const id& target)
{
    return objc::send(this, sel::loadSpecifiersFromPlistName_target, name, target);
}

void PSListController::reloadSpecifiers()
{
    objc::send(this, sel::reloadSpecifiers);
}

void PSListController::setSpecifiers(PSSpecifierList specifiers)
{
    // Before the view loads, storing is enough: makeView builds the sections later, and the base
    // "specifiers" then answers this list without loading "Root".
    m_specifiers = std::move(specifiers);
    if (m_table)
        reloadSpecifiers();
}

std::shared_ptr<PSSpecifier> PSListController::specifierAt(long section, long row) const
{
    // Any index out of range gives null, which openRow ignores. With sections of 2 and 3 rows, (1,
    // 2) is the last row and (1, 3) is null. Group specifiers are not counted as rows.
    if (section < 0 || section >= long(m_sections.size()))
        return nullptr;
    const auto& rows = m_sections[section].rows;
    return row >= 0 && row < long(rows.size()) ? rows[row] : nullptr;
}

void PSListController::makeView()
{
    const CGRect screen = UIScreen::mainScreen()->bounds();
    auto view = UIView::create(screen);
    view->setBackgroundColor(UIColor::systemGroupedBackgroundColor());
    m_table = UITableView::create(view->bounds(), UITableViewStyle::Grouped);
    m_table->setBackgroundColor(UIColor::systemGroupedBackgroundColor());
    // shared_from_this() needs a shared_ptr that already owns the list, so this cannot run from
    // the constructor.
    auto self = std::static_pointer_cast<PSListController>(shared_from_this());
    m_table->setDataSource(self);
    m_table->setTableDelegate(self);
    view->addSubview(m_table);
    setView(view);
    // The rows are known before the page first appears.
    specifiers();
    // Reads `m_specifiers`, not the answer dropped above. An override of "specifiers" must
    // therefore store its list, for example with setSpecifiers, for its rows to show.
    rebuildSections();
    m_table->reloadData();
}

void PSListController::rebuildSections()
{
    m_sections.clear();
    if (!m_specifiers)
        return;
    // The specifiers switch A, group G, link B, button C give two sections: one without a group
    // holding A, then G holding B and C. A group directly followed by another leaves a section
    // with no rows.
    for (const auto& specifier : *m_specifiers) {
        if (specifier->cellType() == PSCellType::Group) {
            m_sections.push_back({specifier, {}});
            continue;
        }
        if (m_sections.empty())
            m_sections.push_back({});
        m_sections.back().rows.push_back(specifier);
    }
}

std::shared_ptr<UITableViewCell> PSListController::cellFor(UITableView& table, const NSIndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<PSTableCell>(table.dequeueReusableCellWithIdentifier(PSTableCell::kReuseIdentifier));
    // Null both when there was no cell to reuse and when the cell was of another class; either way
    // a new one is made.
    if (!cell)
        cell = UITableViewCell::create<PSTableCell>(UITableViewCellStyle::Default, PSTableCell::kReuseIdentifier);
    cell->setBackgroundColor(UIColor::whiteColor());
    // A reused cell still carries its previous row's contents, so it is refreshed every time.
    cell->refreshCellContentsWithSpecifier(specifierAt(indexPath.section(), indexPath.row()));
    return cell;
}

void PSListController::openRow(const std::shared_ptr<PSSpecifier>& specifier)
{
    if (!specifier)
        return;
    // An action takes precedence: a row that has both an action and a "detail" runs the action and
    // pushes nothing.
    if (specifier->action()) {
        specifier->action()();
        return;
    }
    const auto className = specifier->detailControllerClassName();
    if (!className)
        return;
    // The name is resolved at the tap, so the page class may be registered any time before that.
    // Names of classes that are not view controllers are refused before an instance is made.
    objc::Class* cls = objc_getClass(*className);
    if (!cls || !cls->isSubclassOf(UIViewController::objcClass())) {
        nv::syslog::write("no page class " + *className + " for the row " + specifier->name());
        return;
    }
    auto page = UIViewController::createAs(cls);
    // Set before the push, because the new list reads its path when it first loads its specifiers.
    if (auto list = std::dynamic_pointer_cast<PSListController>(page))
        list->setBundlePath(m_bundlePath);
    page->setTitle(specifier->name());
    objc::send(navigationController(), sel::pushViewController_animated, page, true);
}
