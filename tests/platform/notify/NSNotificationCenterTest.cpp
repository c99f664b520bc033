/*
 * Checks the in-process notification center: observers registered by selector or by block, sender
 * filters, removal, and delivery through a queue. Every test gets a center of its own, so no
 * registration carries over. Without a queue, observers run inside the post call, so results can
 * be compared straight after posting; with one, the queue has to be driven first.
 */
#include "platform/dispatch/DispatchQueue.h"
#include "platform/notify/NSNotificationCenter.h"
#include "platform/objc/Message.h"
#include "tests/support/VirtualTime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records what the center sends it by selector. Its methods are registered with the runtime by
// hand, since selector delivery looks them up there and not among the C++ members.
class Listener : public NSObject {
    NV_OBJC_CLASS(Listener, NSObject)
public:
    static void registerMethods(objc::Class* cls)
    {
        // The type string says void result, self and selector; the one for itemEnded: ends in a
        // further @ for the notification, matching the colon in its name.
        cls->addMethod(objc::sel("receivedLockNoti"), objc::imp<void()>([](objc::Object* self, SEL) {
            static_cast<Listener*>(self)->heard.push_back("receivedLockNoti");
        }), "v@:");
        cls->addMethod(objc::sel("itemEnded:"), objc::imp<void(id)>([](objc::Object* self, SEL, id note) {
            auto* notification = static_cast<NSNotification*>(note.get());
            static_cast<Listener*>(self)->heard.push_back("itemEnded: " + notification->name());
        }), "v@:@");
    }
    std::vector<std::string> heard;
};

class InProcessNotifications : public ::testing::Test {
protected:
    std::shared_ptr<NSNotificationCenter> center = objc::make<NSNotificationCenter>();
};

TEST_F(InProcessNotifications, SelectorObserversGetTheirNameWithOrWithoutTheNotification)
{
    auto listener = objc::make<Listener>();
    center->addObserver(listener, objc::sel("receivedLockNoti"), "ORLO_LOCK_NOTI");
    center->addObserver(listener, objc::sel("itemEnded:"), "AVPlayerItemDidPlayToEndTimeNotification");
    center->postNotificationName("ORLO_LOCK_NOTI");
    center->postNotificationName("SOMETHING_ELSE");
    center->postNotificationName("AVPlayerItemDidPlayToEndTimeNotification");
    EXPECT_EQ(listener->heard, (std::vector<std::string>{
                                   "receivedLockNoti", "itemEnded: AVPlayerItemDidPlayToEndTimeNotification"}));
}

TEST_F(InProcessNotifications, TheSenderFilterAndRemovalNarrowWhatArrives)
{
    auto item = objc::make<NSObject>();
    auto otherItem = objc::make<NSObject>();
    std::vector<std::string> seen;
    // Only posts whose sender is item should get here, so "item other" would show a filter that
    // lets too much through.
    auto fromItem = center->addObserverForName("ended", item, nullptr, [&](const auto& n) {
        seen.push_back("item " + (n->object() == item ? std::string("mine") : std::string("other")));
    });
    auto any = center->addObserverForName("", nullptr, nullptr, [&](const auto& n) { seen.push_back("any " + n->name()); });
    // This post reaches only the observer without a sender filter. The next one reaches both, in
    // the order they were registered, which gives the three entries expected.
    center->postNotificationName("ended", otherItem);
    center->postNotificationName("ended", item, {{"key", "value"}});
    EXPECT_EQ(seen, (std::vector<std::string>{"any ended", "item mine", "any ended"}));

    seen.clear();
    center->removeObserver(any);
    center->postNotificationName("ended", item);
    // Removes by observer, name and sender together. The post before it adds the single "item
    // mine"; the one after it must add nothing.
    center->removeObserver(fromItem, "ended", item);
    center->postNotificationName("ended", item);
    EXPECT_EQ(seen, std::vector<std::string>{"item mine"});
}

TEST_F(InProcessNotifications, AGoneObserverIsNotCalledAndBlocksAreKeptUntilRemoved)
{
    auto listener = objc::make<Listener>();
    std::weak_ptr<Listener> weak = listener;
    center->addObserver(listener, objc::sel("receivedLockNoti"), "ORLO_LOCK_NOTI");
    // Drops the last strong reference, so the post below meets a registration whose observer no
    // longer exists.
    listener.reset();
    EXPECT_TRUE(weak.expired()); // not kept alive by the center
    EXPECT_NO_THROW(center->postNotificationName("ORLO_LOCK_NOTI"));

    int calls = 0;
    // The returned pointer dies with this statement, so the weak token can be locked later only
    // because the center itself holds the observer.
    std::weak_ptr<objc::Object> token = center->addObserverForName("x", nullptr, nullptr, [&](const auto&) { ++calls; });
    center->postNotificationName("x"); // the caller dropped the token: the block stays
    EXPECT_EQ(calls, 1);
    center->removeObserver(token.lock());
    center->postNotificationName("x");
    EXPECT_EQ(calls, 1);
}

TEST_F(InProcessNotifications, AnObserverRemovedDuringAPostIsNotCalledAfterwards)
{
    std::vector<std::string> seen;
    // Declared ahead of the first block, which captures it by reference, and filled in before the
    // post. The first block then removes an observer that is still due in the same delivery, so
    // the center has to notice removals between calls.
    id second;
    center->addObserverForName("n", nullptr, nullptr, [&](const auto&) {
        seen.push_back("first");
        center->removeObserver(second);
    });
    second = center->addObserverForName("n", nullptr, nullptr, [&](const auto&) { seen.push_back("second"); });
    center->postNotificationName("n");
    EXPECT_EQ(seen, std::vector<std::string>{"first"});
}

TEST_F(InProcessNotifications, ABlockWithAQueueRunsThere)
{
    nv::test::VirtualTime time;
    bool ran = false;
    center->addObserverForName("n", nullptr, dispatch_get_main_queue(), [&](const auto&) { ran = true; });
    center->postNotificationName("n");
    // Posting has only queued the block; it runs once the main queue is driven below.
    EXPECT_FALSE(ran);
    time.runUntilIdle();
    EXPECT_TRUE(ran);
}

} // namespace
