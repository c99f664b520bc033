/*
 * Types through the simulated keyboard into text fields and a search bar and checks the text, the
 * order of the events and which field has the focus. A tap from the touch driver gives a field the
 * focus, and the keyboard functions then act on whichever field holds it, without being told
 * which. The focus is state shared by the whole process, so TearDown gives it up after each test.
 */
#include "tests/support/VirtualTime.h"
#include "platform/ui/TouchDriver.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/text/Keyboard.h"
#include "platform/ui/text/UISearchBar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Keeps text changes and the return key in one list, so a test can check their order as well as
// their content.
class TextListener : public NSObject {
    NV_OBJC_CLASS(TextListener, NSObject)
public:
    static void registerMethods(objc::Class* cls)
    {
        cls->addMethod(sel::searchBar_textDidChange, [](objc::Object* self, SEL, UISearchBar*, std::string text) {
            static_cast<TextListener*>(self)->heard.push_back(text);
        });
        cls->addMethod(sel::textFieldShouldReturn, [](objc::Object* self, SEL, UITextField* field) {
            static_cast<TextListener*>(self)->heard.push_back("return");
            // Giving up the focus here is what hides the keyboard, which the search bar test
            // checks at its end.
            field->resignFirstResponder();
            return true;
        });
    }
    std::vector<std::string> heard;
};

class TextInput : public testing::Test {
protected:
    void SetUp() override
    {
        window = UIView::create<UIWindow>(CGRectMake(0, 0, 390, 844));
        window->makeKeyAndVisible();
    }
    void TearDown() override
    {
        // The focus test ends with the number field still focused; without this step that field
        // would stay the current responder when the next test begins.
        if (auto responder = UIResponder::currentFirstResponder())
            responder->resignFirstResponder();
    }

    nv::test::VirtualTime time;
    nv::ui::TouchDriver driver{[this](nv::Duration d) { time.runFor(d); }};
    std::shared_ptr<UIWindow> window;
};

TEST_F(TextInput, TypingGoesIntoTheFocusedFieldAndFocusMovesOnTap)
{
    auto name = UIView::create<UITextField>(CGRectMake(20, 100, 350, 40));
    auto number = UIView::create<UITextField>(CGRectMake(20, 160, 350, 40));
    name->setPlaceholder("请输入名称");
    window->addSubview(name);
    window->addSubview(number);
    std::vector<std::string> events;
    // The handlers for begin, change and end write into one list. The number field gets none, so
    // its typing leaves no trace there.
    name->addAction([&](UIControl&) { events.push_back("begin"); }, UIControlEventEditingDidBegin);
    name->addAction([&](UIControl& c) { events.push_back(static_cast<UITextField&>(c).text()); }, UIControlEventEditingChanged);
    name->addAction([&](UIControl&) { events.push_back("end"); }, UIControlEventEditingDidEnd);

    ASSERT_TRUE(driver.tapView(*name).ok());
    // Each character is typed on its own and raises its own change event, so these four give four
    // entries.
    ASSERT_TRUE(nv::ui::keyboard::typeText("视频ab").ok());
    ASSERT_TRUE(nv::ui::keyboard::deleteBackward(2).ok());
    EXPECT_EQ(name->text(), "视频");
    ASSERT_TRUE(nv::ui::keyboard::deleteBackward().ok());
    EXPECT_EQ(name->text(), "视"); // a whole character, not one byte of it

    ASSERT_TRUE(driver.tapView(*number).ok());
    EXPECT_FALSE(name->isFirstResponder());
    // The text goes through 1, 1x, 1, 13 and 138.
    ASSERT_TRUE(nv::ui::keyboard::typeText("1x\b38").ok()); // "\b": the delete key
    EXPECT_EQ(number->text(), "138");
    EXPECT_EQ(name->text(), "视");
    // The end event comes last because the tap on the other field takes the focus away from this
    // one.
    EXPECT_EQ(events, (std::vector<std::string>{"begin", "视", "视频", "视频a", "视频ab", "视频a", "视频", "视", "end"}));
}

TEST_F(TextInput, TheSearchBarIsBuiltOfTheViewsSearchedForByClassName)
{
    auto bar = UIView::create<UISearchBar>(CGRectMake(0, 88, 390, UISearchBar::kHeight));
    auto listener = objc::make<TextListener>();
    bar->setDelegate(listener);
    // The inner field needs the listener too: the bar reports changes of the text, while the
    // return key is reported to the delegate of the field.
    bar->searchTextField()->setDelegate(listener);
    window->addSubview(bar);
    window->layoutIfNeeded();
    // The description is searched because it contains the class name, the same way code that walks
    // the views would recognise this one.
    EXPECT_NE(objc::description(bar->backgroundView().get()).find("UISearchBarBackground"), std::string::npos);
    auto background = bar->searchTextField()->backgroundView();
    EXPECT_NE(objc::description(background.get()).find("TextFieldImageBackgroundView"), std::string::npos);
    EXPECT_NE(dynamic_cast<UIImageView*>(background.get()), nullptr);
    EXPECT_EQ(background->superview(), bar->searchTextField());

    ASSERT_TRUE(driver.tapView(*bar->searchTextField()).ok());
    // The line break acts as the return key. It is heard as "return" and adds no change of text.
    ASSERT_TRUE(nv::ui::keyboard::typeText("张三\n").ok());
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"张", "张三", "return"}));
    EXPECT_FALSE(nv::ui::keyboard::isVisible());
}

} // namespace
