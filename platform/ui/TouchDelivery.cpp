/*
 * Keeps one process-wide record of the fingers that are down and turns each finger event into
 * calls on gesture recognizers and then on a view. touchDown picks the window, view and
 * recognizers once and stores them under a new id; moves, the lift and a cancel look up that id
 * and reuse the choice, wherever the finger has gone since. deliver decides after each event
 * whether the view still hears of the touch. The record has no lock, so calls must not overlap
 * between threads.
 */
#include "platform/ui/TouchDelivery.h"

#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIWindow.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace nv::ui {
namespace {

// Taps that follow each other this closely count up the touches' tap count.
constexpr double kMultiTapInterval = 0.35;
// Measured in a straight line from where the last tap was lifted; the time limit also runs from
// that lift, not from the earlier touch down.
constexpr CGFloat kMultiTapDistance = 45;

// What touchDown chose for one finger. The shared pointers keep the window, view and recognizers
// alive even if they leave the tree while the finger is down.
struct ActiveTouch {
    std::shared_ptr<UITouch> touch;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UIView> view;
    std::vector<std::shared_ptr<UIGestureRecognizer>> recognizers;
    // Turns false once a recognizer takes the touch and does not turn back, so the view gets no
    // later event of it.
    bool deliverToView = true;
    // In screen coordinates, so touchUp can compare it with its own point; the UITouch holds
    // window coordinates.
    CGPoint downPoint;
    double downTime = 0;
};

struct TouchScreen {
    std::map<TouchId, ActiveTouch> active;
    // Counts up without reuse, so the id of a finished touch finds nothing in `active`.
    TouchId nextId = 1;
    // Recognizers still possible after their touches ended (a double tap's first tap).
    std::vector<std::weak_ptr<UIGestureRecognizer>> waiting;
    // When the last tap was lifted; negative if the last lifted touch was no tap.
    double lastTapTime = -1;
    CGPoint lastTapPoint;
    long lastTapCount = 0;
};

TouchScreen& screen()
{
    static TouchScreen instance;
    return instance;
}

double secondsNow()
{
    return std::chrono::duration<double>(nv::now().time_since_epoch()).count();
}

enum class Phase { Began, Moved, Ended, Cancelled };

// Hands the touches to a recognizer or a view, which answer the same four calls.
template <typename Receiver>
void feed(Receiver& receiver, Phase phase, const UITouchSet& touches, UIEvent* event)
{
    switch (phase) {
    case Phase::Began:
        receiver.touchesBegan(touches, event);
        break;
    case Phase::Moved:
        receiver.touchesMoved(touches, event);
        break;
    case Phase::Ended:
        receiver.touchesEnded(touches, event);
        break;
    case Phase::Cancelled:
        receiver.touchesCancelled(touches, event);
        break;
    }
}

// Whether the views between the touched one and the recognizer's let it begin.
bool mayBegin(UIGestureRecognizer& recognizer, const std::shared_ptr<UIView>& touched)
{
    // The delegate is asked first, then each view from the touched one up to and including the
    // recognizer's own; one refusal is enough, and views above the owner have no say.
    if (!recognizer.delegateAllowsBegin())
        return false;
    auto owner = recognizer.view();
    for (auto v = touched; v; v = v->superview()) {
        if (!v->gestureRecognizerShouldBegin(recognizer))
            return false;
        if (v == owner)
            break;
    }
    return true;
}

// Sends one event to the recognizers in their stored order, then to the view unless a recognizer
// has taken the touch.
void deliver(ActiveTouch& t, Phase phase)
{
    UITouchSet touches{t.touch};
    auto event = objc::make<UIEvent>();
    event->setAllTouches(touches);
    event->setTimestamp(t.touch->timestamp());
    for (const auto& recognizer : t.recognizers) {
        if (recognizer->isFinished())
            continue;
        // The touch calls return nothing, so comparing the state on both sides of the call is how
        // a recognition is noticed.
        auto before = recognizer->state();
        feed(*recognizer, phase, touches, event.get());
        auto after = recognizer->state();
        // A continuous gesture reports every movement; others report changes of state.
        bool moved = phase == Phase::Moved && after == UIGestureRecognizerState::Changed;
        // A drag that stays Changed has equal states before and after, yet must report each move;
        // `moved` lets it through. A failure sends no action.
        if ((after == before && !moved) || after == UIGestureRecognizerState::Failed)
            continue;
        if (before == UIGestureRecognizerState::Possible) {
            // Recognized (or begun): only if the views allow it; then it is the one.
            if (!mayBegin(*recognizer, t.view)) {
                recognizer->forceState(UIGestureRecognizerState::Failed);
                continue;
            }
            // Only rivals that are still Possible fail; one that has already recognized goes on.
            // When two could recognize on the same event, the earlier in the list therefore wins.
            for (const auto& other : t.recognizers)
                if (other != recognizer && other->state() == UIGestureRecognizerState::Possible
                    && !recognizer->recognizesSimultaneouslyWith(*other))
                    other->forceState(UIGestureRecognizerState::Failed);
            if (recognizer->cancelsTouchesInView() && t.deliverToView) {
                t.deliverToView = false;
                // Recognizers run before the view, so on Began the view has not heard of the touch
                // and has nothing to cancel. If recognition comes with the lift, the view gets
                // this cancel in place of touchesEnded.
                if (phase != Phase::Began)
                    t.view->touchesCancelled(touches, event.get());
            }
        }
        recognizer->sendActions();
    }
    if (t.deliverToView)
        feed(*t.view, phase, touches, event.get());
}

// After the last event of a touch: finished recognizers start over; possible ones
// wait for more touches (another tap).
void settle(const ActiveTouch& t)
{
    // Unfinished recognizers are remembered weakly, so waiting does not keep them alive; the next
    // touchDown either feeds them again or resets them.
    for (const auto& recognizer : t.recognizers) {
        if (recognizer->isFinished())
            recognizer->reset();
        else
            screen().waiting.push_back(recognizer);
    }
}

// The recognizers of the view and its ancestors that take the touch.
std::vector<std::shared_ptr<UIGestureRecognizer>> recognizersFor(const std::shared_ptr<UIView>& view, UITouch* touch)
{
    // Walking upwards puts the deepest view's recognizers first, which gives them the first chance
    // in deliver.
    std::vector<std::shared_ptr<UIGestureRecognizer>> found;
    for (auto v = view; v; v = v->superview())
        for (const auto& recognizer : v->gestureRecognizers())
            if (recognizer->isEnabled() && recognizer->shouldReceiveTouch(touch))
                found.push_back(recognizer);
    return found;
}

} // namespace

Result<TouchId> touchDown(CGPoint screenPoint)
{
    return touchDown(screenPoint, [](const UIWindow&) { return true; });
}

Result<TouchId> touchDown(CGPoint screenPoint, const std::function<bool(const UIWindow&)>& takesPart)
{
    TouchScreen& s = screen();
    auto windows = UIWindow::visibleWindows();
    // The topmost window is last in the list, hence the reverse walk. A window whose hit test
    // finds nothing lets the touch fall through to the one below.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        const auto& window = *it;
        if (!takesPart(*window))
            continue;
        CGRect frame = window->frame();
        // For a window at (0, 20), the screen point (100, 50) becomes (100, 30).
        CGPoint local = CGPointMake(screenPoint.x - frame.origin.x, screenPoint.y - frame.origin.y);
        auto hit = window->hitTest(local, nullptr);
        if (!hit)
            continue;
        ActiveTouch t;
        t.window = window;
        t.view = hit;
        double now = secondsNow();
        // After a single tap lifted at 10.0 s, a touch at 10.3 s and 30 away gets tap count 2; at
        // 10.4 s it would start again at 1.
        bool repeat = s.lastTapTime >= 0 && now - s.lastTapTime <= kMultiTapInterval
            && std::hypot(screenPoint.x - s.lastTapPoint.x, screenPoint.y - s.lastTapPoint.y) <= kMultiTapDistance;
        t.touch = objc::make<UITouch>();
        t.touch->begin(window, hit, local, now, repeat ? s.lastTapCount + 1 : 1);
        t.recognizers = recognizersFor(hit, t.touch.get());
        // Recognizers waiting for more taps that this touch does not reach give up.
        for (const auto& weak : s.waiting) {
            // A recognizer that no longer exists locks to null and is skipped. One that the new
            // touch does reach keeps its progress, so a second tap can complete it.
            auto recognizer = weak.lock();
            if (recognizer && std::find(t.recognizers.begin(), t.recognizers.end(), recognizer) == t.recognizers.end())
                recognizer->reset();
        }
        // Those still wanted are in this touch's own list now; settle puts them back if they stay
        // undecided.
        s.waiting.clear();
        t.downPoint = screenPoint;
        t.downTime = now;
        TouchId id = s.nextId++;
        auto [entry, inserted] = s.active.emplace(id, std::move(t));
        // Works on the stored entry, not a copy, because a change to deliverToView must last until
        // the next event.
        deliver(entry->second, Phase::Began);
        return id;
    }
    return Error{"touch: no visible window has a view that takes a touch at (" + std::to_string(screenPoint.x) + ", "
                 + std::to_string(screenPoint.y) + ")"};
}

void touchMove(TouchId id, CGPoint screenPoint)
{
    auto it = screen().active.find(id);
    if (it == screen().active.end())
        return;
    ActiveTouch& t = it->second;
    CGRect frame = t.window->frame();
    // The window's frame is read afresh for each event, as the window may have moved since the
    // touch began.
    t.touch->moveTo({screenPoint.x - frame.origin.x, screenPoint.y - frame.origin.y}, secondsNow(), UITouchPhase::Moved);
    deliver(t, Phase::Moved);
}

void touchUp(TouchId id, CGPoint screenPoint)
{
    TouchScreen& s = screen();
    auto it = s.active.find(id);
    if (it == s.active.end())
        return;
    // Taken out of `active` before delivery, so code called from the handlers finds this touch
    // already gone; the local copy keeps its objects alive until settle is done.
    ActiveTouch t = std::move(it->second);
    s.active.erase(it);
    CGRect frame = t.window->frame();
    double now = secondsNow();
    t.touch->moveTo({screenPoint.x - frame.origin.x, screenPoint.y - frame.origin.y}, now, UITouchPhase::Ended);
    deliver(t, Phase::Ended);
    settle(t);
    // Only a short touch that stayed in place is a tap that a next one may repeat.
    bool tapped = now - t.downTime <= UITapGestureRecognizer::kMaximumTapDuration
        && std::hypot(screenPoint.x - t.downPoint.x, screenPoint.y - t.downPoint.y)
            <= UITapGestureRecognizer::kAllowableMovement;
    // With -1 the next touch cannot count as a repeat, since touchDown asks for a time of at least
    // 0.
    s.lastTapTime = tapped ? now : -1;
    s.lastTapPoint = screenPoint;
    s.lastTapCount = t.touch->tapCount();
}

bool touchReachesNoView(TouchId id)
{
    auto it = screen().active.find(id);
    if (it == screen().active.end())
        return false;
    const ActiveTouch& t = it->second;
    return t.view == t.window && t.recognizers.empty();
}

void touchCancel(TouchId id)
{
    TouchScreen& s = screen();
    auto it = s.active.find(id);
    if (it == s.active.end())
        return;
    ActiveTouch t = std::move(it->second);
    s.active.erase(it);
    // A cancel brings no point of its own, so the touch stays at its last place. The record of the
    // last tap is left untouched.
    t.touch->moveTo(t.touch->windowLocation(), secondsNow(), UITouchPhase::Cancelled);
    deliver(t, Phase::Cancelled);
    settle(t);
}

} // namespace nv::ui
