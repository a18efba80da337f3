// The spool window's dialogs (their templates are templates/spool_dialogs.dlg).
#include "ui/spool/spool_dialogs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "output/spool/spool_object.h"
#include "ui/kit/font_dialog.h"
#include "ui/spool/spool_geometry.h"

namespace {

// A number typed into an edit, false when the text is not one.
bool ParseNumber(const std::string& text, double* value) {
    const char* start = text.c_str();
    while (*start == ' ') ++start;
    // Blank text has to be refused here: strtod would convert nothing and leave end on the
    // terminator, so the last test would accept it as 0.
    if (!*start) return false;
    char* end = nullptr;
    *value = std::strtod(start, &end);
    while (end && *end == ' ') ++end;
    // Trailing spaces are allowed, but any other rest fails, so "1.5 in" is no number. The finite
    // test refuses "inf" and "nan", which strtod accepts. Note that *value may have been
    // overwritten even when the result is false.
    return end && *end == '\0' && std::isfinite(*value);
}

// Tenths of an inch shown in inches ("g.12").
std::string TenthsText(double tenths) {
    char buffer[64];
    // Twelve significant digits hide the binary noise of the product and drop trailing zeros: 15
    // gives "1.5", 80 gives "8".
    std::snprintf(buffer, sizeof buffer, "%.12g", tenths * 0.1);
    return buffer;
}

}  // namespace

// --- spool properties --------------------------------------------------------------------------------

namespace {

// Pairs a check box with its flag bit. Loading and storing walk the same table, so a new flag
// needs just one more row.
struct FlagCheck {
    int id;
    unsigned flag;
};
constexpr FlagCheck kFlagChecks[] = {
    {kSpoolAttrBorders, kSpoolBorders},       {kSpoolAttrNames, kSpoolNames},   {kSpoolAttrDisplayNames, kSpoolDisplayNames},
    {kSpoolAttrComments, kSpoolComments},     {kSpoolAttrTitles, kSpoolTableTitles}, {kSpoolAttrMargins, kSpoolMargins},
};

}  // namespace

SpoolAttrDialog::SpoolAttrDialog(TBaseWindow* owner, SpoolViewObject* spool) : TDialog(owner, "SPOOL_ATTR"), spool_(spool) {}

int SpoolAttrDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    for (const FlagCheck& check : kFlagChecks) SetControlValue(check.id, (spool_->GetFlags() & check.flag) ? 1 : 0);
    SetControlText(kSpoolAttrSpacing, TenthsText(spool_->GetVerticalSpacing()));
    SetControlText(kSpoolAttrVerticalMargin, TenthsText(spool_->GetTopMargin()));
    SetControlText(kSpoolAttrHorizontalMargin, TenthsText(spool_->GetLeftMargin()));
    // The borders box is locked for a spool that has a parent; OnOK skips the same flag, so the
    // stored bit stays as it was.
    if (spool_->GetParent()) EnableControl(kSpoolAttrBorders, 0);
    // Must come after the boxes are filled, since it reads their current values.
    FollowChecks();
    return 1;
}

// Derives the enabled state of dependent controls from two boxes: the margin edits and their
// labels follow the margins box, and the display names box follows the names box. It changes no
// values, so a disabled control keeps its content and OnOK still reads it.
void SpoolAttrDialog::FollowChecks() {
    const int margins = Control(kSpoolAttrMargins).value;
    for (int id : std::initializer_list<int>{kSpoolAttrVerticalMargin, kSpoolAttrHorizontalMargin, kSpoolAttrVerticalLabel, kSpoolAttrHorizontalLabel})
        EnableControl(id, margins);
    EnableControl(kSpoolAttrDisplayNames, Control(kSpoolAttrNames).value);
}

void SpoolAttrDialog::OnControlChanged(const DialogControl& control) {
    if (control.id == kSpoolAttrMargins || control.id == kSpoolAttrNames) FollowChecks();
}

int ChooseSpoolLabelFont(TBaseWindow* owner, SpoolViewObject* spool) {
    const LogFont& font = spool->GetLabelFont();
    FontDialogRecord record;
    record.faceName = font.faceName;
    // The spool keeps whole points and the font record tenths of a point, so 12 becomes 120.
    record.pointTenths = font.height * 10;
    record.weight = font.weight;
    record.italic = font.italic;
    if (!RunFontDialog(owner, record)) return 0;
    // Starts from the current font so that the fields the font record does not carry keep their
    // values.
    LogFont chosen = font;
    std::snprintf(chosen.faceName, sizeof chosen.faceName, "%s", record.faceName.c_str());
    // Division cuts part points, so 105 becomes 10; anything under one point is raised to 1 so
    // that the height cannot become 0.
    chosen.height = std::max(1, record.pointTenths / 10);
    chosen.weight = record.weight;
    chosen.italic = static_cast<uint8_t>(record.italic);
    // The font goes into the spool right away, independently of the properties dialog's own OK,
    // which does not touch it.
    spool->SetFont(chosen);
    return 1;
}

bool SpoolAttrDialog::OnCommand(int id) {
    if (id != kSpoolAttrFont) return TDialog::OnCommand(id);
    ChooseSpoolLabelFont(owner_, spool_);
    return true;
}

void SpoolAttrDialog::OnOK() {
    // Starts from the present flags so that bits outside the table survive.
    unsigned flags = spool_->GetFlags();
    for (const FlagCheck& check : kFlagChecks) {
        if (check.id == kSpoolAttrBorders && spool_->GetParent()) continue;
        if (Control(check.id).value) flags |= check.flag;
        else flags &= ~check.flag;
    }
    spool_->SetFlags(flags);
    // Each edit is read as typed, at most three characters.
    auto read = [this](int id, double* inches) { return ParseNumber(ControlText(id).substr(0, 3), inches); };
    double spacing = 0;
    // The parse comes first because the range tests need a value that was read. With three
    // characters "1.25" counts as 1.2, and "5.1" is refused.
    if (!read(kSpoolAttrSpacing, &spacing) || spacing < 0 || spacing > 5) {
        SetError(kErrorSpoolInvalidSpacing);
        ShowError();
        return;
    }
    // Stored in whole tenths, so 1.5 becomes 15. The small addition keeps a product that lands
    // just under a whole number from being cut one tenth too low.
    spool_->SetVerticalSpacing(static_cast<int>(spacing * 10 + 1e-9));
    double vertical = 0, horizontal = 0;
    // Both margins are checked before either is stored, and this happens even when the margins box
    // is off. A refusal here leaves the new flags and spacing in the spool.
    if (!read(kSpoolAttrVerticalMargin, &vertical) || !read(kSpoolAttrHorizontalMargin, &horizontal) || vertical < 0 ||
        vertical > 5 || horizontal < 0 || horizontal > 5) {
        SetError(kErrorSpoolInvalidMargin);
        ShowError();
        return;
    }
    // The horizontal margin is passed first, the reverse of the order in which the edits are read.
    spool_->SetMargins(static_cast<int>(horizontal * 10 + 1e-9), static_cast<int>(vertical * 10 + 1e-9));
    EndDialog(kIdOk);
}

// --- member properties ------------------------------------------------------------------------------------

ViewObjectDialog::ViewObjectDialog(TBaseWindow* owner, ViewObjectRecord* record)
    : TDialog(owner, "SPOOL_OBJECTATTR"), record_(record) {
    double aspect = 1;
    // An aspect text that is no number or not above 0 leaves the default of 1, so the later
    // division by it stays defined.
    if (ParseNumber(record_->aspect, &aspect) && aspect > 0) aspect_ = aspect;
}

int ViewObjectDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    // Either the note or the six size controls are visible, never both.
    const bool fixed = record_->fixedWidth;
    ShowControl(kObjectAttrFixedNote, fixed ? kShowShow : kShowHide);
    for (int id : std::initializer_list<int>{kObjectAttrWidth, 6616, kObjectAttrHeight, 6617, kObjectAttrAspect, 6618})
        ShowControl(id, fixed ? kShowHide : kShowShow);
    return 1;
}

bool ViewObjectDialog::DoDataExchange(bool save) {
    ExchangeEditString(*this, save, kObjectAttrWidth, record_->width, 9);
    ExchangeEditString(*this, save, kObjectAttrHorizIndent, record_->horizontalIndent, 7);
    ExchangeEditString(*this, save, kObjectAttrVertIndent, record_->verticalIndent, 7);
    // Height and aspect are loaded but not read back: the height reaches the record through
    // OnControlChanged, and nothing here alters the aspect.
    if (!save) {
        SetControlText(kObjectAttrHeight, record_->height);
        SetControlText(kObjectAttrAspect, TwoDecimalText(aspect_));
    }
    return true;
}

// Recomputes the height as the width is edited: a width of 5 at an aspect of 3 gives "1.66". While
// the text is no number, the last height stays in both the record and the control.
void ViewObjectDialog::OnControlChanged(const DialogControl& control) {
    if (control.id != kObjectAttrWidth) return;
    double width = 0;
    if (!ParseNumber(control.text, &width) || !(aspect_ > 0)) return;
    record_->height = TwoDecimalText(width / aspect_);
    SetControlText(kObjectAttrHeight, record_->height);
}

// --- display modes -----------------------------------------------------------------------------------------

DisplayModeDialog::DisplayModeDialog(TBaseWindow* owner, DisplayModeRecord* record)
    : TDialog(owner, "SPOOL_DISPLAYMODE"), record_(record) {}

int DisplayModeDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    // Item order matters: list index plus 1 is the mode stored in the record, so index 2 is graph
    // mode 3.
    SetControlItems(kDisplayGraphMode, {"Variable Width w/ Limit", "Variable Width", "Fixed Width"});
    SetControlItems(kDisplayTableMode, {"Variable Width w/ Limit", "Variable Width"});
    SetControlValue(kDisplayGraphMode, record_->graphMode - 1);
    SetControlValue(kDisplayTableMode, record_->tableMode - 1);
    SetControlValue(kDisplayReset, record_->reset);
    ShowWidths();
    return 1;
}

void DisplayModeDialog::ShowWidths() {
    const int graphMode = Control(kDisplayGraphMode).value + 1;
    const int tableMode = Control(kDisplayTableMode).value + 1;
    // One edit serves two fields: mode 3 shows the fixed width, mode 1 the limit, and mode 2
    // leaves it blank and disabled.
    const double graphValue = graphMode == 3 ? record_->fixedGraphWidth : record_->graphLimit;
    // Both edits are refilled from the record, which is written when saving, so a width typed
    // before a change of mode or reset gives way to the stored one.
    SetControlText(kDisplayGraphWidth, graphMode == 2 ? "" : TenthsText(graphValue));
    SetControlText(kDisplayTableWidth, tableMode == 2 ? "" : TenthsText(record_->tableLimit));
    const bool reset = Control(kDisplayReset).value != 0;
    EnableControl(kDisplayGraphWidth, !reset && graphMode != 2);
    EnableControl(kDisplayTableWidth, !reset && tableMode != 2);
    // With reset checked, the mode lists and labels are disabled along with the widths. An id the
    // dialog does not have is passed over.
    for (int id : std::initializer_list<int>{kDisplayTableMode, kDisplayGraphMode, kDisplayTableLabel, kDisplayGraphLabel, 6631, 6630})
        if (HasControl(id)) EnableControl(id, !reset);
}

void DisplayModeDialog::OnControlChanged(const DialogControl& control) {
    if (control.id == kDisplayGraphMode || control.id == kDisplayTableMode || control.id == kDisplayReset) ShowWidths();
}

bool DisplayModeDialog::DoDataExchange(bool save) {
    // Nothing to load here, as OnInitDialog and ShowWidths fill the controls.
    if (!save) return true;
    record_->graphMode = Control(kDisplayGraphMode).value + 1;
    record_->tableMode = Control(kDisplayTableMode).value + 1;
    record_->reset = Control(kDisplayReset).value;
    double inches = 0;
    // A text that is no number reads as a width no check accepts.
    const double graph = ParseNumber(ControlText(kDisplayGraphWidth), &inches) ? inches * 10 : -1;
    // Just the field that belongs to the chosen mode is written. In mode 2 the blank edit reads as
    // -1, but that value is dropped and both stored widths survive.
    if (record_->graphMode == 3) record_->fixedGraphWidth = graph;
    else if (record_->graphMode == 1) record_->graphLimit = graph;
    if (record_->tableMode == 1)
        record_->tableLimit = ParseNumber(ControlText(kDisplayTableWidth), &inches) ? inches * 10 : -1;
    return true;
}

// --- names -------------------------------------------------------------------------------------------------------

SpoolNameDialog::SpoolNameDialog(const char* templateName, std::string* name, std::string* displayName,
                                 const std::string& prompt, TBaseWindow* owner)
    : TDialog(owner, templateName), name_(name), displayName_(displayName), prompt_(prompt) {}

int SpoolNameDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    SetControlText(kNamePrompt, prompt_);
    return 1;
}

bool SpoolNameDialog::DoDataExchange(bool save) {
    ExchangeEditString(*this, save, kNameObject, *name_, 63);
    ExchangeEditString(*this, save, kNameDisplay, *displayName_, 63);
    if (save) {
        // The length is enforced again on the strings themselves, whatever the edit delivered.
        if (name_->size() > 63) name_->resize(63);
        if (displayName_->size() > 63) displayName_->resize(63);
        // The cast to unsigned char is required, because toupper is undefined for negative char
        // values. The display name keeps its case.
        for (char& c : *name_) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return true;
}

// --- texts ---------------------------------------------------------------------------------------------------------

CellCommentDialog::CellCommentDialog(TBaseWindow* owner, std::string* text, const char* templateName, int limit)
    : TDialog(owner, templateName), text_(text), limit_(limit) {}

bool CellCommentDialog::DoDataExchange(bool save) {
    ExchangeEditString(*this, save, kCommentEdit, *text_, limit_);
    // The limit is tested above 0 first, since a limit of 0 would otherwise empty the text.
    if (save && limit_ > 0 && static_cast<int>(text_->size()) > limit_) text_->resize(static_cast<size_t>(limit_));
    return true;
}
