/*
 * Shows a fixed list of notes as a column of wrapped labels above a button that dismisses the
 * page. Loading creates the scroll view and button, copies the notes in, then lays the labels out.
 * Heights are measured from the text before each label is made, and a running vertical position
 * carries from one entry to the next and finally sets the scrollable height.
 */
#include "panel/PanelColors.h"
#include "panel/MMHistoryUpdateVC.h"

#include "platform/graphics/TextLayout.h"
#include "platform/graphics/UIFont.h"
#include "platform/ui/UILabel.h"

namespace {

// The cast is unchecked; it holds because the handlers using it are registered on this class.
MMHistoryUpdateVC* asNotes(objc::Object* self)
{
    return static_cast<MMHistoryUpdateVC*>(self);
}

} // namespace

const std::vector<MMHistoryUpdateVC::Entry>& MMHistoryUpdateVC::releaseNotes()
{
    // Built on the first call and kept for the life of the process, so the returned reference
    // stays valid.
    static const std::vector<Entry> notes{
        {"当前版本1.4.3", "1、修复部分手机锁屏可能不显示的问题 \n2、适配iOS15"},
        {"Nivora功能介绍",
         "1、可设置视频、图片、文字、或者混合设置为桌面背景。\n"
         "2、可设置视频、图片、文字、或者混合设置为锁屏背景。\n"
         "3、可设置视频、图片、文字、或者混合设置为通知中心背景。\n"
         "4、可设置视频、图片、文字、或者混合设置为控制中心背景。\n"
         "5、可设置视频为通话界面背景。\n"
         "6、可设置视频、图片、文字、或者混合设置为‘设置’APP界面背景。\n"
         "7、可设置视频、图片、文字、或者混合设置为‘微信’APP界面背景。\n"
         "8、以上元素所有属性，都可以在‘高级功能’中进行详细设置，包括但不限于 背景颜色、文字颜色、透明度、圆角等。\n"
         "9、可一键设置抖音视频为桌面背景，具体操作见插件内相关说明。\n"
         "所有功能基于原生开发，若发生异常，请卸载相关插件！！！"},
    };
    return notes;
}

void MMHistoryUpdateVC::registerMethods(objc::Class* cls)
{
    cls->addMethod(sel::viewDidLoad, [](objc::Object* self, SEL) {
        objc::sendSuper(MMHistoryUpdateVC::objcClass(), self, sel::viewDidLoad);
        auto* notes = asNotes(self);
        notes->view()->setBackgroundColor(UIColor::whiteColor());
        // Has to come before reloadSubviews, which uses the scroll view made here.
        notes->initSubviews();
        notes->m_dataArray = releaseNotes();
        notes->reloadSubviews();
    });
    cls->addMethod(sel::bottomAction,
                   [](objc::Object* self, SEL) { asNotes(self)->dismissViewControllerAnimated(true); });
}

CGFloat MMHistoryUpdateVC::fitHeight(const std::string& text, const UIFont& font)
{
    if (text.empty())
        return 0;
    // The 40 is the 20-point margin on both sides and must match the label width in
    // reloadSubviews, or the measured height would belong to a different wrapping. A view 390 wide
    // measures at 350.
    return nv::typeset::wrappedHeight(text, font, view()->bounds().size.width - 40);
}

void MMHistoryUpdateVC::initSubviews()
{
    const CGSize size = view()->bounds().size;
    // The 140 points kept below the scroll view hold the button: in a view 844 high the scroll
    // view ends at 704 and the button spans 714 to 764, with 80 left beneath.
    m_scroll = UIView::create<UIScrollView>(CGRectMake(0, 0, size.width, size.height - 140));
    view()->addSubview(m_scroll);
    m_bottomBtn = UIButton::buttonWithType(UIButtonType::Custom);
    m_bottomBtn->setFrame(CGRectMake(20, CGRectGetMaxY(m_scroll->frame()) + 10, size.width - 40, 50));
    m_bottomBtn->setBackgroundColor(UIColor::systemBlueColor());
    m_bottomBtn->layer()->setCornerRadius(10);
    m_bottomBtn->setTitle("我知道了", UIControlStateNormal);
    m_bottomBtn->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    m_bottomBtn->titleLabel()->setFont(UIFont::boldSystemFontOfSize(20));
    m_bottomBtn->addTarget(shared_from_this(), sel::bottomAction.sel(), UIControlEventTouchUpInside);
    view()->addSubview(m_bottomBtn);
}

void MMHistoryUpdateVC::reloadSubviews()
{
    // Clearing first lets this run again without stacking a second set of labels. The copy is
    // needed because each removal changes the scroll view's own list.
    for (const auto& subview : std::vector(m_scroll->subviews()))
        subview->removeFromSuperview();
    const CGFloat width = view()->bounds().size.width;
    // With no entries the content is just 80 high and no label is made.
    if (m_dataArray.empty()) {
        m_scroll->setContentSize(CGSizeMake(width, 80));
        return;
    }
    CGFloat y = 40;
    const UIFont titleFont = UIFont::boldSystemFontOfSize(20);
    const UIFont messageFont = UIFont::systemFontOfSize(14);
    // With a title 24 high and a message 34 high, the first entry has its title at 40 to 64 and
    // its message at 74 to 108, so the next entry starts at 138.
    for (const Entry& entry : m_dataArray) {
        auto title = UIView::create<UILabel>(CGRectMake(20, y, width - 40, fitHeight(entry.title, titleFont)));
        title->setFont(titleFont);
        title->setTextColor(nivora::panel::rgb(51, 51, 51));
        // Zero means no line limit; with the default of one line the text would be cut although
        // the frame has room for all of it.
        title->setNumberOfLines(0);
        title->setText(entry.title);
        m_scroll->addSubview(title);
        auto message = UIView::create<UILabel>(CGRectMake(20, CGRectGetMaxY(title->frame()) + 10, width - 40,
                                                          fitHeight(entry.message, messageFont)));
        message->setFont(messageFont);
        message->setTextColor(nivora::panel::rgb(153, 153, 153));
        message->setNumberOfLines(0);
        message->setText(entry.message);
        m_scroll->addSubview(message);
        y = CGRectGetMaxY(message->frame()) + 30;
    }
    // The position already includes the 30-point gap after the last message, so 70 points stay
    // free below it.
    m_scroll->setContentSize(CGSizeMake(width, y + 40));
}
