// What the statistical layer tests share: the status bar caught in a
// string, and option words from text.
#pragma once

#include <string>
#include <vector>

#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "statlayers/layer_lists.h"
#include "statlayers/option_words.h"
#include "support/scoped_hook.h"

// While it lives, status-bar texts land in Last() instead of a window.
class CaughtStatusBar {
public:
    CaughtStatusBar() : hook_(MakeHook()) { Last().clear(); }
    static std::string& Last() {
        static std::string text;
        return text;
    }

private:
    static ObjectWindowAccess MakeHook() {
        ObjectWindowAccess access = GetObjectWindowAccess();
        access.SetStatusMessage = [](const char* text) { Last() = text; };
        return access;
    }
    ScopedHook<RegisterObjectWindowAccess, GetObjectWindowAccess> hook_;
};

// The pending error's code and detail as "1912 detail", "" when none; the
// error is cleared.
inline std::string TakeError() {
    if (!ErrorPending()) return "";
    std::string text = std::to_string(ErrorCode()) + " " + CurrentError().detail.c_str();
    ClearError();
    return text;
}

// A graph that keeps the layers and texts handed to it; every element
// style is automatic but for its colour, 0x100 plus its position.
class RecordingLayerGraph : public StatLayerGraph {
public:
    std::vector<StatDataLayer> dataLayers;
    std::vector<StatOverlayLayer> overlays;
    std::vector<std::string> sideTexts;  // the side letter, a blank, the text
    std::vector<std::string> axisRanges;

    bool HasParent() const override { return false; }
    uint32_t TypeWord() const override { return 0; }
    int LayerCount() const override { return 0; }
    int ElementStylesInUse() const override { return 0; }
    void MarkSeriesEntry(int, int) override {}
    LayerStyle ElementStyle(int n) const override {
        LayerStyle style;
        style.colour = 0x100u + static_cast<uint32_t>(n);
        return style;
    }
    GraphLayer* AddDataLayers(const StatDataLayer& layer) override {
        dataLayers.push_back(layer);
        return nullptr;
    }
    GraphLayer* InsertOverlayLayer(const StatOverlayLayer& layer) override {
        overlays.push_back(layer);
        return nullptr;
    }
    void AddTextAtSide(char side, const std::string& text) override {
        sideTexts.push_back(std::string(1, side) + " " + text);
    }
    void SetAxisRange(char side, double low, double high) override {
        axisRanges.push_back(std::string(1, side) + " " + std::to_string(low) + " " + std::to_string(high));
    }
};
