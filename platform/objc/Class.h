#pragma once
// Runtime classes: a name, a superclass and a table of method records. A record's
// address never changes and its implementation is one atomic pointer, so replacing
// an implementation swaps one pointer while other threads keep dispatching.
// Lookups walk the superclass chain once per (class, selector) and are then served
// from the class's cache, which is rebuilt when a method is added to the class or
// to one of its superclasses.

#include "platform/objc/Implementation.h"
#include "platform/objc/Ivar.h"
#include "platform/objc/MethodCache.h"
#include "platform/objc/Selector.h"
#include "platform/objc/TypedSelector.h"

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace objc {

struct Method {
    SEL selector;
    std::string types;
    IMP owner; // keeps `current` alive; changed only under the runtime lock
    std::atomic<const Implementation*> current;
};

class Object;

class Class {
public:
    // Makes an object of the C++ type that registered the class, with `isa` (the
    // class or a runtime subclass of it) as its runtime class.
    using Factory = std::shared_ptr<Object> (*)(Class* isa);

    Class(std::string name, Class* superclass);
    Class(const Class&) = delete;
    Class& operator=(const Class&) = delete;

    const std::string& name() const { return m_name; }
    Class* superclass() const { return m_superclass; }
    bool isSubclassOf(const Class* other) const; // true for the class itself

    // Set once, by the C++ type that registers the class (none for runtime-only
    // classes and for C++ types without a public default constructor).
    Factory factory() const { return m_factory; }
    void setFactory(Factory factory) { m_factory = factory; }

    // class_addMethod for this class.
    bool addMethod(SEL sel, IMP imp, std::string_view types);
    // The same with the signature and type text of a typed selector; `body` takes
    // (objc::Object* self, SEL cmd, Args...).
    template <typename Signature, typename Body>
    bool addMethod(const TypedSelector<Signature>& sel, Body&& body)
    {
        return addMethod(sel.sel(), imp<Signature>(std::forward<Body>(body)), sel.types());
    }

    // The implementation instances of this class run for `sel`, or nullptr. Lock-free
    // once the selector has been looked up on this class before.
    const Implementation* implementationFor(SEL sel) const
    {
        MethodCache::Lookup cached = m_cache.load(std::memory_order_acquire)->find(sel);
        Method* method = cached.hit ? cached.method : findMethodSlow(sel);
        return method ? method->current.load(std::memory_order_acquire) : nullptr;
    }

    // Names an object-valued member (a std::shared_ptr or std::weak_ptr of an object
    // type) as an instance variable; called from the class's registerMethods.
    template <typename T, typename Pointer>
    void addIvar(std::string name, Pointer T::*member)
    {
        addIvar(Ivar{
            std::move(name),
            [member](const Object* obj) -> std::shared_ptr<Object> {
                const auto& value = static_cast<const T*>(obj)->*member;
                if constexpr (requires { value.lock(); })
                    return value.lock();
                else
                    return value;
            },
            [member](Object* obj, std::shared_ptr<Object> value) {
                using Held = typename Pointer::element_type;
                auto held = std::dynamic_pointer_cast<Held>(value);
                if (value && !held)
                    return;
                static_cast<T*>(obj)->*member = std::move(held);
            },
        });
    }
    void addIvar(Ivar ivar);
    // This class's own instance variable of that name, or nullptr.
    const Ivar* ownIvar(std::string_view name) const;

    // The remaining members assume the runtime lock is held (see Runtime.cpp).
    Method* ownMethodLocked(SEL sel) const;
    Method* findMethodLocked(SEL sel) const;
    Method* addMethodLocked(SEL sel, const IMP& imp, std::string_view types);
    void flushCacheLocked();

private:
    Method* findMethodSlow(SEL sel) const;

    std::string m_name;
    Class* m_superclass;
    Factory m_factory = nullptr;
    std::vector<std::unique_ptr<Ivar>> m_ivars;
    std::unordered_map<SEL, std::unique_ptr<Method>> m_methods;
    mutable std::atomic<MethodCache*> m_cache;
    // The current cache and every one it replaced: a reader may still be probing an
    // old cache, so none is freed while the class lives (classes live for the process).
    mutable std::vector<std::unique_ptr<MethodCache>> m_caches;
};

} // namespace objc
