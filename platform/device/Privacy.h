#pragma once
// The user's answers to the privacy questions of the device (may an application read
// the photo library, the contacts). Kept in the device folder so the simulator can
// refuse access; a question never answered counts as allowed.

#include "platform/foundation/Result.h"

namespace nv::device {

enum class PrivacyService { Photos, Contacts };
enum class PrivacyAnswer { Allowed, Refused };

inline constexpr const char* kPrivacyPath = "/var/mobile/Library/TCC/answers";

PrivacyAnswer privacyAnswer(PrivacyService service);
Result<void> setPrivacyAnswer(PrivacyService service, PrivacyAnswer answer);

} // namespace nv::device
