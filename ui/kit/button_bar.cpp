// Building a button bar into a window's controls, and the two bar combos.
#include "ui/kit/button_bar.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/text/current_error.h"
#include "ui/kit/app_resources.h"
#include "ui/kit/base_window.h"
#include "ui/kit/shell_frame.h"
#include "ui/kit/shell_strings.h"
#include "ui/kit/shell_utilities.h"
#include "ui/kit/sub_window.h"

const TransformEntry kTransformEntries[10] = {
    {"Series Spec", 127}, {"Default", 8},    {"Raw Data", 0},   {"Differenced", 1}, {"Year Dif", 2},
    {"% Change", 3},      {"% Chg A.R.", 4}, {"Year % Chg", 5}, {"Log", 6},         {"Log Dif", 7},
};

namespace {

const char* const kZoomEntries[] = {"200%", "150%", "125%", "100%", "75%", "50%", "25%"};

// The caption entries hold at most 512 characters.
constexpr size_t kCaptionLimit = 512;

}  // namespace

BarMetrics CurrentBarMetrics() {
    BarMetrics metrics;
    const UiFont& font = GetObjectListFont();
    metrics.lineHeight = ScreenMetrics().MeasureFont(font).height + 6;
    metrics.digitWidth = ScreenMetrics().TextWidth(font, "0123456789", 10) / 10;
    metrics.buttonMargin = TheAppResources().metrics.buttonMargin;
    metrics.styleFlag = 0;
    return metrics;
}

std::vector<std::string> SplitCaptionWords(const std::string& text) {
    std::vector<std::string> words;
    size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && text[at] == ' ') ++at;
        if (at >= text.size()) break;
        size_t end = at;
        if (text[at] == '"') {
            end = text.find('"', at + 1);
            end = end == std::string::npos ? text.size() : end + 1;
        } else {
            while (end < text.size() && text[end] != ' ') ++end;
        }
        words.push_back(text.substr(at, end - at));
        at = end;
    }
    return words;
}

// --- combos -----------------------------------------------------------------------

BarCombo::BarCombo(TBaseWindow* owner, int controlId) : owner_(owner) { id = controlId; }

void BarCombo::OnSelectionChange(int index) {
    if (enabled && index != selection_ && index >= 0 && index < static_cast<int>(entries_.size())) {
        selection_ = index;
        Apply();
    }
    if (owner_) TheFrame().keyboardFocus = owner_;
}

BarTransformCombo::BarTransformCombo(TBaseWindow* owner, BarTransformTarget* target)
    : BarCombo(owner, kBarTransformCombo), target_(target) {
    kind = kTransformCombo;
}

void BarTransformCombo::Fill() {
    entries_.clear();
    hidden_ = target_ && target_->ShowsSpecification() ? 0 : 1;
    // Without transformations the list stops at "Raw Data".
    const int last = !target_ || target_->OffersTransformations() ? 9 : 2;
    for (int index = hidden_; index <= last; ++index) entries_.push_back(kTransformEntries[index].text);
    if (!target_) {
        selection_ = 0;
        return;
    }
    const int code = target_->TransformationCode();
    if (code == 8) selection_ = 1 - hidden_;
    else if (code == 127) selection_ = 0;
    else selection_ = code - hidden_ + 2;
}

void BarTransformCombo::Apply() {
    if (!target_) return;
    const int entry = selection_ + hidden_;
    const int code = entry == 0 ? 127 : entry == 1 ? 8 : entry - 2;
    target_->SetTransformationCode(code);
    if (ErrorCode() != 0) {
        // The view could not show it: back to the default transformation.
        ShowError();
        selection_ = 1 - hidden_;
        target_->SetTransformationCode(8);
    }
}

ZoomBarCombo::ZoomBarCombo(TBaseWindow* owner, TSubWindow* pane)
    : BarCombo(owner, kBarZoomCombo), pane_(owner ? nullptr : pane) {
    kind = kZoomCombo;
}

TSubWindow* ZoomBarCombo::Pane() const { return owner_ ? owner_->Pane() : pane_; }

void ZoomBarCombo::Fill() {
    entries_.assign(std::begin(kZoomEntries), std::end(kZoomEntries));
    selection_ = 0;
    TSubWindow* pane = Pane();
    if (!pane) return;
    const double zoom = pane->GetZoom();
    for (size_t index = 0; index < entries_.size(); ++index)
        if (std::atoi(entries_[index].c_str()) * 0.01 == zoom) {
            selection_ = static_cast<int>(index);
            return;
        }
    entries_.push_back(std::to_string(static_cast<int>(zoom * 100)) + "%");
    selection_ = static_cast<int>(entries_.size()) - 1;
}

void ZoomBarCombo::Apply() {
    if (TSubWindow* pane = Pane()) pane->SetZoom(std::atoi(entries_[selection_].c_str()) * 0.01);
}

// --- the bar ------------------------------------------------------------------------

ButtonBar::ButtonBar(const int* items, int captionStringId)
    : captionStringId_(captionStringId), captions_(ShellStringEntry(captionStringId)) {
    for (const int* item = items; *item; ++item) items_.push_back(*item);
}

ButtonBar::ButtonBar(const int* items, const std::string& captions) : captionStringId_(0), captions_(captions) {
    for (const int* item = items; *item; ++item) items_.push_back(*item);
}

std::unique_ptr<BarCombo> ButtonBar::CreateCombo(int item, TBaseWindow* window, int left, int right) {
    std::unique_ptr<BarCombo> combo;
    if (item == kBarTransformCombo)
        combo = std::make_unique<BarTransformCombo>(window, window ? window->GetTransformTarget() : nullptr);
    else if (item == kBarZoomCombo)
        combo = std::make_unique<ZoomBarCombo>(window, window ? window->Pane() : nullptr);
    if (!combo) return combo;
    combo->rect = UiRect{left, 0, right, BarCombo::kDropDepth};
    combo->Fill();
    return combo;
}

std::vector<std::unique_ptr<BarControl>> ButtonBar::Build(TBaseWindow* window, const BarMetrics& metrics) const {
    std::string captions = captions_;
    if (captions.size() > kCaptionLimit) captions.resize(kCaptionLimit);
    const std::vector<std::string> words = SplitCaptionWords(captions);
    const UiFont& font = GetObjectListFont();
    const int flag = metrics.styleFlag;

    std::vector<std::unique_ptr<BarControl>> controls;
    size_t wordIndex = 0;
    int x = 1 - flag;
    for (size_t index = 0; index < items_.size(); ++index) {
        const int item = items_[index];
        if (item == kBarGap) continue;
        const std::string word = wordIndex < words.size() ? words[wordIndex] : std::string();
        ++wordIndex;
        int width = 4 * metrics.digitWidth;
        const int captionWidth =
            metrics.buttonMargin + 2 * flag + ScreenMetrics().TextWidth(font, word.c_str(), static_cast<int>(word.size()));
        if (captionWidth > width) width = captionWidth;
        if (item >= kBarTransformCombo && item <= kBarLastCombo) {
            std::unique_ptr<BarCombo> combo = CreateCombo(item, window, x, x + width);
            width += flag;
            if (combo) {
                combo->caption = word;
                controls.push_back(std::move(combo));
            }
        } else {
            auto button = std::make_unique<BarControl>();
            button->kind = BarControl::kButton;
            button->id = item;
            button->caption = word;
            button->rect = UiRect{x, 3 - 2 * flag, x + width, metrics.lineHeight + 1};
            controls.push_back(std::move(button));
        }
        x += width - flag;
        if (index + 1 < items_.size() && items_[index + 1] == kBarGap) x += 5;
    }
    return controls;
}
