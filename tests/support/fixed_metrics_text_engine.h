// A text engine of fixed character widths that records what it draws, so that layout tests do not depend on installed fonts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/text_engine.h"

// Every font is the same face at 96 dpi: cells 15 pixels high (ascent 12,
// descent 3, internal leading 3, external leading 1), characters 7 pixels
// wide but for a blank (4), 'A' (8), 'i' (3) and 'M' (11); so digits are 7
// and "0123456789" is 70. Draw records each call and paints nothing.
class FixedMetricsTextEngine final : public platform::TextEngine {
public:
    struct Drawn {
        int x, y;
        std::string text;
        int escapement;
    };

    static int CharWidth(char c) {
        switch (c) {
            case ' ': return 4;
            case 'A': return 8;
            case 'i': return 3;
            case 'M': return 11;
            default: return 7;
        }
    }

    platform::TextMetrics Metrics(const platform::FontSpec&, int) override {
        platform::TextMetrics m;
        m.height = 15;
        m.ascent = 12;
        m.descent = 3;
        m.internalLeading = 3;
        m.externalLeading = 1;
        m.aveCharWidth = 7;
        return m;
    }
    platform::TextSize Extent(const platform::FontSpec&, int, std::string_view text) override {
        int width = 0;
        for (char c : text) width += CharWidth(c);
        return platform::TextSize{width, 15};
    }
    void Draw(cairo_t*, const platform::FontSpec& font, int, double x, double y, std::string_view text) override {
        drawn.push_back(Drawn{static_cast<int>(x), static_cast<int>(y), std::string(text), font.escapement});
    }

    std::vector<Drawn> drawn;
};
