#pragma once
// A class's cache of resolved selectors: open addressing on selector pointers.
// Readers never lock; the runtime inserts under its lock. A slot is filled once
// (method first, then selector with release order), so a reader that sees the
// selector also sees the method. A slot whose method is null records that the class
// does not answer the selector.

#include "platform/objc/Selector.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace objc {

struct Method;

class MethodCache {
public:
    explicit MethodCache(std::size_t capacity); // a power of two

    struct Lookup {
        bool hit;
        Method* method; // null on a hit: the class does not answer the selector
    };

    Lookup find(SEL sel) const
    {
        for (std::size_t i = indexOf(sel);; i = (i + 1) & m_mask) {
            SEL stored = m_slots[i].sel.load(std::memory_order_acquire);
            if (stored == sel)
                return {true, m_slots[i].method.load(std::memory_order_relaxed)};
            if (!stored)
                return {false, nullptr};
        }
    }

    // Only under the runtime lock. False when the cache is too full to take it.
    bool insertLocked(SEL sel, Method* method);
    std::size_t capacity() const { return m_mask + 1; }
    std::size_t size() const { return m_size; }

private:
    struct Slot {
        std::atomic<SEL> sel{nullptr};
        std::atomic<Method*> method{nullptr};
    };

    std::size_t indexOf(SEL sel) const
    {
        auto bits = reinterpret_cast<std::uintptr_t>(sel);
        return (bits ^ (bits >> 9)) >> 4 & m_mask;
    }

    std::size_t m_mask;
    std::size_t m_size = 0;
    std::unique_ptr<Slot[]> m_slots;
};

} // namespace objc
