// The row of push buttons and combo boxes above an object window's pane:
// a list of command ids with the string entry of their captions, built into
// controls of the window, and the two bar combo boxes that choose a view's
// transformation and zoom.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/kit/device_metrics.h"

class TBaseWindow;
class TSubWindow;

// Item ids with a meaning of their own in a bar's list.
constexpr int kBarGap = 3999;
constexpr int kBarTransformCombo = 9000;
constexpr int kBarZoomCombo = 9001;
constexpr int kBarLastCombo = 9010;

// What the transform combo reads and sets on the view the pane shows.
class BarTransformTarget {
public:
    virtual ~BarTransformTarget() = default;
    // Whether the "Series Spec" entry is offered (a view of type code 5 in
    // mode 2 can show its specification).
    virtual bool ShowsSpecification() = 0;
    // False: only "Default" and "Raw Data" (after any "Series Spec").
    virtual bool OffersTransformations() = 0;
    virtual int TransformationCode() = 0;
    // May leave an error pending when the view cannot show the code.
    virtual void SetTransformationCode(int code) = 0;
};

// The sizes a bar is laid out with: L the list line height, dw its digit
// width, P the button margin and F the button style flag (0 or 1).
struct BarMetrics {
    int lineHeight = 19;
    int digitWidth = 6;
    int buttonMargin = 6;
    int styleFlag = 0;
};
// The metrics of the list font on the screen, with the margin of the
// application's resources.
BarMetrics CurrentBarMetrics();

class BarControl {
public:
    enum Kind { kButton, kTransformCombo, kZoomCombo };
    virtual ~BarControl() = default;
    Kind kind = kButton;
    int id = 0;
    std::string caption;
    UiRect rect;
    // A disabled control takes no input.
    bool enabled = true;
};

class BarCombo : public BarControl {
public:
    BarCombo(TBaseWindow* owner, int controlId);
    // Fills the entries and selects the one of the pane's current state.
    virtual void Fill() = 0;
    // The user picked an entry: when it is not the current one (and the
    // box is enabled) it is stored and applied. The focus goes back to the
    // owner window.
    void OnSelectionChange(int index);
    int Selection() const { return selection_; }
    const std::vector<std::string>& Entries() const { return entries_; }
    TBaseWindow* Owner() const { return owner_; }
    // Drop-down depth when open.
    static constexpr int kDropDepth = 200;

protected:
    virtual void Apply() = 0;
    TBaseWindow* owner_;
    std::vector<std::string> entries_;
    int selection_ = 0;
};

// The transformations in their order, with the code each sets.
struct TransformEntry {
    const char* text;
    int code;
};
extern const TransformEntry kTransformEntries[10];

class BarTransformCombo : public BarCombo {
public:
    BarTransformCombo(TBaseWindow* owner, BarTransformTarget* target);
    void Fill() override;
    int FirstEntryHidden() const { return hidden_; }

protected:
    void Apply() override;

private:
    BarTransformTarget* target_;
    int hidden_ = 1;
};

// The zoom of the owner window's pane, whichever pane it shows now (a new
// view brings a new pane); without an owner, of the pane given.
class ZoomBarCombo : public BarCombo {
public:
    ZoomBarCombo(TBaseWindow* owner, TSubWindow* pane);
    void Fill() override;

protected:
    void Apply() override;

private:
    TSubWindow* Pane() const;
    TSubWindow* pane_;
};

class ButtonBar {
public:
    // items ends with 0; the captions are the words of the string entry.
    ButtonBar(const int* items, int captionStringId);
    // A bar whose captions are given as the text of an entry would be.
    ButtonBar(const int* items, const std::string& captions);
    int CaptionStringId() const { return captionStringId_; }
    const std::vector<int>& Items() const { return items_; }

    // Makes the bar's controls for the window at the metrics and returns
    // them in order (the window keeps them). A combo asks the window for
    // the pane and transform target it works on.
    std::vector<std::unique_ptr<BarControl>> Build(TBaseWindow* window, const BarMetrics& metrics) const;
    // The combo of an item id (9000, 9001), null for any other.
    static std::unique_ptr<BarCombo> CreateCombo(int item, TBaseWindow* window, int left, int right);

private:
    int captionStringId_;
    std::string captions_;
    std::vector<int> items_;
};

// The caption words of a bar's string entry: blank-separated, a run of
// blanks counting as one, a quoted word kept whole.
std::vector<std::string> SplitCaptionWords(const std::string& text);
