// Property sheets and their pages.
#include "ui/kit/property_sheet.h"

#include "ui/kit/frontend.h"
#include "ui/kit/shell_frame.h"

// Keeps a sheet's pages and carries its buttons to them. DoModal loads each page's template before
// the frontend runs the sheet, and Initialise then prepares only the start page; another page is
// initialised when SetActivePage first moves to it. Apply, OK and Cancel therefore skip pages that
// are not initialised. The shown page is read through OnKillActive, and a false result there stops
// the page change, Apply or OK. Once ended_ is set, PressButton and EndSheet do nothing, so the
// first end code stands.
TPropertyPage::TPropertyPage(TPropertySheet* owner, const char* templateName, int, int, int)
    : TDialog(owner ? owner->Owner() : nullptr, templateName), sheet_(owner) {}

bool TPropertyPage::PreTranslateEnter() {
    if (!enterForwarding) return false;
    int button = DefaultButtonId();
    if ((button == kIdOk || button == kIdCancel) && sheet_) {
        sheet_->PressButton(button);
        return true;
    }
    return false;
}

namespace {

TBaseWindow* SheetOwner(TBaseWindow* owner) {
    ShellFrame& frame = TheFrame();
    if (owner && owner != frame.commandWindow && owner != frame.currentWindow) frame.BringToTop(owner);
    return owner ? owner : frame.commandWindow;
}

}  // namespace

TPropertySheet::TPropertySheet(TBaseWindow* owner, const char* caption)
    : owner_(SheetOwner(owner)), caption_(caption ? caption : "") {}

TPropertySheet::TPropertySheet(const char* caption, TBaseWindow* owner, int startPage)
    : owner_(SheetOwner(owner)), caption_(caption ? caption : ""), startPage_(startPage), wizard_(true) {}

TPropertySheet::~TPropertySheet() {
    for (auto page = pages_.rbegin(); page != pages_.rend(); ++page) delete *page;
}

void TPropertySheet::AddPage(TPropertyPage* page) { pages_.push_back(page); }

int TPropertySheet::DoModal() {
    for (TPropertyPage* page : pages_)
        if (!page->LoadTemplate()) return -1;
    return CurrentFrontend().RunSheet(*this);
}

int TPropertySheet::Initialise() {
    if (initialised_) return 1;
    // Set before the call below, so a page handler that calls Initialise again gets 1 back instead
    // of starting the pages twice.
    initialised_ = true;
    return OnInitDialog();
}

int TPropertySheet::OnInitDialog() {
    if (!pages_.empty()) {
        // With three pages, a start page of 3 or -1 falls back to page 0.
        int start = (startPage_ >= 0 && startPage_ < PageCount()) ? startPage_ : 0;
        active_ = start;
        pages_[start]->Initialise();
        pages_[start]->OnSetActive();
    }
    return 1;
}

bool TPropertySheet::SetActivePage(int index) {
    if (index < 0 || index >= PageCount()) return false;
    // The shown page is neither read nor refilled when it is asked for again.
    if (index == active_) return true;
    if (active_ >= 0 && !pages_[active_]->OnKillActive()) return false;
    pages_[index]->Initialise();
    if (!pages_[index]->OnSetActive()) return false;
    // Changed only after both pages agree; until then ActivePage still names the page being left,
    // and a refusal keeps it.
    active_ = index;
    return true;
}

bool TPropertySheet::IsApplyEnabled() const {
    if (noApplyButton_) return false;
    for (TPropertyPage* page : pages_)
        if (page->IsModified()) return true;
    return false;
}

void TPropertySheet::PressButton(int id) {
    if (ended_) return;
    if (id == kIdApply) {
        if (!IsApplyEnabled()) return;
        if (active_ >= 0 && !pages_[active_]->OnKillActive()) return;
        for (int index = 0; index < PageCount(); ++index) {
            TPropertyPage* page = pages_[index];
            if (!page->IsInitialised()) continue;
            if (!page->OnApply()) {
                // If page 1 of three refuses, page 0 has already applied and page 2 is not asked.
                // The modified marks are cleared only after the whole loop, so Apply stays enabled
                // for another try.
                SetActivePage(index);
                return;
            }
        }
        for (TPropertyPage* page : pages_) page->SetModified(false);
        return;
    }
    if (id == kIdOk) {
        if (active_ >= 0 && !pages_[active_]->OnKillActive()) return;
        // Pages never shown keep their values; shown ones write them back.
        for (TPropertyPage* page : pages_) {
            if (!page->IsInitialised()) continue;
            // The active page was read by OnKillActive above. A failed read returns with ended_
            // still false, so the sheet stays open.
            if (page != ActivePage() && !page->DoDataExchange(true)) return;
        }
        // A second loop, so that no page gets OnPageOK when a later page's read fails.
        for (TPropertyPage* page : pages_)
            if (page->IsInitialised()) page->OnPageOK();
        ended_ = true;
        endCode_ = kIdOk;
    } else if (id == kIdCancel) {
        for (TPropertyPage* page : pages_)
            if (page->IsInitialised()) page->OnPageCancel();
        ended_ = true;
        endCode_ = kIdCancel;
    }
}

void TPropertySheet::EndSheet(int code) {
    if (ended_) return;
    ended_ = true;
    endCode_ = code;
}
