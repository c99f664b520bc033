/*
 * Wraps a vector filled once at construction; elements are shared with whoever takes them out.
 */
#pragma once
// An ordered, immutable list of photo-library objects, in the library's order.

#include <cstddef>
#include <memory>
#include <vector>

template <typename T>
class PHFetchResult {
public:
    explicit PHFetchResult(std::vector<std::shared_ptr<T>> objects = {}) : m_objects(std::move(objects)) {}

    size_t count() const { return m_objects.size(); }
    // nullptr past the end.
    std::shared_ptr<T> objectAtIndex(size_t index) const { return index < m_objects.size() ? m_objects[index] : nullptr; }
    // front() on an empty vector is undefined, hence the test.
    std::shared_ptr<T> firstObject() const { return m_objects.empty() ? nullptr : m_objects.front(); }
    std::shared_ptr<T> lastObject() const { return m_objects.empty() ? nullptr : m_objects.back(); }

    // Iterators point into this object's vector, so the result must outlive a loop over it.
    auto begin() const { return m_objects.begin(); }
    auto end() const { return m_objects.end(); }

private:
    std::vector<std::shared_ptr<T>> m_objects;
};
