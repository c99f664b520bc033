// One extension's copy of the notification center, as a loadable module: the test
// loads two of them into one process, as the shell loads both of its deliverables.

#include "model/MMNotificationCenter.h"

#define EXPORTED extern "C" __attribute__((visibility("default")))

EXPORTED const void* centerAddress()
{
    return &MMNotificationCenter::defaultCenter();
}

EXPORTED void centerAddObserver(const id& observer, const char* selector, const char* name)
{
    MMNotificationCenter::defaultCenter().addObserver(observer, sel_registerName(selector), name);
}

EXPORTED void centerPost(const char* name)
{
    MMNotificationCenter::defaultCenter().postNotification(name);
}
