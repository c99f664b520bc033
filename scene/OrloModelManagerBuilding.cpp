// Building: the stored board of a slot becomes a view tree at the back of a host
// view. A repeated call is cheap — it rebuilds only when the slot's needs-refresh flag
// is on or the host's width changed — so hooks may call it from layout passes.

#include "scene/OrloModelManager.h"

#include "model/MMLocalSettingManager.h"
#include "model/UIBoardModel.h"
#include "model/UIToolManager.h"
#include "platform/foundation/Text.h"
#include "platform/ui/UIView.h"
#include "scene/BoardItemViews.h"

#include <algorithm>

namespace {

using nivora::ScreenSlot;

} // namespace

std::string OrloModelManager::addModelViewToSuperView(const std::shared_ptr<UIView>& view, const std::string& identifier)
{
    view->layer()->setMasksToBounds(true);
    const ScreenSlot* slot = nivora::screenSlotForIdentifier(identifier);
    if (!slot)
        return "unknown slot " + identifier;
    auto& settings = MMLocalSettingManager::shared();

    // A slot without an unchanged status is rebuilt on every call; its flag is not read.
    if (slot->unchangedStatus) {
        const bool needsRefresh = nv::text::toBool(settings.getValueForKey(slot->needRefreshKey));
        // The width is recorded as a double and read back in single precision, then
        // compared with the exact current width: a width that single precision cannot
        // hold never matches, so such a host is rebuilt on every call.
        const double width = view->frame().size.width;
        const auto unchanged = std::find_if(m_objects.begin(), m_objects.end(), [&](const SceneRecord& record) {
            return record.identifier == identifier && double(static_cast<float>(record.W)) == width;
        });
        if (unchanged != m_objects.end() && !needsRefresh)
            return std::string(*slot->unchangedStatus);
        if (needsRefresh)
            settings.saveValue("0", std::string(slot->needRefreshKey));
    }

    const auto board = UIToolManager::getModelForSlot(slot->code);
    if (!board->isValid()) {
        removeModelViewWithIdentifier(identifier);
        return "model 无效";
    }
    removeModelViewWithIdentifier(identifier);

    auto boardView = UIView::create<UIView>(view->bounds());
    boardView->setRestorationIdentifier(identifier);
    nivora::styleBoardView(*boardView, *board);

    std::vector<PlayerRecord> players;
    buildItems(*board, *boardView, *view, identifier, players);
    m_players[slot->code] = std::make_shared<const std::vector<PlayerRecord>>(std::move(players));
    startSlot(*slot);

    view->insertSubviewAtIndex(boardView, slot->boardViewIndex);
    m_objects.push_back({identifier, view, boardView, view->frame().size.width});
    return "success";
}

void OrloModelManager::buildItems(const UIBoardModel& board, UIView& boardView, const UIView& host,
                                  const std::string& identifier, std::vector<PlayerRecord>& players) const
{
    const double W = host.frame().size.width;
    const double H = host.frame().size.height;
    for (const auto& item : board.items) {
        std::shared_ptr<AVPlayer> player;
        auto itemView = nivora::makeItemView(*item, W, H, player);
        if (!itemView)
            continue; // an item of no known kind
        if (player)
            players.push_back({identifier, player, "1"});
        boardView.addSubview(itemView);
    }
}

void OrloModelManager::removeModelViewWithIdentifier(const std::string& identifier)
{
    const ScreenSlot* slot = nivora::screenSlotForIdentifier(identifier);
    if (!slot)
        return;
    const auto record = std::find_if(m_objects.begin(), m_objects.end(),
                                     [&](const SceneRecord& r) { return r.identifier == identifier; });
    if (record != m_objects.end()) {
        const auto host = record->view;
        host->setBackgroundColor(UIColor::clearColor());
        m_objects.erase(record);
        const auto subviews = host->subviews(); // a copy: removal changes the list
        for (const auto& subview : subviews)
            if (subview->restorationIdentifier() == identifier)
                subview->removeFromSuperview();
    }
    pauseSlot(*slot);
    m_players[slot->code] = std::make_shared<const std::vector<PlayerRecord>>();
}

std::shared_ptr<UIView> OrloModelManager::getCCScreenModelView()
{
    for (const auto& record : m_objects)
        if (record.identifier == nivora::screenSlot(UIBoardSlotControlCenter).identifier)
            return record.boardView;
    return UIView::create<UIView>();
}
