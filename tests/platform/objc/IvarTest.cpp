/*
 * Checks reading and writing C++ members by their runtime variable names. Holder registers a
 * strong and a weak member, class_getInstanceVariable finds the description by name, and
 * object_getIvar and object_setIvar apply that description to an object. The tests compare the
 * results with the real members and cover values, names and objects that do not fit.
 */
#include "platform/objc/NSObject.h"
#include "platform/objc/Runtime.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class Part : public NSObject {
    NV_OBJC_CLASS(Part, NSObject)
};

class Holder : public NSObject {
    NV_OBJC_CLASS(Holder, NSObject)
public:
    // Each name is tied to a pointer to member, so the runtime name need not match the C++ name,
    // and the member's type decides which values can be stored.
    static void registerMethods(objc::Class* cls)
    {
        cls->addIvar("_backgroundView", &Holder::m_background);
        cls->addIvar("_owner", &Holder::m_owner);
    }

    // Starts non-null, so the first read by name has a real object to be compared with.
    std::shared_ptr<Part> m_background = objc::make<Part>();
    std::weak_ptr<NSObject> m_owner;
};

// A subclass reads its superclass's variables by name.
class SubHolder : public Holder {
    NV_OBJC_CLASS(SubHolder, Holder)
};

TEST(Ivar, AnObjectValuedMemberIsReadAndWrittenByNameThroughTheSuperclassChain)
{
    // SubHolder registers no variables itself, so the lookup succeeds only by going on to Holder.
    auto holder = objc::make<SubHolder>();
    const objc::Ivar* background = class_getInstanceVariable(holder->isa(), "_backgroundView");
    ASSERT_NE(background, nullptr);
    EXPECT_STREQ(ivar_getName(background), "_backgroundView");
    EXPECT_EQ(object_getIvar(holder.get(), background), holder->m_background);

    auto replacement = objc::make<Part>();
    object_setIvar(holder.get(), background, replacement);
    EXPECT_EQ(holder->m_background, replacement);
    // A value of another type is not stored.
    object_setIvar(holder.get(), background, objc::make<NSObject>());
    // A plain NSObject is not a Part, so the write is dropped and the earlier value stays. Null,
    // by contrast, is accepted and clears the member.
    EXPECT_EQ(holder->m_background, replacement);
    object_setIvar(holder.get(), background, nullptr);
    EXPECT_EQ(holder->m_background, nullptr);
}

TEST(Ivar, AWeakMemberReadsAsItsLiveObjectOrNull)
{
    auto holder = objc::make<Holder>();
    const objc::Ivar* owner = class_getInstanceVariable(Holder::objcClass(), "_owner");
    auto alive = objc::make<NSObject>();
    object_setIvar(holder.get(), owner, alive);
    EXPECT_EQ(object_getIvar(holder.get(), owner), alive);
    // Drops the last strong reference. The variable is weak and did not keep the object alive, so
    // the next read gives null.
    alive.reset();
    EXPECT_EQ(object_getIvar(holder.get(), owner), nullptr);
}

TEST(Ivar, UnknownNamesAndForeignObjectsGiveNothing)
{
    EXPECT_EQ(class_getInstanceVariable(Holder::objcClass(), "_missing"), nullptr);
    EXPECT_EQ(class_getInstanceVariable(nullptr, "_backgroundView"), nullptr);
    const objc::Ivar* background = class_getInstanceVariable(Holder::objcClass(), "_backgroundView");
    // An object whose class does not have the variable is never reinterpreted.
    auto stranger = objc::make<Part>();
    // The description belongs to Holder and Part is unrelated to it, so applying it would read
    // memory that is not such a member.
    EXPECT_EQ(object_getIvar(stranger.get(), background), nullptr);
    EXPECT_EQ(object_getIvar(nullptr, background), nullptr);
}

} // namespace
