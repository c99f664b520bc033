#pragma once
// The first view of a C++ view class in a view tree, depth first from its root
// (the root itself included); nullptr when there is none.

#include "platform/ui/UIView.h"

#include <memory>

namespace nv::test {

template <typename T>
std::shared_ptr<T> findView(const std::shared_ptr<UIView>& root)
{
    if (auto found = std::dynamic_pointer_cast<T>(root))
        return found;
    for (const auto& subview : root->subviews())
        if (auto found = findView<T>(subview))
            return found;
    return nullptr;
}

} // namespace nv::test
