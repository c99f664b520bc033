// List pages: rows from the bundle's "Root" property list, asked for when the view
// loads and before the page first appears; the table added once; rows that open
// pages by class name.

#include "platform/foundation/PropertyListFile.h"
#include "platform/preferences/PSListController.h"
#include "platform/preferences/PSTableCell.h"
#include "platform/ui/TouchDriver.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/containers/UINavigationController.h"
#include "tests/support/DeviceFolder.h"
#include "tests/support/VirtualTime.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace std::chrono_literals;

namespace {

using nv::plist::Array;
using nv::plist::Dictionary;
using Log = std::vector<std::string>;

// Global because the method bodies that write to it capture nothing. SetUp clears it, so entries
// from one test do not reach the next.
Log g_log;

// A list that writes down what it is asked, calling the base each time.
class LoggingList : public PSListController {
    NV_OBJC_CLASS(LoggingList, PSListController)
public:
    // Each body records its entry before calling the base. If the base sends another logged
    // message while it works, that entry therefore follows the one that caused it, as "load Root"
    // follows "specifiers".
    static void registerMethods(objc::Class* cls)
    {
        cls->addMethod(sel::specifiers, [](objc::Object* self, SEL) {
            g_log.push_back("specifiers");
            return objc::sendSuper(LoggingList::objcClass(), self, sel::specifiers);
        });
        cls->addMethod(sel::loadSpecifiersFromPlistName_target, [](objc::Object* self, SEL, std::string name, id target) {
            g_log.push_back("load " + name);
            return objc::sendSuper(LoggingList::objcClass(), self, sel::loadSpecifiersFromPlistName_target, name, target);
        });
        cls->addMethod(sel::viewWillAppear, [](objc::Object* self, SEL, bool animated) {
            g_log.push_back("viewWillAppear:");
            objc::sendSuper(LoggingList::objcClass(), self, sel::viewWillAppear, animated);
        });
    }
};

// No test passes this class to the list; a row names it as text in its "detail" entry, and the
// list has to find it by that name.
class ListDetailPage : public UIViewController {
    NV_OBJC_CLASS(ListDetailPage, UIViewController)
};

Dictionary item(const std::string& cell, const std::string& label)
{
    return Dictionary{{"cell", cell}, {"label", label}};
}

class PSListControllerTest : public nv::test::DeviceRootTest {
protected:
    // The base class's SetUp runs before writeRoot uses root(). The list written has seven items:
    // two groups, four rows of known kinds and one of an unknown kind. The indices used in the
    // tests follow this order, with the first group at 0 and the switch at 2.
    void SetUp() override
    {
        DeviceRootTest::SetUp();
        g_log.clear();
        Dictionary detail = item("PSLinkCell", "关于");
        detail.set("detail", "ListDetailPage");
        Dictionary toggle = item("PSSwitchCell", "开关");
        toggle.set("default", true);
        Dictionary broken = item("PSLinkCell", "坏的");
        // This row names a class that does not exist, for the case where a tap opens nothing.
        broken.set("detail", "NoSuchPageClass");
        writeRoot(Dictionary{{"title", "测试"},
                             {"items", Array{item("PSGroupCell", "一"), detail, toggle, broken,
                                             item("PSGroupCell", "二"), item("PSButtonCell", "按钮"),
                                             item("PSNoSuchCell", "不认识")}}});
    }

    // The directory is created through its host path under root(), while the file is written
    // through its device path; both lead to the same bundle. A failed assertion here ends only
    // this function, not the test that called it.
    void writeRoot(const Dictionary& root)
    {
        std::filesystem::create_directories(this->root() / "Library/PreferenceBundles/test.bundle");
        ASSERT_TRUE(nv::plist::writeFile(kBundle + "/Root.plist", root).ok());
    }

    // The bundle path is set before the window becomes visible, because showing the page loads the
    // view and with it the rows. Every call builds a new list, navigation controller and window,
    // so a changed file is read afresh.
    void show()
    {
        list = UIViewController::create<LoggingList>();
        list->setBundlePath(kBundle);
        navigation = UINavigationController::createWithRootViewController(list);
        window = UIView::create<UIWindow>(CGRectMake(0, 0, 390, 844));
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        time.runUntilIdle();
    }

    // Compares by identity with the list's own table, so a table added twice would count as 2 and
    // one taken out as 0.
    size_t tablesInView() const
    {
        size_t count = 0;
        for (const auto& view : list->view()->subviews())
            count += view == list->table();
        return count;
    }

    const std::string kBundle = "/Library/PreferenceBundles/test.bundle";
    // Declared before the driver, whose callback uses it to let virtual time pass during a touch.
    nv::test::VirtualTime time;
    nv::ui::TouchDriver driver{[this](nv::Duration d) { time.runFor(d); }};
    std::shared_ptr<LoggingList> list;
    std::shared_ptr<UINavigationController> navigation;
    std::shared_ptr<UIWindow> window;
};

TEST_F(PSListControllerTest, LoadsTheRootRowsWhenTheViewLoadsBeforeThePageAppears)
{
    show();
    // The rows are loaded before viewWillAppear: arrives, and only once: the log holds a single
    // "specifiers" entry for the whole first display.
    EXPECT_EQ(g_log, (Log{"specifiers", "load Root", "viewWillAppear:"}));
    ASSERT_TRUE(list->storedSpecifiers());
    const PSSpecifierList& rows = *list->storedSpecifiers();
    // Six of the seven items remain. The groups count as stored rows here, although the table
    // turns them into sections.
    ASSERT_EQ(rows.size(), 6u) << "an item of an unknown kind is left out";
    EXPECT_EQ(rows[1]->name(), "关于");
    EXPECT_EQ(rows[1]->detailControllerClassName(), "ListDetailPage");
    EXPECT_EQ(rows[2]->cellType(), PSCellType::Switch);
    EXPECT_EQ(rows[2]->target(), list);
    EXPECT_EQ(list->title(), "测试");

    // Groups start sections; each row shows as a cell with its label.
    EXPECT_EQ(list->table()->numberOfSections(), 2);
    // The first section holds the detail, switch and broken rows. The second holds only the
    // button, since the unknown item after it was dropped.
    EXPECT_EQ(list->table()->numberOfRowsInSection(0), 3);
    EXPECT_EQ(list->table()->numberOfRowsInSection(1), 1);
    // Row 1 of section 0 is rows[2], because the group that opens the section takes index 0 in the
    // stored list.
    auto cell = std::dynamic_pointer_cast<PSTableCell>(list->table()->cellForRowAtIndexPath(NSIndexPath(0, 1)));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->textLabel()->text(), "开关");
    EXPECT_EQ(cell->specifier(), rows[2]);

    // Asked again, the stored rows come back without loading.
    g_log.clear();
    EXPECT_EQ(list->specifiers().size(), 6u);
    EXPECT_EQ(g_log, (Log{"specifiers"}));
}

TEST_F(PSListControllerTest, AddsItsTableOnceAndNeverBackAfterItWasTakenOut)
{
    show();
    EXPECT_EQ(tablesInView(), 1u);
    list->table()->removeFromSuperview();
    // Pushing a page and popping it makes the list appear a second time. The log check below
    // proves that it did, so the missing table is not just the result of nothing having happened.
    navigation->pushViewController(UIViewController::create<ListDetailPage>(), false);
    navigation->popViewControllerAnimated(false);
    time.runUntilIdle();
    EXPECT_EQ(g_log.back(), "viewWillAppear:");
    EXPECT_EQ(tablesInView(), 0u);
}

TEST_F(PSListControllerTest, ARowWithADetailClassPushesAPageOfThatClassMadeByName)
{
    show();
    // The broken row is tapped first, while the stack holds only the list, so any page it opened
    // would show up in the count.
    ASSERT_TRUE(driver.tapText("坏的").ok());
    time.runFor(1s);
    EXPECT_EQ(navigation->viewControllers().size(), 1u) << "no page class of that name: nothing opens";

    ASSERT_TRUE(driver.tapText("关于").ok());
    // Gives the push animation virtual time to finish before the stack is examined.
    time.runFor(1s);
    ASSERT_EQ(navigation->viewControllers().size(), 2u);
    auto page = navigation->topViewController();
    EXPECT_STREQ(class_getName(page->isa()), "ListDetailPage");
    // The page sets no title of its own; it comes from the label of the tapped row.
    EXPECT_EQ(page->title(), "关于");
}

TEST_F(PSListControllerTest, AMissingOrMalformedRootListGivesNoRows)
{
    // The first pass deletes the file that SetUp wrote. The second writes one whose "items" is a
    // string instead of an array.
    for (bool malformed : {false, true}) {
        if (malformed)
            writeRoot(Dictionary{{"items", "not an array"}});
        else
            std::filesystem::remove(root() / "Library/PreferenceBundles/test.bundle/Root.plist");
        show();
        // The stored list must exist and be empty, which differs from rows that were never loaded.
        ASSERT_TRUE(list->storedSpecifiers()) << malformed;
        EXPECT_TRUE(list->storedSpecifiers()->empty()) << malformed;
        EXPECT_EQ(list->table()->numberOfSections(), 0) << malformed;
    }
}

// Builds the page by hand rather than with show(), because the rows must be set before the view
// loads and no bundle path is wanted.
TEST_F(PSListControllerTest, ActionsRunInPlaceOfOpeningAPage)
{
    int runs = 0;
    auto row = PSSpecifier::create("动作", PSCellType::Button);
    // Captures the counter by reference, so runs must outlive the row's use.
    row->setAction([&] { ++runs; });
    list = UIViewController::create<LoggingList>();
    list->setSpecifiers({row});
    navigation = UINavigationController::createWithRootViewController(list);
    window = UIView::create<UIWindow>(CGRectMake(0, 0, 390, 844));
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    time.runUntilIdle();
    EXPECT_EQ(g_log, (Log{"specifiers", "viewWillAppear:"})) << "stored rows are not loaded again";
    ASSERT_TRUE(driver.tapText("动作").ok());
    EXPECT_EQ(runs, 1);
}

} // namespace
