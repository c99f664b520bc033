#pragma once
// The process's audio session. Its category says how the process's sound mixes with
// other audio; here it is state that callers set and read (no sound is played).

#include "platform/foundation/Result.h"
#include "platform/objc/NSObject.h"

#include <memory>
#include <mutex>
#include <string>

using AVAudioSessionCategory = std::string;

extern const char* const AVAudioSessionCategoryAmbient;
extern const char* const AVAudioSessionCategorySoloAmbient;
extern const char* const AVAudioSessionCategoryPlayback;
extern const char* const AVAudioSessionCategoryRecord;
extern const char* const AVAudioSessionCategoryPlayAndRecord;
extern const char* const AVAudioSessionCategoryMultiRoute;

class AVAudioSession : public NSObject {
    NV_OBJC_CLASS(AVAudioSession, NSObject)
public:
    static std::shared_ptr<AVAudioSession> sharedInstance();

    AVAudioSession() = default; // through sharedInstance

    // Solo ambient until set.
    AVAudioSessionCategory category() const;
    // false, with *error set when given, for a name that is not a category; the
    // category then stays as it was.
    bool setCategory(const AVAudioSessionCategory& category, nv::Error* error = nullptr);
    // How many times a category was set, successfully or not.
    int setCategoryCount() const;

private:
    mutable std::mutex m_lock;
    AVAudioSessionCategory m_category = AVAudioSessionCategorySoloAmbient;
    int m_setCount = 0;
};
