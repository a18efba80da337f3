// The Pango text engine: font descriptions from font specs, metrics, extents and drawing.
#include "platform/text_engine.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>

#include "platform/text_encoding.h"

namespace platform {

Rect TextEngine::RotatedBounds(const FontSpec& font, int dpi, std::string_view text) {
    TextSize size = Extent(font, dpi, text);
    double angle = font.escapement * M_PI / 1800.0;
    double c = std::cos(angle), s = std::sin(angle);
    // Page y grows downward, so a counter-clockwise turn maps (u, v) to
    // (u c + v s, -u s + v c).
    double xs[4], ys[4];
    const double us[4] = {0, double(size.width), 0, double(size.width)};
    const double vs[4] = {0, 0, double(size.height), double(size.height)};
    for (int i = 0; i < 4; ++i) {
        xs[i] = us[i] * c + vs[i] * s;
        ys[i] = -us[i] * s + vs[i] * c;
    }
    return Rect{static_cast<int32_t>(std::floor(*std::min_element(xs, xs + 4))),
                static_cast<int32_t>(std::floor(*std::min_element(ys, ys + 4))),
                static_cast<int32_t>(std::ceil(*std::max_element(xs, xs + 4))),
                static_cast<int32_t>(std::ceil(*std::max_element(ys, ys + 4)))};
}

namespace {

class PangoEngine final : public TextEngine {
public:
    PangoEngine() {
        fontMap = pango_cairo_font_map_new();
        context = pango_font_map_create_context(fontMap);
        pango_cairo_context_set_resolution(context, 72.0);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        pango_cairo_context_set_font_options(context, options);
        cairo_font_options_destroy(options);
        layout = pango_layout_new(context);
    }
    ~PangoEngine() override {
        for (auto& entry : descriptions) pango_font_description_free(entry.second);
        g_object_unref(layout);
        g_object_unref(context);
        g_object_unref(fontMap);
    }

    TextMetrics Metrics(const FontSpec& font, int dpi) override {
        PangoFontDescription* description = Describe(font, dpi);
        PangoFontMetrics* metrics = pango_context_get_metrics(context, description, nullptr);
        TextMetrics result;
        result.ascent = PANGO_PIXELS(pango_font_metrics_get_ascent(metrics));
        result.descent = PANGO_PIXELS(pango_font_metrics_get_descent(metrics));
        result.height = result.ascent + result.descent;
        int em = PANGO_PIXELS(pango_font_description_get_size(description));
        result.internalLeading = std::max(0, result.height - em);
        result.externalLeading = 0;
        result.aveCharWidth = PANGO_PIXELS(pango_font_metrics_get_approximate_char_width(metrics));
        pango_font_metrics_unref(metrics);
        return result;
    }

    TextSize Extent(const FontSpec& font, int dpi, std::string_view text) override {
        SetLayout(font, dpi, text, 0);
        PangoRectangle logical;
        pango_layout_get_pixel_extents(layout, nullptr, &logical);
        return TextSize{logical.width, Metrics(font, dpi).height};
    }

    // Measured through a layout laid out under the rotation itself, so that
    // what hinting does to rotated glyphs is in the answer.
    Rect RotatedBounds(const FontSpec& font, int dpi, std::string_view text) override {
        SetLayout(font, dpi, text, font.escapement);
        PangoRectangle logical;
        pango_layout_get_extents(layout, nullptr, &logical);
        const PangoMatrix* matrix = pango_context_get_matrix(context);
        pango_matrix_transform_pixel_rectangle(matrix, &logical);
        Rect bounds{logical.x / PANGO_SCALE, logical.y / PANGO_SCALE,
                    (logical.x + logical.width + PANGO_SCALE - 1) / PANGO_SCALE,
                    (logical.y + logical.height + PANGO_SCALE - 1) / PANGO_SCALE};
        pango_context_set_matrix(context, nullptr);
        pango_layout_context_changed(layout);
        return bounds;
    }

    void Draw(cairo_t* cr, const FontSpec& font, int dpi, double x, double y, std::string_view text) override {
        SetLayout(font, dpi, text, 0);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        if (font.escapement != 0) cairo_rotate(cr, -font.escapement * M_PI / 1800.0);
        cairo_move_to(cr, 0, 0);
        pango_cairo_show_layout(cr, layout);
        cairo_restore(cr);
    }

private:
    using Key = std::tuple<int32_t, int32_t, bool, std::string, int>;

    // Heights follow the font-spec rule: a negative height is the size of
    // the em, a positive one the cell (ascent plus descent).
    PangoFontDescription* Describe(const FontSpec& font, int dpi) {
        Key key{font.height, font.weight, font.italic, font.faceName, dpi};
        auto found = descriptions.find(key);
        if (found != descriptions.end()) return found->second;
        PangoFontDescription* description = pango_font_description_new();
        pango_font_description_set_family(description, font.faceName.empty() ? "Sans" : font.faceName.c_str());
        pango_font_description_set_weight(description, static_cast<PangoWeight>(std::clamp(font.weight == 0 ? 400 : font.weight, 100, 1000)));
        pango_font_description_set_style(description, font.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
        double em = font.height < 0 ? -font.height : 0;
        if (font.height > 0) {
            pango_font_description_set_absolute_size(description, 1000.0 * PANGO_SCALE);
            PangoFontMetrics* metrics = pango_context_get_metrics(context, description, nullptr);
            double cell = (pango_font_metrics_get_ascent(metrics) + pango_font_metrics_get_descent(metrics)) / double(PANGO_SCALE);
            pango_font_metrics_unref(metrics);
            em = cell > 0 ? font.height * 1000.0 / cell : font.height;
        }
        if (em <= 0) em = std::round(12.0 * dpi / 72.0);  // a default face of 12 points
        pango_font_description_set_absolute_size(description, em * PANGO_SCALE);
        descriptions.emplace(key, description);
        return description;
    }

    void SetLayout(const FontSpec& font, int dpi, std::string_view text, int escapement) {
        if (escapement != 0) {
            PangoMatrix matrix = PANGO_MATRIX_INIT;
            pango_matrix_rotate(&matrix, escapement / 10.0);
            pango_context_set_matrix(context, &matrix);
            pango_layout_context_changed(layout);
        }
        pango_layout_set_font_description(layout, Describe(font, dpi));
        std::string utf8 = Windows1252ToUtf8(std::string(text));
        pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
        PangoAttrList* attributes = pango_attr_list_new();
        if (font.underline) pango_attr_list_insert(attributes, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
        if (font.strikeOut) pango_attr_list_insert(attributes, pango_attr_strikethrough_new(TRUE));
        pango_layout_set_attributes(layout, attributes);
        pango_attr_list_unref(attributes);
    }

    PangoFontMap* fontMap = nullptr;
    PangoContext* context = nullptr;
    PangoLayout* layout = nullptr;
    std::map<Key, PangoFontDescription*> descriptions;
};

}  // namespace

TextEngine& PangoTextEngine() {
    thread_local PangoEngine engine;
    return engine;
}

bool FontFaceExists(const std::string& face) {
    const auto lower = [](std::string text) {
        for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    const std::string wanted = lower(face);
    if (wanted.empty()) return false;
    for (const char* alias : {"arial", "helvetica", "times new roman", "times", "courier new", "courier"})
        if (wanted == alias) return true;
    PangoFontMap* map = pango_cairo_font_map_get_default();
    PangoFontFamily** families = nullptr;
    int count = 0;
    pango_font_map_list_families(map, &families, &count);
    bool found = false;
    for (int i = 0; i < count && !found; ++i) found = lower(pango_font_family_get_name(families[i])) == wanted;
    g_free(families);
    return found;
}

}  // namespace platform
