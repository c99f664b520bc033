/*
 * Moves queued text messages across a view on a dispatch timer. addBarrage stores the model under
 * a lock, and burnItem turns it into an item view on the main queue and appends that to
 * m_totalItemsArray. Each timer event goes through refreshUI to tick, which shifts the visible
 * items and calls getNewItem to admit the next one. m_handleIndex splits the item list: those
 * before it have entered, those from it on are waiting. getNewItem suspends the timer when nothing
 * waits, and burnItem resumes it. setTrackCount must run before anything can show, since it
 * creates the tracks.
 */
#include "shell/MMBarrage.h"

#include "shell/MMBarrageItem.h"
#include "shell/MMBarrageModel.h"

#include "platform/foundation/UUID.h"
#include "platform/graphics/TextLayout.h"
#include "platform/graphics/UIFont.h"
#include "platform/notify/NSNotificationCenter.h"
#include "platform/system/SystemLog.h"

namespace {

constexpr double kFirstTickSeconds = 1.0;
constexpr std::uint64_t kTickNanoseconds = 10 * NSEC_PER_MSEC;
constexpr CGFloat kStepPoints = 1;
constexpr CGFloat kRoomNeeded = 50;
// Has to equal the font size MMBarrageItem gives its label, because fitWidth measures with this
// one to set the item's width.
constexpr CGFloat kFontSize = 14;

// The notification's object: the status as text, which is also its description.
class MMBarrageStatus : public NSObject {
    NV_OBJC_CLASS(MMBarrageStatus, NSObject)
public:
    static void registerMethods(objc::Class* cls)
    {
        cls->addMethod(sel::description, [](objc::Object* self, SEL) { return static_cast<MMBarrageStatus*>(self)->text; });
    }
    std::string text;
};

// shared_from_this needs a shared_ptr that already owns the overlay. initTimer calls this from
// within initWithFrame, so the owner must exist before the initializer runs.
std::shared_ptr<MMBarrage> strong(MMBarrage* barrage)
{
    return std::static_pointer_cast<MMBarrage>(barrage->shared_from_this());
}

} // namespace

void MMBarrage::registerMethods(objc::Class* cls)
{
    cls->addMethod(sel::initWithFrame, [](objc::Object* self, SEL, CGRect frame) {
        id result = objc::sendSuper(MMBarrage::objcClass(), self, sel::initWithFrame, frame);
        auto* barrage = static_cast<MMBarrage*>(self);
        barrage->initData();
        barrage->initTimer();
        barrage->initSubviews();
        return result;
    });
    cls->addMethod(sel::setAlpha, [](objc::Object* self, SEL, CGFloat alpha) {
        auto status = objc::make<MMBarrageStatus>();
        // Any opacity other than zero counts as visible, so 0.3 gives "1". The notification goes
        // out before the superclass applies the value, so an observer that reads the overlay's
        // alpha at that moment still gets the old one.
        status->text.assign(1, alpha != 0 ? '1' : '0');
        NSNotificationCenter::defaultCenter()->postNotificationName(std::string(kLiveBarrageButtonStatusChange), status);
        objc::sendSuper(MMBarrage::objcClass(), self, sel::setAlpha, alpha);
    });
}

// The tick goes with the overlay.
MMBarrage::~MMBarrage()
{
    if (m_timer)
        dispatch_source_cancel(m_timer);
}

void MMBarrage::initData()
{
    m_showItemsArray.clear();
    m_totalItemsArray.clear();
    // The lock covers the model list alone, the one list addBarrage touches on the caller's
    // thread. The item lists are used on the main queue.
    std::lock_guard lock(m_barragesMutex);
    m_totalBarragesArray.clear();
}

void MMBarrage::initTimer()
{
    m_timer = dispatch_source_create(DISPATCH_SOURCE_TYPE_TIMER, 0, 0, dispatch_get_main_queue());
    dispatch_source_set_timer(m_timer,
                              dispatch_time(DISPATCH_TIME_NOW, static_cast<std::int64_t>(kFirstTickSeconds * NSEC_PER_SEC)),
                              kTickNanoseconds, 0);
    // The overlay owns the timer and the timer owns its handler, so a strong capture would form a
    // cycle and the destructor would never run.
    std::weak_ptr<MMBarrage> weak = strong(this);
    dispatch_source_set_event_handler(m_timer, [weak] {
        if (auto barrage = weak.lock())
            barrage->refreshUI();
    });
    // Dispatch sources are created suspended; without this first resume no tick would ever come.
    start();
}

// libdispatch counts suspensions: each resume has to match a suspend, or the suspended state a new
// source starts in, and one resume too many crashes. That is why burnItem checks m_isSuspend
// before calling this.
void MMBarrage::start()
{
    m_isSuspend = false;
    dispatch_resume(m_timer);
}

void MMBarrage::pause()
{
    m_isSuspend = true;
    dispatch_suspend(m_timer);
}

void MMBarrage::setTrackCount(std::int64_t count)
{
    m_trackCount = count < 1 ? 1 : count;
    // Taken from the current frame, so the height must be set by now: 100 points over 4 tracks
    // gives lines of 25.
    m_lineH = frame().size.height / static_cast<float>(m_trackCount);
    for (std::int64_t i = 0; i < m_trackCount; ++i)
        m_showItemsArray.emplace_back();
    setNeedsLayout();
    layoutIfNeeded();
}

void MMBarrage::addBarrage(const std::shared_ptr<MMBarrageModel>& barrage)
{
    barrage->ID = nv::uuid::randomString();
    {
        std::lock_guard lock(m_barragesMutex);
        m_totalBarragesArray.push_back(barrage);
    }
    // Called once the lock is released; the view work is posted to the main queue and needs only
    // the model.
    burnItem(barrage);
}

void MMBarrage::burnItem(const std::shared_ptr<MMBarrageModel>& barrage)
{
    std::weak_ptr<MMBarrage> weak = strong(this);
    dispatch_async(dispatch_get_main_queue(), [weak, barrage] {
        auto self = weak.lock();
        if (!self)
            return;
        // The item starts just past the right edge, at x equal to the view's width. Its y of 0 is
        // provisional until getNewItem picks a track.
        auto item = UIView::create<MMBarrageItem>(
            CGRectMake(self->frame().size.width, 0, self->fitWidth(barrage->message), self->m_lineH));
        item->setBarrageModel(barrage);
        self->m_totalItemsArray.push_back(item);
        if (self->m_isSuspend)
            self->start();
    });
}

CGFloat MMBarrage::fitWidth(std::string_view text) const
{
    return nv::typeset::lineWidth(text, UIFont::systemFontOfSize(kFontSize));
}

void MMBarrage::refreshUI()
{
    std::weak_ptr<MMBarrage> weak = strong(this);
    dispatch_async(dispatch_get_main_queue(), [weak] {
        if (auto self = weak.lock())
            self->tick();
    });
}

CGFloat MMBarrage::roomOf(const std::vector<std::shared_ptr<MMBarrageItem>>& track) const
{
    const CGFloat width = frame().size.width;
    return track.empty() ? width : width - CGRectGetMaxX(track.back()->frame());
}

void MMBarrage::tick()
{
    bool anyVisible = false;
    for (const auto& track : m_showItemsArray)
        anyVisible = anyVisible || !track.empty();
    // With nothing on screen, getNewItem either admits a waiting item or pauses the timer.
    if (!anyVisible) {
        getNewItem();
        return;
    }
    for (auto& track : m_showItemsArray) {
        for (auto it = track.begin(); it != track.end(); ++it) {
            const std::shared_ptr<MMBarrageItem> item = *it;
            CGRect moved = item->frame();
            moved.origin.x -= kStepPoints;
            item->setFrame(moved);
            if (CGRectGetMaxX(moved) < 0) {
                item->removeFromSuperview();
                // Erasing invalidates the iterator, so the loop must not go on with it.
                track.erase(it);
                break; // the rest of the track waits for the next tick
            }
        }
        // The index check keeps getNewItem out of its pausing branch while lines are still moving;
        // without it the last ones would freeze on screen.
        if (roomOf(track) > kRoomNeeded && m_handleIndex < static_cast<std::int64_t>(m_totalItemsArray.size())) {
            getNewItem();
            nv::syslog::write("显示有内容");
            return; // the remaining tracks move at the next tick
        }
    }
    nv::syslog::write("显示有内容");
}

void MMBarrage::getNewItem()
{
    if (m_handleIndex >= static_cast<std::int64_t>(m_totalItemsArray.size())) {
        pause();
        nv::syslog::write("弹幕显示完毕");
        return;
    }
    const std::shared_ptr<MMBarrageItem> item = m_totalItemsArray[static_cast<size_t>(m_handleIndex)];
    // If no track has room, the loop ends without advancing m_handleIndex, and the same item is
    // tried again at a later tick.
    for (size_t index = 0; index < m_showItemsArray.size(); ++index) {
        auto& track = m_showItemsArray[index];
        if (roomOf(track) <= kRoomNeeded)
            continue;
        CGRect placed = item->frame();
        placed.origin.y = m_lineH * static_cast<double>(index);
        item->setFrame(placed);
        // Remembered so that frameDidChange can work out the line's y again from the new line
        // height.
        item->barrageModel()->track = static_cast<std::int64_t>(index);
        addSubview(item);
        track.push_back(item);
        ++m_handleIndex;
        return;
    }
}

void MMBarrage::frameDidChange(const CGRect& oldRect, const CGRect& newRect)
{
    setFrame(newRect);
    m_lineH = newRect.size.height / static_cast<float>(m_trackCount);
    const float oldWidth = static_cast<float>(oldRect.size.width);
    for (const auto& track : m_showItemsArray) {
        for (const auto& item : track) {
            const CGRect old = item->frame();
            // The x position keeps its share of the width: 195 in a 390 point view becomes 422 in
            // one of 844. The item's width stays, since the text and font do not change.
            item->setFrame(CGRectMake(old.origin.x / oldWidth * newRect.size.width,
                                      m_lineH * static_cast<double>(item->barrageModel()->track), old.size.width, m_lineH));
        }
    }
}

std::vector<std::shared_ptr<MMBarrageModel>> MMBarrage::totalBarragesArray() const
{
    // The copy is made under the lock, so the caller can walk it while addBarrage appends from
    // another thread.
    std::lock_guard lock(m_barragesMutex);
    return m_totalBarragesArray;
}
