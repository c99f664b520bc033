/*
 * Pairs a plain record of display values with the cell that shows it. The cell creates its
 * subviews once and keeps them, so showing another record replaces their content.
 */
#pragma once
// A row of the chat list: the avatar, the conversation's name, its last message and
// when it came, on white.

#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/tables/UITableViewCell.h"

#include <memory>
#include <string>

struct Conversation {
    // The strings are shown as given; the time is ready-made text, such as "昨天", and is not parsed
    // or sorted by.
    std::string name;
    std::string lastMessage;
    std::string time;
    std::string avatarLetter;
    UIColor avatarColour;
};

class ConversationCell : public UITableViewCell {
    NV_OBJC_CLASS(ConversationCell, UITableViewCell)
public:
    static void registerMethods(objc::Class* cls);

    // The chat list takes its row height from this. layoutRow places the message from 40 to 60, so
    // a height under 60 would not hold it.
    static constexpr CGFloat kHeight = 72;
    static constexpr CGFloat kAvatarSide = 48;
    static constexpr const char* kReuseIdentifier = "ConversationCell";

    ConversationCell();
    void showConversation(const Conversation& conversation);

    const std::shared_ptr<UIImageView>& avatarView() const { return m_avatar; }
    const std::shared_ptr<UILabel>& nameLabel() const { return m_name; }

private:
    void layoutRow();
    std::shared_ptr<UIImageView> m_avatar;
    std::shared_ptr<UILabel> m_name;
    std::shared_ptr<UILabel> m_message;
    std::shared_ptr<UILabel> m_time;
};
