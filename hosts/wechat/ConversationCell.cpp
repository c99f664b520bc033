/*
 * Builds and lays out one chat row. The constructor makes and styles the four subviews,
 * initWithFrame puts them in the content view, and showConversation fills them from a record and
 * asks for layout. The layoutSubviews handler then calls layoutRow, which computes the frames from
 * the content view's current size, so a reused cell changes its content but keeps its views.
 */
#include "hosts/wechat/ConversationCell.h"

#include "hosts/common/GeneratedIcon.h"

namespace {

constexpr CGFloat kMargin = 16;
// 16 + 48 + 12 = 76, the left edge shared by the name, the message and the separator.
constexpr CGFloat kTextLeft = kMargin + ConversationCell::kAvatarSide + 12;
constexpr CGFloat kTimeWidth = 64;
constexpr UIColor kSecondaryText = nv::hosts::rgb(160, 160, 160);

} // namespace

void ConversationCell::registerMethods(objc::Class* cls)
{
    cls->addMethod(sel::initWithFrame, [](objc::Object* self, SEL, CGRect frame) {
        id result = objc::sendSuper(ConversationCell::objcClass(), self, sel::initWithFrame, frame);
        auto* cell = static_cast<ConversationCell*>(self);
        // The subviews already exist here because the C++ constructor made them; the casts bring
        // the image view and the labels to one pointer type for the list.
        for (const std::shared_ptr<UIView>& view :
             {std::static_pointer_cast<UIView>(cell->m_avatar), std::static_pointer_cast<UIView>(cell->m_name),
              std::static_pointer_cast<UIView>(cell->m_message), std::static_pointer_cast<UIView>(cell->m_time)})
            cell->contentView()->addSubview(view);
        return result;
    });
    cls->addMethod(sel::layoutSubviews, [](objc::Object* self, SEL) {
        // The base class lays out first, since layoutRow reads the content view's bounds.
        objc::sendSuper(ConversationCell::objcClass(), self, sel::layoutSubviews);
        static_cast<ConversationCell*>(self)->layoutRow();
    });
}

ConversationCell::ConversationCell()
    : m_avatar(UIView::create<UIImageView>())
    , m_name(UIView::create<UILabel>())
    , m_message(UIView::create<UILabel>())
    , m_time(UIView::create<UILabel>())
{
    setBackgroundColor(UIColor::whiteColor());
    m_avatar->setBackgroundColor(UIColor::whiteColor());
    m_avatar->layer()->setCornerRadius(6);
    m_avatar->setClipsToBounds(true);
    m_name->setFont(UIFont::systemFontOfSize(17));
    m_message->setFont(UIFont::systemFontOfSize(14));
    m_message->setTextColor(kSecondaryText);
    m_time->setFont(UIFont::systemFontOfSize(12));
    m_time->setTextColor(kSecondaryText);
    m_time->setTextAlignment(NSTextAlignment::Right);
    for (const auto& label : {m_name, m_message, m_time})
        label->setBackgroundColor(UIColor::whiteColor());
    // Starts the separator under the text instead of under the avatar.
    setSeparatorInsetLeft(kTextLeft);
}

void ConversationCell::showConversation(const Conversation& conversation)
{
    m_avatar->setImage(nv::hosts::generatedIcon(conversation.avatarLetter, conversation.avatarColour, kAvatarSide,
                                                nv::hosts::IconShape::RoundedSquare));
    m_name->setText(conversation.name);
    m_message->setText(conversation.lastMessage);
    m_time->setText(conversation.time);
    setNeedsLayout();
}

void ConversationCell::layoutRow()
{
    const CGRect content = contentView()->bounds();
    const CGFloat width = content.size.width;
    m_avatar->setFrame(CGRectMake(kMargin, (content.size.height - kAvatarSide) / 2, kAvatarSide, kAvatarSide));
    // At a content width of 390 this is 390 - 76 - 16 = 298. The clamp keeps a very narrow row
    // from giving a negative width.
    const CGFloat textWidth = std::max(0.0, width - kTextLeft - kMargin);
    // The name gives up the time's 64 points and a gap of 8: with a text width of 298 it is 226
    // wide and ends at 302, while the time starts at 390 - 16 - 64 = 310.
    m_name->setFrame(CGRectMake(kTextLeft, 12, std::max(0.0, textWidth - kTimeWidth - 8), 24));
    m_time->setFrame(CGRectMake(width - kMargin - kTimeWidth, 14, kTimeWidth, 18));
    m_message->setFrame(CGRectMake(kTextLeft, 40, textWidth, 20));
}
