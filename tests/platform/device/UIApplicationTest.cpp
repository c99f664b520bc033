/*
 * Tests how the shared application object decides which URLs it can open, how it reports the
 * outcome, and how a host replaces the object. Opening is split in two: openURL returns first, and
 * the completion blocks run once the virtual-time helper turns the main queue. The installed
 * object is shared state, so the fixture clears it after each test.
 */
#include "platform/ui/UIApplication.h"
#include "platform/device/URLOpening.h"
#include "platform/objc/Runtime.h"
#include "tests/support/DeviceFolder.h"
#include "tests/support/VirtualTime.h"

#include <optional>

namespace {

class UIApplicationTest : public nv::test::DeviceRootTest {
protected:
    void TearDown() override
    {
        // Without this, an application installed by one test would still be the shared one in the
        // next.
        UIApplication::setSharedApplication(nullptr);
        DeviceRootTest::TearDown();
    }
    nv::test::VirtualTime time;
};

TEST_F(UIApplicationTest, OpensOnlyWhatItCanAndAnswersLaterOnTheMainQueue)
{
    auto app = UIApplication::sharedApplication();
    ASSERT_TRUE(nv::device::setOpenableSchemes({"https"}));
    auto page = NSURL::URLWithString("https://example.invalid/tutorial");
    auto group = NSURL::URLWithString("mqqapi://card/show_pslcard?uin=1");
    EXPECT_TRUE(app->canOpenURL(page));
    EXPECT_FALSE(app->canOpenURL(group));
    EXPECT_FALSE(app->canOpenURL(nullptr));

    std::vector<bool> outcomes;
    app->openURL(page, {}, [&](bool success) { outcomes.push_back(success); });
    app->openURL(group, {}, [&](bool success) { outcomes.push_back(success); });
    app->openURL(nullptr, {}, [&](bool success) { outcomes.push_back(success); });
    // A null completion is accepted and the page is still opened, which is why it appears twice
    // among the opened URLs although only three outcomes are recorded.
    app->openURL(page, {}, nullptr);
    EXPECT_TRUE(outcomes.empty());
    time.runUntilIdle();
    EXPECT_EQ(outcomes, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(nv::device::openedURLs(), (std::vector<std::string>{page->absoluteString(), page->absoluteString()}));
}

TEST_F(UIApplicationTest, TheHostInstallsItsOwnApplicationObject)
{
    objc::Class* springBoard = objc_getClass("NvTestShellApplication");
    // Class registration outlasts a single test, so a repeated run in the same process reuses the
    // class.
    if (!springBoard)
        springBoard = objc::registerClass("NvTestShellApplication", UIApplication::objcClass());
    auto host = objc::makeAs<UIApplication>(springBoard);
    UIApplication::setSharedApplication(host);
    EXPECT_EQ(UIApplication::sharedApplication(), host);
    EXPECT_EQ(UIApplication::sharedApplication()->isa(), springBoard);
}

} // namespace
