#pragma once
// The rows of the property panels: what each row is called, which field of the record
// it shows and edits, and how a tap asks for the new value (a one-field prompt with
// the row's hint, the colour chooser with the row's title, or a media picker).

#include <span>
#include <string_view>

namespace nivora::panel {

enum class PropertyAction { Prompt, Colour, Photo, Video };

struct PropertyRow {
    const char* label;
    std::string_view field;
    PropertyAction action;
    const char* hint; // the prompt's placeholder, or the chooser's title; none for pickers
};

std::span<const PropertyRow> boardRows();
std::span<const PropertyRow> textItemRows();
std::span<const PropertyRow> imageItemRows();
std::span<const PropertyRow> videoItemRows();

// The colour chooser's title for a colour field ("" for any other field).
std::string_view colourChooserTitle(std::string_view field);

} // namespace nivora::panel
