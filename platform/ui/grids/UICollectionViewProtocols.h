#pragma once
// What a grid asks of its data source and tells its delegate; every method is
// optional, asked only when the object answers it. Without a section count there is
// one section; without an item count or a cell there is nothing to show.

#include "platform/graphics/Geometry.h"
#include "platform/objc/TypedSelector.h"
#include "platform/ui/tables/NSIndexPath.h"

#include <memory>

class UICollectionView;
class UICollectionViewCell;
class UICollectionViewFlowLayout;

namespace sel {
// Data source.
inline constinit objc::TypedSelector<long(UICollectionView*)> numberOfSectionsInCollectionView{
    "numberOfSectionsInCollectionView:"};
inline constinit objc::TypedSelector<long(UICollectionView*, long)> collectionView_numberOfItemsInSection{
    "collectionView:numberOfItemsInSection:"};
inline constinit objc::TypedSelector<std::shared_ptr<UICollectionViewCell>(UICollectionView*, IndexPathRef)>
    collectionView_cellForItemAtIndexPath{"collectionView:cellForItemAtIndexPath:"};

// Delegate.
inline constinit objc::TypedSelector<bool(UICollectionView*, IndexPathRef)> collectionView_shouldSelectItemAtIndexPath{
    "collectionView:shouldSelectItemAtIndexPath:"};
inline constinit objc::TypedSelector<void(UICollectionView*, IndexPathRef)> collectionView_didSelectItemAtIndexPath{
    "collectionView:didSelectItemAtIndexPath:"};
inline constinit objc::TypedSelector<void(UICollectionView*, IndexPathRef)> collectionView_didDeselectItemAtIndexPath{
    "collectionView:didDeselectItemAtIndexPath:"};
// The flow layout's delegate: an item's own size.
inline constinit objc::TypedSelector<CGSize(UICollectionView*, UICollectionViewFlowLayout*, IndexPathRef)>
    collectionView_layout_sizeForItemAtIndexPath{"collectionView:layout:sizeForItemAtIndexPath:"};
} // namespace sel
