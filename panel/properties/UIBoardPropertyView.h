#pragma once
// What the four property panels share: a rounded white panel holding a table of
// UIBoardSettingCell rows (a name above a value, 55 points each), one row per entry of
// the panel's row table, none while the panel has no record. A tap on a row asks for
// the new value (a prompt with one text field, the colour chooser or a media picker);
// a value given is stored as typed in the record's field, the canvas redraws and the
// list reloads. An empty answer, or "null", changes nothing.

#include "panel/properties/PropertyRows.h"
#include "platform/ui/UIView.h"
#include "platform/ui/tables/UITableView.h"

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

class UIColorSelectView;
class UIViewController;

class UIBoardPropertyView : public UIView {
    NV_OBJC_CLASS(UIBoardPropertyView, UIView)
public:
    static void registerMethods(objc::Class* cls);

    static constexpr CGFloat kRowHeight = 55;
    static constexpr const char* kPromptMessage = "赋值";

    const std::shared_ptr<UITableView>& table() const { return m_table; }
    // The rows listed now: the panel's table while it has a record, else none.
    std::span<const nivora::panel::PropertyRow> shownRows() const;

    // The controller whose view holds the panel; prompts and pickers go through it.
    std::shared_ptr<UIViewController> currentVC() const;
    // Opens the colour chooser for a colour field of the record.
    std::shared_ptr<UIColorSelectView> showSelectColorView(std::string_view field);

protected:
    // Stores a value into the record the panel had when it was asked, and redraws.
    using FieldWriter = std::function<void(std::string value)>;

    virtual std::span<const nivora::panel::PropertyRow> rows() const { return {}; }
    virtual const char* reuseIdentifier() const { return ""; }
    virtual bool hasRecord() const { return false; }
    virtual std::optional<std::string> fieldValue(std::string_view) const { return std::nullopt; }
    virtual FieldWriter writerFor(std::string_view) { return nullptr; }
    // What a tap on a row does; the board panel and the item panels name it their way.
    virtual void rowSelected(size_t) {}
    virtual void enterSelectImageVC() {}
    virtual void enterSelectVideoVC() {}

    // The row's action: a prompt or the colour chooser storing through the writer, or
    // a picker.
    void performRow(const nivora::panel::PropertyRow& row, const FieldWriter& writer);
    // Stores through the writer and reloads the list.
    void store(const FieldWriter& writer, std::string value);
    // The list shows the record afresh.
    void reloadList();

private:
    void initSubviews();
    void showValuePrompt(const nivora::panel::PropertyRow& row, const FieldWriter& writer);
    std::shared_ptr<UIColorSelectView> showSelectColorView(std::string_view field, const FieldWriter& writer);
    std::shared_ptr<UITableViewCell> cellFor(UITableView& table, size_t index);

    std::shared_ptr<UITableView> m_table;
};
