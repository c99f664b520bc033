/*
 * Draws the edited board at reduced size and turns taps and drags on it into selections and new
 * item positions. A redraw empties the canvas view and rebuilds it from boardModel, so views are
 * throwaway and the model is what lasts. Views and items are matched by uuid, carried in a view's
 * accessibility identifier. A gesture arrives as an Objective-C message, is resolved to its item
 * through itemOfView, and is reported through focusItemBlock. The canvas rectangle must be set
 * before the first redraw, because the scale is taken from it.
 */
#include "panel/editor/BoardManager.h"

#include "model/MMLocalSettingManager.h"
#include "model/MMSettingKeys.h"
#include "model/UIToolManager.h"
#include "platform/foundation/Text.h"
#include "platform/media/AVAudioSession.h"
#include "platform/media/AVPlayer.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIScreen.h"
#include "scene/BoardItemViews.h"

namespace {

// Returned by reference, so that shared() can fill and destroy() can empty the same pointer.
std::shared_ptr<BoardManager>& sharedInstance()
{
    static std::shared_ptr<BoardManager> instance;
    return instance;
}

BoardManager* asManager(objc::Object* self)
{
    return static_cast<BoardManager*>(self);
}

// Adds a tap recognizer (and a pan recognizer when asked) sending to the canvas.
void addRecognizers(UIView& view, const id& canvas, bool withPan)
{
    // Labels and image views ignore touches by default, so without this their recognizers would
    // never fire.
    view.setUserInteractionEnabled(true);
    if (withPan)
        view.addGestureRecognizer(UIGestureRecognizer::createWithTarget<UIPanGestureRecognizer>(canvas, sel::pan.sel()));
    view.addGestureRecognizer(UIGestureRecognizer::createWithTarget<UITapGestureRecognizer>(canvas, sel::tapACtion.sel()));
}

} // namespace

void BoardManager::registerMethods(objc::Class* cls)
{
    cls->addMethod(sel::pan, [](objc::Object* self, SEL, id sender) {
        if (auto recognizer = std::dynamic_pointer_cast<UIGestureRecognizer>(sender))
            asManager(self)->pan(*recognizer);
    });
    cls->addMethod(sel::tapACtion, [](objc::Object* self, SEL, id sender) {
        if (auto recognizer = std::dynamic_pointer_cast<UIGestureRecognizer>(sender))
            asManager(self)->tapACtion(*recognizer);
    });
}

std::shared_ptr<BoardManager> BoardManager::shared()
{
    auto& instance = sharedInstance();
    if (!instance) {
        instance = objc::make<BoardManager>();
        // Canvas videos mix with other sound and follow the silent switch.
        AVAudioSession::sharedInstance()->setCategory(AVAudioSessionCategoryAmbient);
    }
    return instance;
}

void BoardManager::destroy()
{
    // Only this reference is dropped: an editor that still holds the canvas keeps it alive and
    // usable.
    sharedInstance().reset();
}

void BoardManager::destroyIfShared(const BoardManager* canvas)
{
    if (sharedInstance().get() == canvas)
        destroy();
}

void BoardManager::initBoardViewWithSuperView(const std::shared_ptr<UIView>& host, const CGRect& rect)
{
    // The rectangle is stored on every call, but a view that already exists keeps its frame and
    // its host.
    m_rect = rect;
    if (m_boardView)
        return;
    m_boardView = UIView::create(rect);
    m_boardView->setRestorationIdentifier(std::string(kViewIdentifier));
    m_boardView->setBackgroundColor(UIColor::whiteColor());
    m_boardView->layer()->setCornerRadius(30);
    m_boardView->layer()->setMasksToBounds(true);
    addRecognizers(*m_boardView, shared_from_this(), false);
    if (host)
        host->addSubview(m_boardView);
}

void BoardManager::reloadBoardModel()
{
    if (!m_boardView)
        return;
    // The list is read again on each pass, because removing a view changes it; a loop with
    // iterators would break.
    while (!m_boardView->subviews().empty())
        m_boardView->subviews().back()->removeFromSuperview();
    if (boardModel)
        nivora::styleBoardView(*m_boardView, *boardModel);

    m_previewImageView = UIView::create<UIImageView>(m_boardView->bounds());
    m_previewImageView->setContentMode(UIViewContentMode::ScaleAspectFill);
    const std::string preview = MMLocalSettingManager::shared().getValueForKey(MMSettingKey::homeScreenPreviewImage);
    if (!preview.empty())
        m_previewImageView->setImage(UIToolManager::base64ToImage(preview));
    // The preview goes in before the items, so they are drawn above it. It is added even without
    // an image and even when the board is empty.
    m_boardView->addSubview(m_previewImageView);

    if (!boardModel || boardModel->items.empty())
        return;
    const CGRect screen = UIScreen::mainScreen()->bounds();
    // A canvas 195 points wide on a screen 390 wide gives sx = 0.5, so an item at x 100 is drawn
    // at 50.
    const double sx = m_rect.size.width / screen.size.width;
    const double sy = m_rect.size.height / screen.size.height;
    for (const auto& item : boardModel->items)
        if (item)
            addItemView(*item, sx, sy);
}

void BoardManager::addItemView(const UIBoardItemModel& item, double sx, double sy)
{
    std::shared_ptr<AVPlayer> player;
    // The player is an out parameter and stays null for an item that has no video to play.
    auto view = nivora::makeScaledItemView(item, sx, sy, player);
    if (!view)
        return; // an item of no known kind stays in the board but shows nothing
    view->setRestorationIdentifier(std::string(kViewIdentifier));
    addRecognizers(*view, shared_from_this(), true);
    m_boardView->addSubview(view);
    // The player lives as long as its layer: the video plays once from the start and
    // stops at its end; the next redraw starts it again.
    if (player)
        player->play();
}

void BoardManager::reloadBoardItemModel(const std::shared_ptr<UIBoardItemModel>& item)
{
    if (!item || !boardModel || !m_boardView)
        return;
    for (const auto& view : m_boardView->subviews())
        if (view->accessibilityIdentifier() && view->accessibilityIdentifier() == item->uuid) {
            // The loop must end right after the removal, since the list it walks has just changed.
            view->removeFromSuperview();
            break;
        }
    auto items = boardModel->items;
    bool found = false;
    // There is no break here, so every item sharing the uuid is replaced. The work is done on a
    // copy that is assigned back whole.
    for (auto& held : items)
        if (held && held->uuid == item->uuid) {
            held = item;
            found = true;
        }
    if (!found)
        return;
    boardModel->items = std::move(items);
    reloadBoardModel();
}

void BoardManager::addBoardItem(const std::shared_ptr<UIBoardItemModel>& item)
{
    if (!item || !boardModel)
        return;
    auto items = boardModel->items;
    items.push_back(item);
    boardModel->items = std::move(items);
    reloadBoardModel();
}

// Gives the first item whose uuid the view carries, or null when the view has no identifier or its
// item has left the board.
std::shared_ptr<UIBoardItemModel> BoardManager::itemOfView(const UIView& view) const
{
    if (!boardModel || !view.accessibilityIdentifier())
        return nullptr;
    for (const auto& item : boardModel->items)
        if (item && item->uuid == view.accessibilityIdentifier())
            return item;
    return nullptr;
}

void BoardManager::tapACtion(UIGestureRecognizer& recognizer)
{
    auto view = recognizer.view();
    if (!view || !focusItemBlock)
        return;
    if (view == m_boardView) {
        focusItemBlock(std::make_shared<UIBoardItemModel>());
        return;
    }
    // A view whose item is no longer in the board reports nothing, unlike the bare canvas above.
    if (auto item = itemOfView(*view))
        focusItemBlock(item);
}

void BoardManager::pan(UIGestureRecognizer& recognizer)
{
    auto* drag = dynamic_cast<UIPanGestureRecognizer*>(&recognizer);
    auto view = recognizer.view();
    if (!drag || !view)
        return;
    switch (recognizer.state()) {
    case UIGestureRecognizerState::Changed: {
        const CGPoint moved = drag->translationInView(view.get());
        view->setTransform(CGAffineTransformTranslate(view->transform(), moved.x, moved.y));
        // The translation counts from the last reset. Without this line, a finger read at 5 and
        // then at 8 points would move the view by 13 instead of 8.
        drag->setTranslation({0, 0}, view.get());
        break;
    }
    case UIGestureRecognizerState::Ended:
    case UIGestureRecognizerState::Cancelled:
    case UIGestureRecognizerState::Failed: {
        // Positions are written back in screen points and never clamped: an item may
        // be dropped partly or wholly off the canvas.
        if (auto item = itemOfView(*view)) {
            const CGRect screen = UIScreen::mainScreen()->bounds();
            const CGRect frame = view->frame();
            // This reverses the drawing scale: with a canvas 195 wide and a screen 390 wide, a
            // frame at x 50.25 is stored as the text "100.5". The frame already includes the
            // drag's transform.
            item->x = nv::text::format("%.1lf", screen.size.width / m_rect.size.width * frame.origin.x);
            item->y = nv::text::format("%.1lf", screen.size.height / m_rect.size.height * frame.origin.y);
            // The redraw replaces the dragged view with a new one at the stored position, so its
            // transform is not carried over. The local pointer keeps the old view valid for the
            // reset below.
            reloadBoardItemModel(item);
            if (focusItemBlock)
                focusItemBlock(item);
        }
        drag->setTranslation({0, 0}, view.get());
        break;
    }
    default:
        break;
    }
}
