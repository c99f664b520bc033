#pragma once
// The screen of one call: a new controller for every call. Its view is full-screen;
// it builds its picture and blur views through their getters (once, while loading)
// and puts the caller's number, the call's state and the call buttons above them.

#include "hosts/common/TUProxyCall.h"
#include "hosts/incall/CallScreenSelectors.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIViewController.h"

#include <memory>
#include <vector>

class PHAudioCallViewController : public UIViewController {
    NV_OBJC_CLASS(PHAudioCallViewController, UIViewController)
public:
    static void registerMethods(objc::Class* cls);

    // Shows the call's other side, asking the call for its handle.
    void showCall(const std::shared_ptr<TUProxyCall>& call);
    unsigned short currentState() const { return m_state; }

private:
    void buildCallInterface();
    void showState();

    unsigned short m_state = 0;
    std::shared_ptr<UIImageView> m_backgroundImage;
    std::shared_ptr<UILabel> m_name;
    std::shared_ptr<UILabel> m_status;
    std::shared_ptr<UIView> m_answerButtons;
    std::shared_ptr<UIView> m_callButtons;
};
