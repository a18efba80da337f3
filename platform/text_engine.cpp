// The Pango text engine: font descriptions from font specs, metrics, extents and drawing.
#include "platform/text_engine.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <setjmp.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <mutex>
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

// Pango matches fonts on threads of its own, and GLib ends the process when
// it cannot make one (or meets another fatal error). Inside a guarded call
// such a message jumps back to the call instead: Pango is then stopped, not
// called again in this process (it may hold its own locks), its objects are
// left to the process's end, every engine measures with nominal metrics and
// draws nothing, and TextEngineFailure says why. The guarded calls hold only
// C calls and plain values, so that the jump passes no destructor.
thread_local sigjmp_buf* guardedCall = nullptr;
std::atomic<bool> pangoStopped{false};

std::mutex& StopMutex() {
    static std::mutex mutex;
    return mutex;
}
std::string& StopReason() {
    static std::string* reason = new std::string;
    return *reason;
}

void StopPango(const char* message) {
    {
        std::lock_guard<std::mutex> lock(StopMutex());
        if (StopReason().empty()) StopReason() = message && *message ? message : "the font library failed";
    }
    pangoStopped.store(true, std::memory_order_release);
}

bool PangoStopped() { return pangoStopped.load(std::memory_order_acquire); }

extern "C" void CatchFatalMessage(const gchar* domain, GLogLevelFlags level, const gchar* message, gpointer) {
    sigjmp_buf* const guard = guardedCall;
    if (!guard) {
        // Outside Pango a fatal message ends the process as before.
        g_log_default_handler(domain, level, message, nullptr);
        return;
    }
    guardedCall = nullptr;
    StopPango(message);
    siglongjmp(*guard, 1);
}

// The handler of the fatal messages of GLib (its threads and memory),
// GObject and Pango, registered before Pango's first call.
void CatchFatalMessages() {
    static std::once_flag once;
    std::call_once(once, [] {
        const auto levels = static_cast<GLogLevelFlags>(G_LOG_LEVEL_ERROR | G_LOG_FLAG_FATAL | G_LOG_FLAG_RECURSION);
        for (const char* domain : {"GLib", "GLib-GObject", "Pango"})
            g_log_set_handler(domain, levels, CatchFatalMessage, nullptr);
    });
}

// Runs call, which must hold only C calls on plain values; false when Pango
// is stopped, before or during the call.
template <class Call>
bool Guarded(Call&& call) {
    if (PangoStopped()) return false;
    sigjmp_buf here;
    sigjmp_buf* const outer = guardedCall;
    if (sigsetjmp(here, 0) != 0) {
        guardedCall = outer;
        return false;
    }
    guardedCall = &here;
    call();
    guardedCall = outer;
    return true;
}

// The em of a font spec in pixels: a negative height is the em, a positive
// one the cell (taken as 1.15 em, Liberation Sans' proportion), none a face
// of 12 points.
double NominalEm(const FontSpec& font, int dpi) {
    if (font.height < 0) return -font.height;
    if (font.height > 0) return font.height / 1.15;
    return std::round(12.0 * dpi / 72.0);
}

// What a stopped engine gives: the face's cell from its em, every
// character half an em wide, so that layouts keep their proportions.
TextMetrics NominalMetrics(const FontSpec& font, int dpi) {
    const double em = NominalEm(font, dpi);
    TextMetrics result;
    result.ascent = static_cast<int32_t>(std::lround(0.905 * em));
    result.descent = static_cast<int32_t>(std::lround(0.212 * em));
    result.height = result.ascent + result.descent;
    result.internalLeading = std::max(0, result.height - static_cast<int32_t>(std::lround(em)));
    result.externalLeading = 0;
    result.aveCharWidth = std::max<int32_t>(1, static_cast<int32_t>(std::lround(0.5 * em)));
    return result;
}

class PangoEngine final : public TextEngine {
public:
    PangoEngine() {
        CatchFatalMessages();
        working = Guarded([this] {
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
        });
    }
    ~PangoEngine() override {
        // A stopped Pango is not called again, not even to free.
        if (!Usable()) return;
        for (auto& entry : descriptions) pango_font_description_free(entry.second);
        g_object_unref(layout);
        g_object_unref(context);
        g_object_unref(fontMap);
    }

    TextMetrics Metrics(const FontSpec& font, int dpi) override {
        PangoFontDescription* description = Usable() ? Describe(font, dpi) : nullptr;
        if (!description) return NominalMetrics(font, dpi);
        TextMetrics result;
        int em = 0;
        const bool measured = Guarded([&] {
            PangoFontMetrics* metrics = pango_context_get_metrics(context, description, nullptr);
            result.ascent = PANGO_PIXELS(pango_font_metrics_get_ascent(metrics));
            result.descent = PANGO_PIXELS(pango_font_metrics_get_descent(metrics));
            result.aveCharWidth = PANGO_PIXELS(pango_font_metrics_get_approximate_char_width(metrics));
            pango_font_metrics_unref(metrics);
            em = PANGO_PIXELS(pango_font_description_get_size(description));
        });
        if (!measured) return NominalMetrics(font, dpi);
        result.height = result.ascent + result.descent;
        result.internalLeading = std::max(0, result.height - em);
        result.externalLeading = 0;
        return result;
    }

    TextSize Extent(const FontSpec& font, int dpi, std::string_view text) override {
        const std::string utf8 = Windows1252ToUtf8(std::string(text));
        PangoFontDescription* description = Usable() ? Describe(font, dpi) : nullptr;
        int32_t width = 0;
        const bool measured = description && Guarded([&] {
            SetLayout(description, font, utf8.data(), static_cast<int>(utf8.size()));
            PangoRectangle logical;
            pango_layout_get_pixel_extents(layout, nullptr, &logical);
            width = logical.width;
        });
        if (!measured) {
            const TextMetrics nominal = NominalMetrics(font, dpi);
            return TextSize{static_cast<int32_t>(text.size()) * nominal.aveCharWidth, nominal.height};
        }
        return TextSize{width, Metrics(font, dpi).height};
    }

    // Measured through a layout laid out under the rotation itself, so that
    // what hinting does to rotated glyphs is in the answer.
    Rect RotatedBounds(const FontSpec& font, int dpi, std::string_view text) override {
        const std::string utf8 = Windows1252ToUtf8(std::string(text));
        // The rotation comes first: a face described now is measured under it.
        const int escapement = font.escapement;
        const bool rotated = Usable() && Guarded([&] { SetRotation(escapement); });
        PangoFontDescription* description = rotated ? Describe(font, dpi) : nullptr;
        Rect bounds{};
        const bool measured = description && Guarded([&] {
            SetLayout(description, font, utf8.data(), static_cast<int>(utf8.size()));
            PangoRectangle logical;
            pango_layout_get_extents(layout, nullptr, &logical);
            const PangoMatrix* matrix = pango_context_get_matrix(context);
            pango_matrix_transform_pixel_rectangle(matrix, &logical);
            bounds = Rect{logical.x / PANGO_SCALE, logical.y / PANGO_SCALE,
                          (logical.x + logical.width + PANGO_SCALE - 1) / PANGO_SCALE,
                          (logical.y + logical.height + PANGO_SCALE - 1) / PANGO_SCALE};
            pango_context_set_matrix(context, nullptr);
            pango_layout_context_changed(layout);
        });
        return measured ? bounds : TextEngine::RotatedBounds(font, dpi, text);
    }

    void Draw(cairo_t* cr, const FontSpec& font, int dpi, double x, double y, std::string_view text) override {
        const std::string utf8 = Windows1252ToUtf8(std::string(text));
        PangoFontDescription* description = Usable() ? Describe(font, dpi) : nullptr;
        if (!description) return;
        Guarded([&] {
            SetLayout(description, font, utf8.data(), static_cast<int>(utf8.size()));
            cairo_save(cr);
            cairo_translate(cr, x, y);
            if (font.escapement != 0) cairo_rotate(cr, -font.escapement * M_PI / 1800.0);
            cairo_move_to(cr, 0, 0);
            pango_cairo_show_layout(cr, layout);
            cairo_restore(cr);
        });
    }

private:
    using Key = std::tuple<int32_t, int32_t, bool, std::string, int>;

    bool Usable() const { return working && !PangoStopped(); }

    // Heights follow the font-spec rule: a negative height is the size of
    // the em, a positive one the cell (ascent plus descent). Null once
    // Pango is stopped.
    PangoFontDescription* Describe(const FontSpec& font, int dpi) {
        Key key{font.height, font.weight, font.italic, font.faceName, dpi};
        auto found = descriptions.find(key);
        if (found != descriptions.end()) return found->second;
        const char* family = font.faceName.empty() ? "Sans" : font.faceName.c_str();
        PangoFontDescription* description = nullptr;
        const bool made = Guarded([&] {
            description = pango_font_description_new();
            pango_font_description_set_family(description, family);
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
        });
        if (!made) return nullptr;
        descriptions.emplace(key, description);
        return description;
    }

    // The context turned by an escapement in tenths of a degree (none: left
    // as it is).
    void SetRotation(int escapement) {
        if (escapement == 0) return;
        PangoMatrix matrix = PANGO_MATRIX_INIT;
        pango_matrix_rotate(&matrix, escapement / 10.0);
        pango_context_set_matrix(context, &matrix);
        pango_layout_context_changed(layout);
    }

    // The layout holds the UTF-8 text in the description, underlined or
    // struck out as the font asks.
    void SetLayout(PangoFontDescription* description, const FontSpec& font, const char* utf8, int length) {
        pango_layout_set_font_description(layout, description);
        pango_layout_set_text(layout, utf8, length);
        PangoAttrList* attributes = pango_attr_list_new();
        if (font.underline) pango_attr_list_insert(attributes, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
        if (font.strikeOut) pango_attr_list_insert(attributes, pango_attr_strikethrough_new(TRUE));
        pango_layout_set_attributes(layout, attributes);
        pango_attr_list_unref(attributes);
    }

    bool working = false;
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

std::string TextEngineFailure() {
    if (!PangoStopped()) return std::string();
    std::lock_guard<std::mutex> lock(StopMutex());
    return StopReason();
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
    CatchFatalMessages();
    PangoFontFamily** families = nullptr;
    int count = 0;
    if (!Guarded([&] { pango_font_map_list_families(pango_cairo_font_map_get_default(), &families, &count); }))
        return false;
    bool found = false;
    for (int i = 0; i < count && !found; ++i) found = lower(pango_font_family_get_name(families[i])) == wanted;
    g_free(families);
    return found;
}

}  // namespace platform
