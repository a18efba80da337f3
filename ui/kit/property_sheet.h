// Tabbed option sheets: TPropertySheet owns its pages, each a TPropertyPage
// (a dialog of its own template). Pages fill their controls when first shown
// and write their values back when the sheet's OK is pressed.
#pragma once

#include <string>
#include <vector>

#include "ui/kit/dialog.h"

class TPropertySheet;

// The sheet's Apply button.
constexpr int kIdApply = 0x3021;

class TPropertyPage : public TDialog {
public:
    TPropertyPage(TPropertySheet* owner, const char* templateName, int captionId = 0, int headerTitleId = 0,
                  int headerSubtitleId = 0);

    // The page becomes the shown page; false refuses.
    virtual bool OnSetActive() { return true; }
    // The page is left (or OK is pressed on it): its values are read and
    // checked; false keeps it shown.
    virtual bool OnKillActive() { return DoDataExchange(true); }
    // OK of the sheet, after every page was read.
    virtual void OnPageOK() {}
    virtual void OnPageCancel() {}
    // Apply of the sheet, after the shown page was read; false refuses and
    // the sheet stays on this page.
    virtual bool OnApply() { return true; }
    // A modified page enables the sheet's Apply button until it is applied.
    void SetModified(bool modified) { modified_ = modified; }
    bool IsModified() const { return modified_; }
    // Enter pressed in the page: when the default button is OK or Cancel,
    // that button of the sheet is pressed and the key is consumed (true).
    bool PreTranslateEnter();

    TPropertySheet* Sheet() const { return sheet_; }
    int enterForwarding = 1;

private:
    TPropertySheet* sheet_;
    bool modified_ = false;
};

// A page whose controls show the state it edits, filled again each time it
// is created or shown (another page of the sheet may have changed that
// state); its edits reach the state as they are made, so reading it back
// does nothing.
class TRefillingPage : public TPropertyPage {
public:
    using TPropertyPage::TPropertyPage;
    int OnInitDialog() override {
        const int result = TPropertyPage::OnInitDialog();
        Refill();
        return result;
    }
    bool OnSetActive() override {
        Refill();
        return true;
    }
    bool DoDataExchange(bool) override { return true; }

protected:
    virtual void Refill() = 0;
};

class TPropertySheet {
public:
    // A null owner means the command window; an owner that is neither the
    // command window nor the frame's current window is brought to the top.
    TPropertySheet(TBaseWindow* owner, const char* caption);
    // The wizard form.
    TPropertySheet(const char* caption, TBaseWindow* owner, int startPage);
    // Deletes the pages still added, last first.
    virtual ~TPropertySheet();
    TPropertySheet(const TPropertySheet&) = delete;
    TPropertySheet& operator=(const TPropertySheet&) = delete;

    // The sheet takes ownership of the page.
    void AddPage(TPropertyPage* page);
    int PageCount() const { return static_cast<int>(pages_.size()); }
    TPropertyPage* Page(int index) const { return pages_[index]; }

    // Runs the sheet through the current driver (not through RunModalDialog;
    // the caller deletes the sheet). 1 OK, 2 Cancel, -1 when a page's
    // template is missing. An exception passes through to the caller.
    virtual int DoModal();
    // Places the sheet over its owner and shows the start page; returns 1.
    virtual int OnInitDialog();
    // Shows another page; false when the shown page refuses to be left.
    bool SetActivePage(int index);
    int ActivePageIndex() const { return active_; }
    TPropertyPage* ActivePage() const { return active_ >= 0 ? pages_[active_] : nullptr; }
    // OK (1), Cancel (2) or Apply (kIdApply) of the sheet. Apply reads the
    // shown page, then runs OnApply of every page shown so far and clears
    // their modified marks; it does nothing while disabled.
    void PressButton(int id);
    // Ends the sheet with another code (a page that asks to be built again
    // for a new choice); the pages write nothing back.
    void EndSheet(int code);
    bool IsEnded() const { return ended_; }
    int EndCode() const { return endCode_; }
    const std::string& Caption() const { return caption_; }
    TBaseWindow* Owner() const { return owner_; }
    int Initialise();
    // The page shown first (an index beyond the pages shows the first).
    void SetStartPage(int index) { startPage_ = index; }
    // The wizard form: its pages hold their own Back, Next, Finish and
    // Cancel buttons and step through Next and Back, not through tabs.
    bool IsWizard() const { return wizard_; }
    // A sheet without an Apply button ignores kIdApply.
    void SetNoApplyButton(bool none) { noApplyButton_ = none; }
    bool HasApplyButton() const { return !noApplyButton_; }
    // Apply is enabled while a page is modified.
    bool IsApplyEnabled() const;

private:
    TBaseWindow* owner_;
    std::string caption_;
    std::vector<TPropertyPage*> pages_;
    int startPage_ = 0;
    bool noApplyButton_ = false;
    bool wizard_ = false;
    int active_ = -1;
    bool initialised_ = false;
    bool ended_ = false;
    int endCode_ = 0;
};
