#pragma once
// The canvas of the board editor: the board being edited drawn small and live (the
// wallpaper preview at the back, then one view per item, in item order, scaled from
// screen points to the canvas). A tap selects an item, or the board itself on the bare
// canvas; a drag moves an item and writes its new position, in screen points, back
// into the item. The property panels find the one shared canvas through shared() and
// ask it to redraw after every change.

#include "model/UIBoardModel.h"
#include "platform/graphics/Geometry.h"
#include "platform/objc/NSObject.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

class AVPlayer;
class UIGestureRecognizer;
class UIImageView;
class UIView;

namespace sel {
// Gesture actions, sent with the recognizer.
inline constinit objc::TypedSelector<void(id)> pan{"pan:"};
inline constinit objc::TypedSelector<void(id)> tapACtion{"tapACtion:"};
} // namespace sel

class BoardManager : public NSObject {
    NV_OBJC_CLASS(BoardManager, NSObject)
public:
    static void registerMethods(objc::Class* cls);

    // Every view the canvas makes carries this restoration identifier.
    static constexpr std::string_view kViewIdentifier = "3";

    // The one canvas, made on first use (which also makes the process's audio
    // ambient, so canvas videos mix with other sound); destroy() drops it, so the
    // next shared() makes a fresh one.
    static std::shared_ptr<BoardManager> shared();
    static void destroy();
    // Drops the shared instance only when it is this one (an editor that goes away
    // after the next one opened leaves the newer canvas alone).
    static void destroyIfShared(const BoardManager* canvas);

    std::shared_ptr<UIBoardModel> boardModel;
    // Told the item the person has just selected; a tap on the bare canvas reports a
    // new item without name (the board itself).
    std::function<void(std::shared_ptr<UIBoardItemModel>)> focusItemBlock;

    const std::shared_ptr<UIView>& boardView() const { return m_boardView; }
    const std::shared_ptr<UIImageView>& previewImageView() const { return m_previewImageView; }
    CGRect rect() const { return m_rect; }

    // Sets the canvas rectangle; the first call also makes the canvas view in `host`.
    void initBoardViewWithSuperView(const std::shared_ptr<UIView>& host, const CGRect& rect);
    // Draws the whole board anew.
    void reloadBoardModel();
    // Puts the item in the board in place of every item of the same uuid and redraws;
    // an item the board does not hold changes nothing.
    void reloadBoardItemModel(const std::shared_ptr<UIBoardItemModel>& item);
    // Appends the item to the board and redraws.
    void addBoardItem(const std::shared_ptr<UIBoardItemModel>& item);

    void pan(UIGestureRecognizer& recognizer);
    void tapACtion(UIGestureRecognizer& recognizer);

private:
    std::shared_ptr<UIBoardItemModel> itemOfView(const UIView& view) const;
    void addItemView(const UIBoardItemModel& item, double sx, double sy);

    std::shared_ptr<UIView> m_boardView;
    std::shared_ptr<UIImageView> m_previewImageView;
    CGRect m_rect{};
};
