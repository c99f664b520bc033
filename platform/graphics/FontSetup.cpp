/*
 * Sets up the process's fonts once and shares one Pango context made from them. The first call of
 * check or context runs makeState, which loads the built-in configuration, tests which face it
 * picks, makes it current and then creates the font map and context. A font problem does not stop
 * this: the message is printed, kept in the state and returned by check, while context still hands
 * out what was made.
 */
#include "platform/graphics/FontSetup.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

namespace nv::fonts {
namespace {

// Lives for the process; released at exit so that the font caches go too.
struct FontState {
    PangoFontMap* fontMap = nullptr;
    PangoContext* context = nullptr;
    // Empty when the expected face was found.
    std::string problem;

    FontState() = default;
    // Takes the pointers away from the other object, so that its destructor does not release them
    // a second time.
    FontState(FontState&& other) noexcept
        : fontMap(std::exchange(other.fontMap, nullptr))
        , context(std::exchange(other.context, nullptr))
        , problem(std::move(other.problem))
    {
    }
    FontState& operator=(FontState&&) = delete;
    ~FontState()
    {
        if (context)
            g_object_unref(context);
        if (fontMap)
            g_object_unref(fontMap);
    }
};

// On success the caller owns a reference to the configuration; on failure the result is null and
// problem says why.
FcConfig* loadConfig(std::string& problem)
{
    FcConfig* config = FcConfigCreate();
    if (!FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(kConfigText), FcTrue)) {
        problem = "fonts: the platform's font configuration does not parse";
        FcConfigDestroy(config);
        return nullptr;
    }
    if (!FcConfigBuildFonts(config)) {
        problem = "fonts: building the font list failed";
        FcConfigDestroy(config);
        return nullptr;
    }
    return config;
}

// The face that the configuration picks for a plain request, checked by family name.
std::string matchedFamily(FcConfig* config)
{
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
    // FcFontMatch expects both substitutions to have been applied to the pattern beforehand.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    std::string family;
    FcChar8* name = nullptr;
    // The name belongs to the match, so it is copied before the match is destroyed.
    if (match && FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch)
        family = reinterpret_cast<const char*>(name);
    if (match)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return family;
}

FontState makeState()
{
    FontState state;
    FcConfig* config = loadConfig(state.problem);
    if (config) {
        std::string family = matchedFamily(config);
        // Matching yields the closest face there is rather than failing, so only the name reveals
        // that another one was substituted.
        if (family != kFamily)
            state.problem = "fonts: the face \"" + std::string(kFamily)
                + "\" is not installed in /usr/share/fonts/truetype/wqy (Debian package fonts-wqy-microhei); got \""
                + family + "\"";
    }
    if (config) {
        // Our configuration becomes the process's, so every font lookup of the
        // process (Pango's font map below included) sees the same faces.
        FcConfigSetCurrent(config);
        FcConfigDestroy(config); // fontconfig keeps its own reference
    }
    state.fontMap = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    state.context = pango_font_map_create_context(state.fontMap);
    pango_cairo_context_set_resolution(state.context, 72);
    pango_context_set_round_glyph_positions(state.context, FALSE);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    // Hinted metrics would round glyph advances to whole pixels, and text widths would no longer
    // scale evenly with the font size.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(state.context, options);
    cairo_font_options_destroy(options);
    if (!state.problem.empty())
        std::fprintf(stderr, "%s\n", state.problem.c_str());
    return state;
}

const FontState& state()
{
    // Initialised on first use, and only once even when several threads arrive together.
    static const FontState instance = makeState();
    return instance;
}

} // namespace

Result<void> check()
{
    if (!state().problem.empty())
        return Error{state().problem};
    return {};
}

PangoContext* context()
{
    return state().context;
}

// Nothing here takes this lock itself, context() included; callers must hold it.
std::mutex& textLock()
{
    static std::mutex lock;
    return lock;
}

} // namespace nv::fonts
