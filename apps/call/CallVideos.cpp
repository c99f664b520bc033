/*
 * Keeps one full-screen looping video per call direction behind the call screen and drives both
 * from the call state. createCallVideoView fills the shared CallVideoState when the screen loads;
 * runCallStateMachine then compares the reported state with the last one handled and starts,
 * pauses or removes the videos. Ringing or dialling first tries the contact's own board, and
 * playback starts half a second later. Either direction may lack a view or player, so the helpers
 * accept null. The shared state has no lock, and delayed work goes to the main queue, so callers
 * belong on the main thread.
 */
#include "apps/call/CallVideos.h"

#include "apps/call/CallVideoSelectors.h"
#include "apps/call/ContactCallBoard.h"
#include "model/MMLocalSettingManager.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/NSURL.h"
#include "platform/foundation/Text.h"
#include "platform/media/AVPlayer.h"
#include "platform/media/AVPlayerItem.h"
#include "platform/media/AVPlayerLayer.h"
#include "platform/media/CMTime.h"
#include "platform/notify/NSNotificationCenter.h"
#include "platform/system/SystemLog.h"
#include "platform/ui/UIDevice.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIViewController.h"

namespace nivora::call {
namespace {

// Counted in UTF-16 units: an empty or 6-unit text builds no video, a 7-unit one is accepted.
constexpr size_t kMinimumUrlLength = 7;
constexpr double kStartDelaySeconds = 0.5;

enum CallState : std::uint16_t {
    kIncoming = 1,
    kDialling = 2,
    kConnected = 4,
    kHungUpHere = 6,
    kEnded = 7,
};

struct DirectionKeys {
    std::string_view url;
    std::string_view volume;
};

DirectionKeys keysOf(CallDirection direction)
{
    if (direction == CallDirection::incoming)
        return {MMSettingKey::incomingCallUrl, MMSettingKey::incomingCallVolume};
    return {MMSettingKey::outgoingCallUrl, MMSettingKey::outgoingCallVolume};
}

// Gives the slot itself, not a copy: createCallVideoView assigns through it, and a later lookup
// sees a view that has since been replaced or reset.
std::shared_ptr<UIView>& viewOf(CallDirection direction)
{
    auto& state = callVideoState();
    return direction == CallDirection::incoming ? state.incomingView : state.outgoingView;
}

std::shared_ptr<AVPlayer>& playerOf(CallDirection direction)
{
    auto& state = callVideoState();
    return direction == CallDirection::incoming ? state.incomingPlayer : state.outgoingPlayer;
}

void hide(const std::shared_ptr<UIView>& view)
{
    if (view)
        view->setHidden(true);
}

void play(const std::shared_ptr<AVPlayer>& player)
{
    if (player)
        player->play();
}

void pause(const std::shared_ptr<AVPlayer>& player)
{
    if (player)
        player->pause();
}

// 0.5 s after ringing or dialling began: the direction's video (or the contact's own
// board) plays and the other direction's video is hidden. The work belongs to the
// controller that asked for it: when that call screen is gone, it does nothing.
void startAfterDelay(UIViewController& controller, CallDirection direction, bool contactBoard, std::string line)
{
    std::weak_ptr<objc::Object> weakController = controller.weak_from_this();
    // 0.5 * 1,000,000,000 gives an offset of 500,000,000 ns.
    const dispatch_time_t when = dispatch_time(DISPATCH_TIME_NOW, static_cast<std::int64_t>(kStartDelaySeconds * NSEC_PER_SEC));
    dispatch_after(when, dispatch_get_main_queue(), [weakController, direction, contactBoard, line] {
        if (weakController.expired())
            return;
        const CallDirection other = direction == CallDirection::incoming ? CallDirection::outgoing : CallDirection::incoming;
        // Looked up when the block runs, not when it was queued: if the videos were removed
        // meanwhile, the slots are null and hide and play do nothing.
        hide(viewOf(other));
        if (contactBoard)
            playContactCallBoard();
        else
            play(playerOf(direction));
        nv::syslog::write(line);
    });
}

// Ringing or dialling: the contact's own board for that direction when there is one,
// in place of the single video of the direction; otherwise the single video.
void beginCall(UIViewController& controller, CallDirection direction, const char* playingLine)
{
    // This call removes an earlier board even when it answers false. A new board goes to the very
    // back, beneath the two single views, so this direction's view is hidden at once and the other
    // one when the delay ends; otherwise they would cover the board.
    const bool contactBoard = showContactCallBoard(controller, direction == CallDirection::incoming);
    if (contactBoard)
        hide(viewOf(direction));
    startAfterDelay(controller, direction, contactBoard, playingLine);
}

} // namespace

CallVideoState& callVideoState()
{
    // Never destroyed: its views and players must not outlive the platform's
    // registries at exit.
    static CallVideoState& state = *new CallVideoState;
    return state;
}

void createCallVideoView(UIViewController& controller, CallDirection direction)
{
    auto& settings = MMLocalSettingManager::shared();
    const DirectionKeys keys = keysOf(direction);
    const std::string url = settings.getValueForKey(keys.url);
    const std::string volume = settings.getValueForKey(keys.volume);
    if (!nv::text::utf16LengthReaches(url, kMinimumUrlLength))
        return;

    const CGRect screen = UIScreen::mainScreen()->bounds();
    auto view = UIView::create<UIView>(CGRectMake(0, 0, screen.size.width, screen.size.height));
    view->setContentMode(UIViewContentMode::ScaleAspectFill);
    view->layer()->setMasksToBounds(true);
    viewOf(direction) = view;

    // The text is a URL ("file://..."), not a bare path.
    auto player = AVPlayer::playerWithURL(NSURL::URLWithString(url));
    // The property exists from iOS 12 on, so older systems must not be sent it.
    if (UIDevice::currentDevice()->systemVersionNumber() >= 12.0)
        player->setPreventsDisplaySleepDuringVideoPlayback(false);
    player->setVolume(static_cast<float>(nv::text::toInteger(volume)));
    playerOf(direction) = player;

    // A sublayer is not resized along with its view, so it takes its frame here, from bounds whose
    // origin is zero.
    auto playerLayer = AVPlayerLayer::playerLayerWithPlayer(player);
    playerLayer->setFrame(view->bounds());
    playerLayer->setVideoGravity(AVLayerVideoGravityResizeAspectFill);
    view->layer()->addSublayer(playerLayer);
    auto root = controller.view();
    root->addSubview(view);
    root->sendSubviewToBack(view);

    // The center holds the controller weakly, so this never keeps a call screen alive.
    NSNotificationCenter::defaultCenter()->addObserver(
        controller.shared_from_this(),
        direction == CallDirection::incoming ? sel::inComming_playbackFinished.sel() : sel::outgoing_playbackFinished.sel(),
        AVPlayerItemDidPlayToEndTimeNotification, player->currentItem());
}

// Runs when the direction's item has played to its end. The player stays at the end, where play
// alone shows nothing more, so it is moved to zero first.
void restartCallVideo(CallDirection direction)
{
    if (const auto& player = playerOf(direction)) {
        player->seekToTime(kCMTimeZero);
        player->play();
    }
}

// Pausing comes before the references go, since a layer holds its player too and dropping ours
// need not stop it. With the slots cleared, a second call or a late end-of-play message does
// nothing.
void removeCallVideos()
{
    auto& state = callVideoState();
    pause(state.incomingPlayer);
    if (state.incomingView)
        state.incomingView->removeFromSuperview();
    pause(state.outgoingPlayer);
    if (state.outgoingView)
        state.outgoingView->removeFromSuperview();
    state.incomingView.reset();
    state.incomingPlayer.reset();
    state.outgoingView.reset();
    state.outgoingPlayer.reset();
}

void runCallStateMachine(UIViewController& controller)
{
    auto& state = callVideoState();
    // Layout passes call this repeatedly with the state unchanged. Both fields begin as 0xFFFF, so
    // passes before the first report also stop here.
    if (state.currentState == state.lastHandledState)
        return;
    // Recorded before acting, so that a layout pass caused by the work below finds the state
    // handled and does not start it twice.
    state.lastHandledState = state.currentState;

    if (!state.viewLoaded) {
        nv::syslog::write("************关闭");
        objc::send(&controller, sel::removeAudioView);
        removeContactCallBoard();
        return;
    }
    switch (state.currentState) {
    case kIncoming:
        nv::syslog::write("************来电话了");
        beginCall(controller, CallDirection::incoming, "************来电播放");
        break;
    case kDialling:
        nv::syslog::write("************正在拨打电话-");
        beginCall(controller, CallDirection::outgoing, "************去电播放");
        break;
    case kConnected:
        nv::syslog::write("************接通电话");
        // When the setting is off, the videos go on after the call connects. Pausing keeps views
        // and positions; for the board it also stops the tick from restarting ended videos.
        if (nv::text::toBool(MMLocalSettingManager::shared().getValueForKey(MMSettingKey::connectCallPauseVideoEnable))) {
            pause(state.incomingPlayer);
            pause(state.outgoingPlayer);
            pauseContactCallBoard();
        }
        break;
    case kHungUpHere:
        nv::syslog::write("************（自己）挂断电话");
        objc::send(&controller, sel::removeAudioView);
        removeContactCallBoard();
        break;
    // When 7 follows 6, this clears a second time, finds null slots and an empty board, and
    // changes nothing.
    case kEnded:
        objc::send(&controller, sel::removeAudioView);
        removeContactCallBoard();
        break;
    default:
        break; // 3, 5 and any other state change nothing
    }
}

} // namespace nivora::call
