/*
 * Resolves selectors to method records along the superclass chain and remembers the answers per
 * class. A lookup that misses the cache ends in findMethodSlow, which takes the runtime lock,
 * walks the chain and stores the result, found or not. Methods with the Locked suffix leave taking
 * that lock to their caller.
 */
#include "platform/objc/Class.h"

#include "platform/objc/RuntimeLock.h"

namespace objc {
namespace {

// Must be a power of two, because MethodCache masks indexes with capacity - 1. Inserts stop at
// half full, so 8 slots take 4 selectors and the fifth makes findMethodSlow grow to 16.
constexpr std::size_t kInitialCacheCapacity = 8;

} // namespace

Class::Class(std::string name, Class* superclass)
    : m_name(std::move(name))
    , m_superclass(superclass)
{
    m_caches.push_back(std::make_unique<MethodCache>(kInitialCacheCapacity));
    m_cache.store(m_caches.back().get(), std::memory_order_release);
}

bool Class::isSubclassOf(const Class* other) const
{
    for (const Class* c = this; c; c = c->m_superclass) {
        if (c == other)
            return true;
    }
    return false;
}

void Class::addIvar(Ivar ivar)
{
    m_ivars.push_back(std::make_unique<Ivar>(std::move(ivar)));
}

const Ivar* Class::ownIvar(std::string_view name) const
{
    for (const auto& ivar : m_ivars) {
        if (ivar->name == name)
            return ivar.get();
    }
    return nullptr;
}

Method* Class::ownMethodLocked(SEL sel) const
{
    auto it = m_methods.find(sel);
    return it == m_methods.end() ? nullptr : it->second.get();
}

Method* Class::findMethodLocked(SEL sel) const
{
    for (const Class* c = this; c; c = c->m_superclass) {
        if (Method* method = c->ownMethodLocked(sel))
            return method;
    }
    return nullptr;
}

Method* Class::findMethodSlow(SEL sel) const
{
    std::lock_guard lock(detail::runtimeLock());
    Method* method = findMethodLocked(sel);
    MethodCache* cache = m_cache.load(std::memory_order_relaxed);
    if (cache->find(sel).hit)
        return method; // another thread cached it meanwhile
    if (!cache->insertLocked(sel, method)) {
        // Full: start a cache of twice the size; the other selectors come back into
        // it on their next lookup.
        m_caches.push_back(std::make_unique<MethodCache>(cache->capacity() * 2));
        MethodCache* grown = m_caches.back().get();
        grown->insertLocked(sel, method);
        // Published after the insert; the release order pairs with the acquire load in
        // implementationFor, so readers see initialised slots.
        m_cache.store(grown, std::memory_order_release);
    }
    return method;
}

Method* Class::addMethodLocked(SEL sel, const IMP& imp, std::string_view types)
{
    auto method = std::make_unique<Method>();
    method->selector = sel;
    method->types = std::string(types);
    method->owner = imp;
    method->current.store(imp.get(), std::memory_order_release);
    Method* added = method.get();
    // The selector must not have a record here yet: emplace would keep the old one and destroy the
    // new, leaving `added` dangling.
    m_methods.emplace(sel, std::move(method));
    return added;
}

void Class::flushCacheLocked()
{
    // Starting empty also drops null entries, which would otherwise keep hiding a method added
    // later. Subclasses have caches of their own and need their own flush.
    m_caches.push_back(std::make_unique<MethodCache>(kInitialCacheCapacity));
    m_cache.store(m_caches.back().get(), std::memory_order_release);
}

} // namespace objc
