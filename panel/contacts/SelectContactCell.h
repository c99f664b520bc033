#pragma once
// A row of the contact screen: the contact's name and two round buttons, "来" for the
// incoming and "去" for the outgoing call video, blue when that direction is set for
// every number of the contact, grey otherwise.

#include "panel/contacts/ContactModel.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/tables/UITableViewCell.h"

#include <functional>
#include <memory>

class SelectContactCell : public UITableViewCell {
    NV_OBJC_CLASS(SelectContactCell, UITableViewCell)
public:
    static void registerMethods(objc::Class* cls);
    static constexpr const char* kReuseIdentifier = "SelectContactCell_identifier";
    static constexpr CGFloat kButtonSide = 40;

    SelectContactCell();

    std::function<void()> inCommingBlock;
    std::function<void()> outGoingBlock;

    const std::shared_ptr<ContactModel>& model() const { return m_model; }
    void setModel(std::shared_ptr<ContactModel> model);

    const std::shared_ptr<UILabel>& nameLabel() const { return m_nameLabel; }
    const std::shared_ptr<UIButton>& inCommingCallBtn() const { return m_inCommingCallBtn; }
    const std::shared_ptr<UIButton>& outGoingCallBtn() const { return m_outGoingCallBtn; }

    // A direction's button colour: blue when set, grey when not.
    static UIColor buttonColor(bool isSet);

private:
    void layoutRow();

    std::shared_ptr<ContactModel> m_model;
    std::shared_ptr<UILabel> m_nameLabel;
    std::shared_ptr<UIButton> m_inCommingCallBtn;
    std::shared_ptr<UIButton> m_outGoingCallBtn;
};
