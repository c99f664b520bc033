// Each CASE must fail to compile; CASE 0 must compile (it proves the command works).
#include "platform/objc/TypedSelector.h"

#include <memory>

struct Unencodable {
    int value;
};

#if CASE == 0
inline constinit objc::TypedSelector<void(std::shared_ptr<int>)> ok{"handleDoubleTap:", "v@:@"};
#elif CASE == 1
// One argument, no colon.
inline constinit objc::TypedSelector<void(bool)> colons{"setHidden"};
#elif CASE == 2
// The written type text differs from the signature's.
inline constinit objc::TypedSelector<void(bool)> types{"setHidden:", "v@:@"};
#elif CASE == 3
// A struct without an encoding of its own.
inline constinit objc::TypedSelector<void(Unencodable)> unencodable{"take:"};
#endif

int main() {}
