/*
 * Keeps one process-wide audio category that callers read and replace. A single mutex guards the
 * category and the count of attempts, so a reader sees a whole string even while another thread
 * sets it.
 */
#include "platform/media/AVAudioSession.h"

#include <algorithm>
#include <array>

const char* const AVAudioSessionCategoryAmbient = "AVAudioSessionCategoryAmbient";
const char* const AVAudioSessionCategorySoloAmbient = "AVAudioSessionCategorySoloAmbient";
const char* const AVAudioSessionCategoryPlayback = "AVAudioSessionCategoryPlayback";
const char* const AVAudioSessionCategoryRecord = "AVAudioSessionCategoryRecord";
const char* const AVAudioSessionCategoryPlayAndRecord = "AVAudioSessionCategoryPlayAndRecord";
const char* const AVAudioSessionCategoryMultiRoute = "AVAudioSessionCategoryMultiRoute";

std::shared_ptr<AVAudioSession> AVAudioSession::sharedInstance()
{
    // Built on the first call; later calls share the same session, and with it the category and
    // the count.
    static const std::shared_ptr<AVAudioSession> session = objc::make<AVAudioSession>();
    return session;
}

AVAudioSessionCategory AVAudioSession::category() const
{
    std::lock_guard lock(m_lock);
    return m_category;
}

bool AVAudioSession::setCategory(const AVAudioSessionCategory& category, nv::Error* error)
{
    static const std::array<const char*, 6> known = {AVAudioSessionCategoryAmbient, AVAudioSessionCategorySoloAmbient,
        AVAudioSessionCategoryPlayback, AVAudioSessionCategoryRecord, AVAudioSessionCategoryPlayAndRecord,
        AVAudioSessionCategoryMultiRoute};
    std::lock_guard lock(m_lock);
    // Counted before the name is checked, so a rejected name counts too.
    ++m_setCount;
    // Compares text, not pointers, because category is a std::string: a caller's own copy of a
    // name matches, an empty string does not.
    if (std::find(known.begin(), known.end(), category) == known.end()) {
        if (error)
            *error = nv::Error{"not an audio session category: \"" + category + "\""};
        return false;
    }
    m_category = category;
    return true;
}

int AVAudioSession::setCategoryCount() const
{
    std::lock_guard lock(m_lock);
    return m_setCount;
}
