#pragma once
// A barrage overlay: short messages drift from right to left across a number of
// horizontal tracks, one line each. Messages are queued with addBarrage; a tick every
// 10 ms (the first 1 s after creation) moves every visible line one point left,
// drops lines that have left the view, and lets the next queued message in on the
// first track with more than 50 points free at its right end. Once every message has
// entered and every line has left, the overlay pauses; a new message resumes it.
//
// Everything but addBarrage runs on the main queue; addBarrage may be called from any
// thread.

#include "platform/dispatch/DispatchSource.h"
#include "platform/ui/UIView.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

class MMBarrageItem;
class MMBarrageModel;

// The in-process notification posted when the overlay's opacity is set; its object
// is "1" (visible) or "0".
inline constexpr std::string_view kLiveBarrageButtonStatusChange = "LIVE_BARRAGEBTN_STATUS_CHANGE";

class MMBarrage : public UIView {
    NV_OBJC_CLASS(MMBarrage, UIView)
public:
    static void registerMethods(objc::Class* cls);
    ~MMBarrage() override;

    // UIView::create<MMBarrage>(frame) runs initWithFrame:, which runs these three.
    void initData();
    void initTimer();
    void initSubviews() {}

    void start();
    void pause();
    void setTrackCount(std::int64_t count);
    void addBarrage(const std::shared_ptr<MMBarrageModel>& barrage);
    void burnItem(const std::shared_ptr<MMBarrageModel>& barrage);
    CGFloat fitWidth(std::string_view text) const;
    void refreshUI();
    void getNewItem();
    void frameDidChange(const CGRect& oldRect, const CGRect& newRect);

    double lineH() const { return m_lineH; }
    bool isSuspend() const { return m_isSuspend; }
    std::int64_t trackCount() const { return m_trackCount; }
    const std::vector<std::vector<std::shared_ptr<MMBarrageItem>>>& showItemsArray() const { return m_showItemsArray; }
    const std::vector<std::shared_ptr<MMBarrageItem>>& totalItemsArray() const { return m_totalItemsArray; }
    std::vector<std::shared_ptr<MMBarrageModel>> totalBarragesArray() const;
    std::int64_t handleIndex() const { return m_handleIndex; }

private:
    void tick();
    // The free width at the right end of a track: the view's width less the right
    // edge of its last line.
    CGFloat roomOf(const std::vector<std::shared_ptr<MMBarrageItem>>& track) const;

    double m_lineH = 0;
    bool m_isSuspend = false;
    std::int64_t m_trackCount = 0;
    dispatch_source_t m_timer;
    std::vector<std::vector<std::shared_ptr<MMBarrageItem>>> m_showItemsArray;
    std::vector<std::shared_ptr<MMBarrageItem>> m_totalItemsArray;
    mutable std::mutex m_barragesMutex; // addBarrage comes from any thread
    std::vector<std::shared_ptr<MMBarrageModel>> m_totalBarragesArray;
    std::int64_t m_handleIndex = 0;
};
