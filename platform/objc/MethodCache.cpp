#include "platform/objc/MethodCache.h"

namespace objc {

MethodCache::MethodCache(std::size_t capacity)
    : m_mask(capacity - 1)
    , m_slots(std::make_unique<Slot[]>(capacity))
{
}

bool MethodCache::insertLocked(SEL sel, Method* method)
{
    // Keep at least half the slots free so probes stay short and always end.
    if ((m_size + 1) * 2 > capacity())
        return false;
    std::size_t i = indexOf(sel);
    while (m_slots[i].sel.load(std::memory_order_relaxed))
        i = (i + 1) & m_mask;
    m_slots[i].method.store(method, std::memory_order_relaxed);
    m_slots[i].sel.store(sel, std::memory_order_release);
    ++m_size;
    return true;
}

} // namespace objc
