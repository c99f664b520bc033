/*
 * Runs a property panel as a table: it is its own data source and delegate, and subclasses supply
 * the rows, the field values and the writers. A tap goes through rowSelected to performRow, which
 * opens a prompt, a colour chooser or a media picker. The answer returns through store, which
 * writes the value and then reloads the list. Prompts and choosers hold the panel weakly, so an
 * answer arriving after the panel is gone changes nothing.
 */
#include "panel/PanelColors.h"
#include "panel/properties/UIBoardPropertyView.h"

#include "model/UIToolManager.h"
#include "panel/OwningController.h"
#include "panel/properties/UIBoardSettingCell.h"
#include "panel/properties/UIColorSelectView.h"
#include "platform/foundation/Text.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/alerts/UIAlertController.h"

namespace {

using nivora::panel::PropertyAction;
using nivora::panel::PropertyRow;

UIBoardPropertyView* asPanel(objc::Object* self)
{
    return static_cast<UIBoardPropertyView*>(self);
}

// What a prompt's answer stores: anything but nothing and the text "null".
bool isAnswer(const std::string& text)
{
    return !text.empty() && text != "null";
}

} // namespace

void UIBoardPropertyView::registerMethods(objc::Class* cls)
{
    // The superclass sets up the view first, because initSubviews reads the bounds and adds the
    // table to it.
    cls->addMethod(sel::initWithFrame, [](objc::Object* self, SEL, CGRect frame) {
        id result = objc::sendSuper(UIBoardPropertyView::objcClass(), self, sel::initWithFrame, frame);
        asPanel(self)->initSubviews();
        return result;
    });
    // Keeps the table filling the panel whenever its size changes. It relies on m_table, which
    // initWithFrame creates.
    cls->addMethod(sel::layoutSubviews, [](objc::Object* self, SEL) {
        objc::sendSuper(UIBoardPropertyView::objcClass(), self, sel::layoutSubviews);
        asPanel(self)->m_table->setFrame(asPanel(self)->bounds());
    });
    cls->addMethod(sel::tableView_numberOfRowsInSection,
                   [](objc::Object* self, SEL, UITableView*, long) { return long(asPanel(self)->shownRows().size()); });
    cls->addMethod(sel::tableView_heightForRowAtIndexPath,
                   [](objc::Object*, SEL, UITableView*, IndexPathRef) { return kRowHeight; });
    cls->addMethod(sel::tableView_cellForRowAtIndexPath, [](objc::Object* self, SEL, UITableView* table, IndexPathRef path) {
        return asPanel(self)->cellFor(*table, static_cast<size_t>(path->row()));
    });
    cls->addMethod(sel::tableView_didSelectRowAtIndexPath, [](objc::Object* self, SEL, UITableView* table, IndexPathRef path) {
        // Deselecting at once keeps the row from staying highlighted after its prompt or chooser
        // closes.
        table->deselectRowAtIndexPath(path, true);
        const auto row = static_cast<size_t>(path->row());
        // The row is checked against the rows shown now, so subclasses receive only a valid index.
        if (row < asPanel(self)->shownRows().size())
            asPanel(self)->rowSelected(row);
    });
}

void UIBoardPropertyView::initSubviews()
{
    setBackgroundColor(UIColor::whiteColor());
    layer()->setCornerRadius(10);
    // Clips the table to the rounded corners, which its square edges would otherwise cover.
    layer()->setMasksToBounds(true);
    m_table = UITableView::create(bounds(), UITableViewStyle::Plain);
    auto self = shared_from_this();
    m_table->setDataSource(self);
    m_table->setTableDelegate(self);
    // An empty footer stops a plain table from drawing separator lines for blank rows below the
    // last one.
    m_table->setTableFooterView(UIView::create());
    m_table->setBackgroundColor(nivora::panel::rgb(242, 242, 242));
    addSubview(m_table);
}

// The row count, the cells and the taps all go through here, so a panel without a record is an
// empty list everywhere at once.
std::span<const PropertyRow> UIBoardPropertyView::shownRows() const
{
    return hasRecord() ? rows() : std::span<const PropertyRow>{};
}

// Reuses a cell when the table has one of the right type and creates one otherwise.
std::shared_ptr<UITableViewCell> UIBoardPropertyView::cellFor(UITableView& table, size_t index)
{
    auto cell = std::dynamic_pointer_cast<UIBoardSettingCell>(table.dequeueReusableCellWithIdentifier(reuseIdentifier()));
    if (!cell)
        cell = UITableViewCell::create<UIBoardSettingCell>(UITableViewCellStyle::Default, std::string(reuseIdentifier()));
    const auto shown = shownRows();
    if (index < shown.size()) {
        cell->setName(std::string(shown[index].label));
        // The value is set even when it is nullopt, so a reused cell does not go on showing the
        // value of its former row.
        cell->setValue(fieldValue(shown[index].field));
    }
    return cell;
}

void UIBoardPropertyView::reloadList()
{
    m_table->reloadData();
}

std::shared_ptr<UIViewController> UIBoardPropertyView::currentVC() const
{
    return nivora::panel::owningViewController(*this);
}

// The writer serves the prompt and the colour chooser only. The media pickers take no argument,
// and their overrides make their own writer for the field they fill.
void UIBoardPropertyView::performRow(const PropertyRow& row, const FieldWriter& writer)
{
    switch (row.action) {
    case PropertyAction::Prompt:
        return showValuePrompt(row, writer);
    case PropertyAction::Colour:
        showSelectColorView(row.field, writer);
        return;
    case PropertyAction::Photo:
        return enterSelectImageVC();
    case PropertyAction::Video:
        return enterSelectVideoVC();
    }
}

// The write comes before the reload so that the list reads the new value back. An empty writer
// leaves both the record and the list alone.
void UIBoardPropertyView::store(const FieldWriter& writer, std::string value)
{
    if (!writer)
        return;
    writer(std::move(value));
    reloadList();
}

// Asks for one line of text and stores it exactly as typed: entering 0.5 in the opacity row stores
// the text "0.5". Without a controller or a writer no prompt appears.
void UIBoardPropertyView::showValuePrompt(const PropertyRow& row, const FieldWriter& writer)
{
    auto controller = currentVC();
    if (!controller || !writer)
        return;
    auto prompt = UIAlertController::alertControllerWithTitle(std::nullopt, std::string(kPromptMessage),
                                                              UIAlertControllerStyle::Alert);
    // Picker rows have a null hint, and building a std::string from a null pointer is undefined,
    // hence the fallback to empty text.
    const std::string hint = row.hint ? row.hint : "";
    prompt->addTextFieldWithConfigurationHandler([hint](const std::shared_ptr<UITextField>& field) {
        field->setPlaceholder(hint);
    });
    prompt->addAction(UIAlertAction::actionWithTitle("取消", UIAlertActionStyle::Default));
    // The prompt owns its actions and an action owns its closure, so a strong reference here would
    // form a cycle and keep the prompt alive for good.
    std::weak_ptr<UIAlertController> weakPrompt = prompt;
    std::weak_ptr<objc::Object> weakSelf = shared_from_this();
    prompt->addAction(UIAlertAction::actionWithTitle(
        "确定", UIAlertActionStyle::Default, [weakPrompt, weakSelf, writer](std::shared_ptr<UIAlertAction>) {
            auto prompt = weakPrompt.lock();
            auto self = weakSelf.lock();
            if (!prompt || !self || prompt->textFields().empty())
                return;
            const std::string answer = prompt->textFields().front()->text();
            // An empty answer or "null" skips store, so the field keeps its value and nothing is
            // redrawn.
            if (isAnswer(answer))
                asPanel(self.get())->store(writer, answer);
        }));
    controller->presentViewController(prompt, true);
}

// Opens the chooser for a field by key, with a writer made for the current record.
std::shared_ptr<UIColorSelectView> UIBoardPropertyView::showSelectColorView(std::string_view field)
{
    return showSelectColorView(field, writerFor(field));
}

// Lays the chooser over the whole view of the owning controller, not just over the panel. Returns
// null when there is no controller or no writer, so callers must check the result.
std::shared_ptr<UIColorSelectView> UIBoardPropertyView::showSelectColorView(std::string_view field,
                                                                           const FieldWriter& writer)
{
    auto controller = currentVC();
    if (!controller || !writer)
        return nullptr;
    auto host = controller->view();
    auto chooser = UIView::create<UIColorSelectView>(host->bounds());
    chooser->setTitle(std::string(nivora::panel::colourChooserTitle(field)));
    // The chooser starts from the field's current value, split into four numbers that are handed
    // over as text.
    const auto rgba = UIToolManager::getRGBAFromColorStr(fieldValue(field));
    chooser->setR(nv::text::fromNumber(rgba[0]));
    chooser->setG(nv::text::fromNumber(rgba[1]));
    chooser->setB(nv::text::fromNumber(rgba[2]));
    chooser->setA(nv::text::fromNumber(rgba[3]));
    std::weak_ptr<objc::Object> weakSelf = shared_from_this();
    // The writer is copied into the block, so the colour goes to the record the chooser was opened
    // for, even if the panel shows another by then.
    chooser->selectedColorBlock = [weakSelf, writer](const std::string& colorStr) {
        if (auto self = weakSelf.lock())
            asPanel(self.get())->store(writer, colorStr);
    };
    host->addSubview(chooser);
    return chooser;
}
