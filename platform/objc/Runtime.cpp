/*
 * Keeps the process-wide table of classes by name and carries out the changes to their methods.
 * The public functions take the runtime lock where they need it and hand over to helpers ending in
 * "Locked", which touch the registry and the method tables without locking again. The lock is a
 * plain std::mutex, so code that holds it must not call a public function that takes it.
 * Installing a new method on a class is followed by a cache flush, while replacing a class's own
 * method edits the existing record.
 */
#include "platform/objc/Runtime.h"

#include "platform/system/SystemLog.h"
#include "platform/objc/RuntimeLock.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace objc {
namespace detail {

std::mutex& runtimeLock()
{
    // Function-local, so a class registered during static initialisation of another translation
    // unit finds the mutex constructed.
    static std::mutex lock;
    return lock;
}

} // namespace detail

namespace {

struct Registry {
    // Owns the classes. Callers get raw pointers, which stay valid when the map rehashes because
    // only the unique_ptr moves; erasing an entry would leave them dangling.
    std::unordered_map<std::string, std::unique_ptr<Class>> classes;
    // Every implementation ever replaced: a thread may be running one while it is
    // swapped out, so none is released for the life of the process.
    std::vector<IMP> replaced;
};

// Never destroyed: classes and methods live as long as the process.
Registry& registryLocked()
{
    static auto* registry = new Registry;
    return *registry;
}

// `cls` is null when the name is taken under another superclass. `created` is true only for the
// call that inserted the class, which is how registerCppClass adds the methods once.
struct Registration {
    Class* cls;
    bool created;
};

Registration registerClassLocked(std::string_view name, Class* superclass)
{
    auto& classes = registryLocked().classes;
    if (auto it = classes.find(std::string(name)); it != classes.end()) {
        Class* existing = it->second.get();
        return {existing->superclass() == superclass ? existing : nullptr, false};
    }
    auto cls = std::make_unique<Class>(std::string(name), superclass);
    // Taken before the move below empties `cls`; the key and the return value both need it.
    Class* result = cls.get();
    classes.emplace(result->name(), std::move(cls));
    return {result, true};
}

// A new method on `cls` hides what its superclasses answered, so every cache that
// may hold the old answer starts over.
void flushCachesBelowLocked(const Class* cls)
{
    for (auto& [name, candidate] : registryLocked().classes) {
        if (candidate->isSubclassOf(cls))
            candidate->flushCacheLocked();
    }
}

bool addOwnMethodLocked(Class* cls, SEL sel, const IMP& imp, std::string_view types)
{
    if (!cls || !sel || !imp || cls->ownMethodLocked(sel))
        return false;
    // Insertion comes before the flush, so a lookup that refills a cache afterwards finds the new
    // method.
    cls->addMethodLocked(sel, imp, types);
    flushCachesBelowLocked(cls);
    return true;
}

} // namespace

Class* registerClass(std::string_view name, Class* superclass)
{
    std::lock_guard lock(detail::runtimeLock());
    return registerClassLocked(name, superclass).cls;
}

namespace detail {

Class* registerCppClass(std::string_view name, Class* superclass, void (*registerMethods)(Class*),
                        Class::Factory factory)
{
    // The lock covers only the registration. `registerMethods` calls Class::addMethod, which takes
    // the same mutex and would deadlock if it were still held here.
    Registration registration;
    {
        std::lock_guard lock(runtimeLock());
        registration = registerClassLocked(name, superclass);
    }
    if (!registration.cls)
        throw std::logic_error("objc: class " + std::string(name)
                               + " is already registered with another superclass");
    // Two shared libraries may each carry a copy of the same class; the first one
    // to register it adds the methods.
    if (registration.created && factory)
        registration.cls->setFactory(factory);
    if (registration.created && registerMethods)
        registerMethods(registration.cls);
    return registration.cls;
}

} // namespace detail

std::shared_ptr<Object> createInstance(Class* cls)
{
    // The factory may come from an ancestor, but it is given `cls`, the class asked for. A null
    // `cls` skips the loop and yields nullptr.
    for (Class* maker = cls; maker; maker = maker->superclass())
        if (Class::Factory factory = maker->factory())
            return factory(cls);
    return nullptr;
}

bool Class::addMethod(SEL sel, IMP imp, std::string_view types)
{
    std::lock_guard lock(detail::runtimeLock());
    return addOwnMethodLocked(this, sel, imp, types);
}

} // namespace objc

objc::Class* objc_getClass(std::string_view name)
{
    std::lock_guard lock(objc::detail::runtimeLock());
    auto& classes = objc::registryLocked().classes;
    auto it = classes.find(std::string(name));
    return it == classes.end() ? nullptr : it->second.get();
}

const char* class_getName(const objc::Class* cls)
{
    // The returned text belongs to the class, so it stays valid as long as the class does.
    return cls ? cls->name().c_str() : "nil";
}

objc::Class* class_getSuperclass(const objc::Class* cls)
{
    return cls ? cls->superclass() : nullptr;
}

bool class_addMethod(objc::Class* cls, SEL sel, objc::IMP imp, std::string_view types)
{
    std::lock_guard lock(objc::detail::runtimeLock());
    return objc::addOwnMethodLocked(cls, sel, imp, types);
}

bool MSHookMessageEx(objc::Class* cls, SEL sel, objc::IMP replacement, objc::IMP* previous)
{
    if (previous)
        *previous = nullptr;
    if (!cls || !sel || !replacement)
        return false;

    std::lock_guard lock(objc::detail::runtimeLock());
    objc::Method* method = cls->findMethodLocked(sel);
    if (!method)
        return false;
    if (method->owner->signature() != replacement->signature()) {
        nv::syslog::write("MSHookMessageEx: -[" + cls->name() + " " + sel->name() + "] is "
                          + method->owner->signatureName() + ", the replacement is "
                          + replacement->signatureName() + "; not replaced");
        return false;
    }

    objc::IMP replaced;
    // The lookup may have climbed the chain, so this tells an own method from an inherited one.
    // Editing an inherited record would change the method for the superclass and all its other
    // subclasses too.
    if (cls->ownMethodLocked(sel) == method) {
        replaced = method->owner;
        method->owner = replacement;
        // The release store publishes the replacement: a thread that loads the pointer with
        // acquire also sees the finished implementation behind it.
        method->current.store(replacement.get(), std::memory_order_release);
        objc::registryLocked().replaced.push_back(replaced);
    } else {
        // The forwarder starts at the superclass. Starting at `cls` would find the replacement
        // itself, and a replacement that calls `previous` would then recurse without end.
        replaced = method->owner->forwarderFrom(cls->superclass());
        cls->addMethodLocked(sel, replacement, method->types);
        objc::flushCachesBelowLocked(cls);
    }
    if (previous)
        *previous = std::move(replaced);
    return true;
}

bool class_respondsToSelector(const objc::Class* cls, SEL sel)
{
    return cls && sel && cls->implementationFor(sel);
}

objc::IMP class_getMethodImplementation(const objc::Class* cls, SEL sel)
{
    if (!cls || !sel)
        return nullptr;
    std::lock_guard lock(objc::detail::runtimeLock());
    objc::Method* method = cls->findMethodLocked(sel);
    // Copied out while the lock is held, so a concurrent replacement cannot change `owner` during
    // the read.
    return method ? method->owner : nullptr;
}
