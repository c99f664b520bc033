#include "apps/call/CallSceneManager.h"

#include "model/MMLocalSettingManager.h"
#include "model/UIToolManager.h"
#include "platform/dispatch/NSTimer.h"
#include "platform/foundation/Text.h"
#include "platform/media/AVAudioSession.h"
#include "platform/media/AVPlayer.h"
#include "platform/media/AVPlayerItem.h"
#include "platform/media/CMTime.h"
#include "platform/ui/UIView.h"
#include "scene/BoardItemViews.h"

namespace nivora::call {
namespace {

constexpr double kLoopTickInterval = 0.01;
constexpr size_t kMinimumBoardUuidLength = 10; // a board is shown when its uuid is longer than 9
constexpr const char* kBoardViewIdentifier = "call_boardView";

// isCreating is YES from the start of a build until it returns, on every path.
class CreatingScope {
public:
    explicit CreatingScope(bool& flag) : m_flag(flag) { m_flag = true; }
    ~CreatingScope() { m_flag = false; }
    CreatingScope(const CreatingScope&) = delete;
    CreatingScope& operator=(const CreatingScope&) = delete;

private:
    bool& m_flag;
};

} // namespace

const std::shared_ptr<OrloModelManager>& OrloModelManager::shared()
{
    static const std::shared_ptr<OrloModelManager> manager = [] {
        AVAudioSession::sharedInstance()->setCategory(AVAudioSessionCategoryAmbient);
        return create();
    }();
    return manager;
}

std::shared_ptr<OrloModelManager> OrloModelManager::create()
{
    std::shared_ptr<OrloModelManager> manager(new OrloModelManager());
    manager->initData();
    manager->initTimer();
    return manager;
}

// The process's manager and its tick live as long as the process; a test's manager
// takes its tick with it.
OrloModelManager::~OrloModelManager()
{
    if (m_timer)
        m_timer->invalidate();
}

void OrloModelManager::initData()
{
    m_objects.clear();
    m_players.clear();
}

void OrloModelManager::initTimer()
{
    std::weak_ptr<OrloModelManager> weakSelf = weak_from_this();
    m_timer = NSTimer::scheduledTimer(kLoopTickInterval, true, [weakSelf](NSTimer*) {
        if (auto self = weakSelf.lock())
            self->observerPlayEnd();
    });
}

std::string OrloModelManager::addModelViewToSuperView(const std::shared_ptr<UIView>& view, const std::string& contactKey,
                                                      bool isInComming)
{
    CreatingScope creating(m_isCreating);
    auto& settings = MMLocalSettingManager::shared();
    const bool needsRefresh = nv::text::toBool(settings.getValueForKey(MMSettingKey::callScreenNeedRefresh));
    auto boardView = UIView::create<UIView>(view->bounds());
    boardView->setRestorationIdentifier(std::string(kBoardViewIdentifier));

    // The size is checked before the flag: a set flag does not force a rebuild while
    // the size is unchanged, and stays set. The size is kept as doubles and read back
    // in single precision.
    const double W = view->frame().size.width;
    const double H = view->frame().size.height;
    if (!m_objects.empty() && double(static_cast<float>(m_objects.front().W)) == W
        && double(static_cast<float>(m_objects.front().H)) == H)
        return "home 无需刷新";
    if (needsRefresh)
        settings.saveValue("0", std::string(MMSettingKey::callScreenNeedRefresh));

    const auto board = UIToolManager::getModelForContact(contactKey, isInComming);
    if (!nv::text::utf16LengthReaches(board->uuid.value_or(""), kMinimumBoardUuidLength)) {
        removeCallElements();
        return "model 无效";
    }
    removeCallElements();
    nivora::styleBoardView(*boardView, *board);
    for (const auto& item : board->items) {
        std::shared_ptr<AVPlayer> player;
        auto itemView = nivora::makeItemView(*item, W, H, player);
        if (!itemView)
            continue; // an item of no known kind
        if (player)
            m_players.push_back({player, "1"});
        boardView->addSubview(itemView);
    }
    view->addSubview(boardView);
    view->sendSubviewToBack(boardView);
    m_objects.push_back({view, boardView, W, H});
    return "success";
}

void OrloModelManager::removeCallElements()
{
    if (!m_objects.empty())
        m_objects.front().boardView->removeFromSuperview();
    m_objects.clear();
    m_players.clear(); // released without being paused first
}

void OrloModelManager::pauseCallVideo()
{
    m_timerCanRun = false;
    for (const auto& record : m_players)
        record.player->pause();
}

void OrloModelManager::playCallVideo()
{
    m_timerCanRun = true;
    for (const auto& record : m_players)
        record.player->play();
}

void OrloModelManager::pauseAllVideo() { pauseCallVideo(); }

void OrloModelManager::observerPlayEnd()
{
    if (!m_timerCanRun)
        return;
    // Walk a snapshot; records are replaced by index in the live list.
    const auto snapshot = m_players;
    for (size_t i = 0; i < snapshot.size() && i < m_players.size(); ++i) {
        AVPlayer& player = *snapshot[i].player;
        if (nv::text::toBool(snapshot[i].isPlaying)) {
            const auto& item = player.currentItem();
            const double duration = item ? CMTimeGetSeconds(item->duration()) : 0.0;
            const double current = item ? CMTimeGetSeconds(player.currentTime()) : 0.0;
            // Exactly 1.0: a player stops at its item's end with its time equal to
            // the duration; an item not ready yet gives not-a-number.
            if (current / duration == 1.0)
                m_players[i] = {snapshot[i].player, "0"};
        } else {
            player.seekToTime(kCMTimeZero);
            player.play();
            m_players[i] = {snapshot[i].player, "1"};
        }
    }
}

} // namespace nivora::call
