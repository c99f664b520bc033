#pragma once
// The Settings app's root list: groups of the phone's settings, each row with its
// icon, and a last group with one row per installed preference-bundle entry. A
// setting row opens its page; an entry's row loads its bundle and opens the bundle's
// principal class.

#include "platform/preferences/PSListController.h"

class PSUIPrefsListController : public PSListController {
    NV_OBJC_CLASS(PSUIPrefsListController, PSListController)
public:
    static void registerMethods(objc::Class* cls);
};
