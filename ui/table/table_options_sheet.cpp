// The table options sheet and the display-format dialog: the pages start
// from what the selected cells (or members) share, show what differs as
// blank or in the third state, and change on OK only what the user set.
#include "ui/table/table_options_sheet.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/numbers/display_format.h"
#include "core/text/current_error.h"
#include "data/groups/series_list.h"
#include "data/series/alpha_series.h"
#include "data/series/series.h"
#include "output/table/table.h"
#include "matrix/objects/matrix_objects.h"
#include "output/views/group_spreadsheet.h"
#include "output/views/matrix_table.h"
#include "output/views/spread_sheet.h"
#include "ui/kit/dialog.h"
#include "ui/kit/dialog_template.h"
#include "ui/kit/font_base_dialog.h"
#include "ui/kit/property_sheet.h"
#include "ui/kit/window_registry.h"
#include "platform/device_context.h"
#include "ui/table/number_format_settings.h"
#include "ui/table/tab_border_display_list.h"
#include "ui/table/table_pane.h"

namespace {

// The position of an item is the value kept in the settings record, so 2 means "Center" here.
// Reordering or inserting an entry changes what stored values show, and the same holds for the
// vertical and kind lists below.
const char* const kJustifyItems[] = {"Auto", "Left", "Center", "Right"};
const char* const kVerticalItems[] = {"Top", "Center", "Bottom"};
// These entries must stay in step with the kind values, because NumberFormatControls uses the kind
// directly as an index. The numeric kinds come first and the date kinds from "Period" on, an order
// that FollowKind relies on when it splits them with one comparison.
const char* const kKindItems[] = {"Fixed characters", "Significant digits", "Fixed decimal", "Scientific notation",
                                  "Percentage", "Fraction", "Period", "Day", "Day-Time", "Time"};
// One label for each numeric kind, in the order of kKindItems: kind 4, "Percentage", reads
// "Decimal places:". Date kinds have no entry, so the array may be indexed only after the kind is
// known to be numeric.
const char* const kDigitsLabels[] = {"Number of chars:", "Number of digits:", "Decimal places:", "Number of digits:",
                                     "Decimal places:", "Max denom digits:"};

// The controls of a number-format record, shared by the Format page and the
// display-format dialog.
class NumberFormatControls {
public:
    // Only references are stored here and no control is touched, so a page may pass itself while
    // it is still being constructed. Both the dialog and the settings record must outlive this
    // object. The flag tablePage tells whether the vertical alignment and row height controls take
    // part; when it is false they are neither filled, loaded nor saved.
    NumberFormatControls(TDialog& dialog, NumberFormatSettings& settings, bool tablePage)
        : dialog_(dialog), settings_(settings), tablePage_(tablePage) {}

    // Puts the fixed lists into the combos and then lets Load select in them. The date combo is
    // missing here because its list depends on the kind and the day/month order, so FollowKind
    // fills it.
    void Fill() {
        dialog_.SetControlItems(kFormatKindCombo, std::vector<std::string>(std::begin(kKindItems), std::end(kKindItems)));
        dialog_.SetControlItems(kFormatJustifyCombo,
                                std::vector<std::string>(std::begin(kJustifyItems), std::end(kJustifyItems)));
        if (tablePage_)
            dialog_.SetControlItems(kFormatVerticalCombo,
                                    std::vector<std::string>(std::begin(kVerticalItems), std::end(kVerticalItems)));
        Load();
    }

    // Copies the record to the controls without refilling the fixed lists, which lets the Reset
    // button of the display-format dialog call it again on a dialog that is already open.
    void Load() {
        SetCombo(kFormatKindCombo, settings_.kind, kKindItems);
        SetCombo(kFormatJustifyCombo, settings_.justification, kJustifyItems);
        if (tablePage_) SetCombo(kFormatVerticalCombo, settings_.vertical, kVerticalItems);
        dialog_.SetControlText(kFormatWidthEdit, settings_.width);
        dialog_.SetControlText(kFormatIndentEdit, settings_.indent);
        if (tablePage_) dialog_.SetControlText(kFormatRowHeightEdit, settings_.rowHeight);
        dialog_.SetControlText(kFormatDigitsEdit, settings_.digits);
        dialog_.SetControlValue(kFormatEuropeanCheck, settings_.european);
        dialog_.SetControlValue(kFormatThousandsCheck, settings_.thousands);
        dialog_.SetControlValue(kFormatParensCheck, settings_.parentheses);
        dialog_.SetControlValue(kFormatPercentCheck, settings_.trailingPercent);
        dialog_.SetControlValue(kFormatTwoDigitYearCheck, settings_.twoDigitYear);
        // FollowKind works from kind_ and from the check boxes as they stand, so it has to come
        // last. Run earlier, it would choose the date list by an outdated day/month order, and the
        // loads above would bring back a third state it had just cleared.
        kind_ = settings_.kind;
        FollowKind();
    }

    // Reads the controls back as they are, including blank texts and third states, so a value that
    // differed among the cells and was not touched returns to the record in its "differs" form.
    void Save() {
        settings_.kind = dialog_.Control(kFormatKindCombo).value;
        settings_.justification = dialog_.Control(kFormatJustifyCombo).value;
        if (tablePage_) settings_.vertical = dialog_.Control(kFormatVerticalCombo).value;
        settings_.width = dialog_.ControlText(kFormatWidthEdit);
        settings_.indent = dialog_.ControlText(kFormatIndentEdit);
        if (tablePage_) settings_.rowHeight = dialog_.ControlText(kFormatRowHeightEdit);
        settings_.digits = dialog_.ControlText(kFormatDigitsEdit);
        settings_.european = dialog_.Control(kFormatEuropeanCheck).value;
        settings_.thousands = dialog_.Control(kFormatThousandsCheck).value;
        settings_.parentheses = dialog_.Control(kFormatParensCheck).value;
        settings_.trailingPercent = dialog_.Control(kFormatPercentCheck).value;
        settings_.twoDigitYear = dialog_.Control(kFormatTwoDigitYearCheck).value;
        // For a numeric or blank kind the date combo is disabled and may hold no valid choice, so
        // the picture loaded earlier stays in the record.
        if (settings_.kind >= kKindPeriod) settings_.dateFormat = dialog_.Control(kFormatDateCombo).value;
    }

    // True when the control was one of the record's.
    bool Changed(const DialogControl& control) {
        // The default digits depend on both the new and the previous kind, so kind_ may be updated
        // only after that call. An empty answer leaves the digits the user sees untouched.
        // FollowKind then runs with the new kind to switch the labels and the enabled controls.
        if (control.id == kFormatKindCombo) {
            const int chosen = control.value;
            const std::string digits = DefaultDigitsForKind(chosen, kind_);
            if (!digits.empty()) dialog_.SetControlText(kFormatDigitsEdit, digits);
            kind_ = chosen;
            FollowKind();
            return true;
        }
        // The picture list for these kinds is rebuilt when the day/month order changes, and the
        // chosen position is carried over: the third picture stays the third, now in the other
        // order.
        if (control.id == kFormatEuropeanCheck && kind_ >= kKindDay && kind_ <= kKindDayTime) {
            FillDateList(dialog_.Control(kFormatDateCombo).value);
            return true;
        }
        // This test relies on the ids from kFormatWidthEdit (2001) to kFormatVerticalCombo (2014)
        // being consecutive. The apply-to-series box (2015) and the Reset button (2016) lie
        // outside and give false. A new record control needs an id inside the range.
        return control.id >= kFormatWidthEdit && control.id <= kFormatVerticalCombo;
    }

private:
    // The template takes the array's length from its type, so the bounds check follows the list
    // when entries are added. A value outside the list, such as -1 for cells that differ, is still
    // stored in the control but shows as blank text.
    template <size_t N>
    void SetCombo(int id, int value, const char* const (&items)[N]) {
        dialog_.SetControlValue(id, value);
        dialog_.SetControlText(id, value >= 0 && value < static_cast<int>(N) ? items[value] : "");
    }

    // Asks for the pictures of the current kind and order. Only a checked box (1) selects the
    // day/month order; the third state (2) is treated like an unchecked one. If the wanted
    // position does not exist in the new list, no selection is made here.
    void FillDateList(int selected) {
        int count = 0;
        const char* const* pictures = DatePictureList(kind_, dialog_.Control(kFormatEuropeanCheck).value == 1, &count);
        std::vector<std::string> items(pictures, pictures + count);
        dialog_.SetControlItems(kFormatDateCombo, items);
        if (selected >= 0 && selected < count) {
            dialog_.SetControlValue(kFormatDateCombo, selected);
            dialog_.SetControlText(kFormatDateCombo, items[static_cast<size_t>(selected)]);
        }
    }

    // The controls follow the kind: numbers enable the digits and their
    // flags, dates the picture list.
    void FollowKind() {
        // A kind of -1, meaning the cells differ, is neither a date nor a number. Digits, numeric
        // flags and the date list are then all disabled until the user picks a kind.
        const bool date = kind_ >= kKindPeriod;
        const bool number = kind_ >= 0 && !date;
        dialog_.EnableControl(kFormatDigitsEdit, number);
        dialog_.EnableControl(kFormatParensCheck, number);
        dialog_.EnableControl(kFormatPercentCheck, number);
        dialog_.EnableControl(kFormatThousandsCheck, number);
        dialog_.EnableControl(kFormatDateCombo, date);
        if (number) dialog_.SetControlText(kFormatDigitsLabel, kDigitsLabels[kind_]);
        dialog_.ShowControl(kFormatTwoDigitYearCheck, date && kind_ != kKindTime ? kShowShow : kShowHide);
        // One check box serves two meanings: the decimal comma for numbers and the day/month order
        // for dates. Only its label changes with the kind, and it is hidden for "Time", where
        // neither applies.
        dialog_.ShowControl(kFormatEuropeanCheck, kind_ == kKindTime ? kShowHide : kShowShow);
        dialog_.SetControlText(kFormatEuropeanCheck, date ? "Day/month order" : "Comma as decimal");
        // A check box left in its third state is unchecked where its flag
        // means nothing for the kind.
        auto settle = [this](int id, bool meaningful) {
            if (!meaningful && dialog_.Control(id).value == 2) dialog_.SetControlValue(id, 0);
        };
        settle(kFormatParensCheck, number);
        settle(kFormatPercentCheck, number);
        settle(kFormatThousandsCheck, number);
        settle(kFormatTwoDigitYearCheck, date && kind_ != kKindTime);
        settle(kFormatEuropeanCheck, kind_ != kKindTime);
        // The position comes from the record and not from the combo, so switching to a number and
        // back to a date offers the recorded picture again, provided the new list is long enough
        // to hold it.
        if (date) FillDateList(settings_.dateFormat);
    }

    TDialog& dialog_;
    NumberFormatSettings& settings_;
    bool tablePage_;
    // The kind the controls are currently arranged for. It runs ahead of settings_.kind while the
    // dialog is open, since the record is not written until Save, and it supplies the previous
    // kind when the combo changes.
    int kind_ = -1;
};

// --- the sheet's pages ------------------------------------------------------------------------

class NumbFormatPage : public TPropertyPage {
public:
    NumbFormatPage(TPropertySheet* sheet, NumberFormatSettings* settings)
        : TPropertyPage(sheet, "TAB_NUMFORMAT"), settings_(settings), controls_(*this, *settings, true) {}
    int OnInitDialog() override {
        const int result = TPropertyPage::OnInitDialog();
        controls_.Fill();
        return result;
    }
    // Nothing is done when the exchange runs towards the controls, because OnInitDialog has
    // already filled them. The page accepts its input as typed and checks nothing here.
    bool DoDataExchange(bool save) override {
        if (save) controls_.Save();
        return true;
    }
    void OnControlChanged(const DialogControl& control) override { controls_.Changed(control); }

private:
    NumberFormatSettings* settings_;
    NumberFormatControls controls_;
};

// What the Font/Color page starts from and hands back.
struct FontPageState {
    // The font of the first selected cell, which the other cells are compared with. The three
    // blank flags below tell which of its parts are not shared by the whole selection and must
    // therefore be shown empty.
    LogFont font;
    bool faceBlank = false, sizeBlank = false, styleBlank = false;
    // 0 is off in all cells, 1 is on in all cells and 2 is mixed. After OK the same fields carry
    // the user's choice, and a remaining 2 means that each cell keeps its own setting.
    int strikeOut = 0, underline = 0;
    // kAutoColour also stands for cells whose colours differ. The colour alone therefore does not
    // tell whether something was picked; textChanged and fillChanged do.
    uint32_t textColour = kAutoColour, fillColour = kAutoColour;
    int doubleRule = 0;
    // Results.
    LogFont chosen;
    bool fontChanged = false, effectsChanged = false, textChanged = false, fillChanged = false;
    bool faceChosen = false, styleChosen = false;
    // Zero or less means that no common size was chosen, and the sizes of the cells are then left
    // alone.
    int sizePoints = 0;
};

class CFontPage : public TPropertyPage {
public:
    CFontPage(TPropertySheet* sheet, FontPageState* state)
        : TPropertyPage(sheet, "FONT_PAGE"),
          state_(state),
          chooser_(state->font, "Table font", this, state->textColour, state->fillColour) {}
    int OnInitDialog() override {
        const int result = TPropertyPage::OnInitDialog();
        chooser_.Fill(state_->faceBlank, state_->sizeBlank, state_->styleBlank, state_->strikeOut, state_->underline);
        SetControlValue(kFontPageDoubleRuleCheck, state_->doubleRule);
        return result;
    }
    // The results go back to the shared state only when saving. This overwrites the starting
    // colours and effects, so the caller must use the "changed" flags, and not a comparison with
    // the old values, to find out what the user did.
    bool DoDataExchange(bool save) override {
        if (!save) return true;
        state_->chosen = chooser_.Font();
        state_->fontChanged = chooser_.FontChanged();
        state_->effectsChanged = chooser_.EffectsChanged();
        state_->textChanged = chooser_.TextColourChanged();
        state_->fillChanged = chooser_.FillColourChanged();
        state_->textColour = chooser_.TextColour();
        state_->fillColour = chooser_.FillColour();
        state_->faceChosen = !chooser_.FaceBlank();
        state_->styleChosen = !chooser_.StyleBlank();
        state_->sizePoints = chooser_.SizePoints();
        state_->strikeOut = chooser_.StrikeOut();
        state_->underline = chooser_.Underline();
        // The double rule belongs to the page and not to the font chooser, and it has no "changed"
        // flag. The value 2 alone says that the cells should be left as they are.
        state_->doubleRule = Control(kFontPageDoubleRuleCheck).value;
        return true;
    }
    void OnControlChanged(const DialogControl& control) override { chooser_.OnControlChanged(control); }

private:
    FontPageState* state_;
    CFontBaseDlg chooser_;
};

// Edits the border record directly: each button click changes it at once, and the buttons and the
// preview are drawn from it. Cancelling still changes nothing in the table, because the record is
// the caller's local copy and is applied only after OK.
class TabBorderPage : public TPropertyPage {
public:
    TabBorderPage(TPropertySheet* sheet, BorderSettings* settings) : TPropertyPage(sheet, "TAB_BORDERS"), settings_(settings) {}
    int OnInitDialog() override {
        const int result = TPropertyPage::OnInitDialog();
        // The shape tells which inner lines the selection can have. Shape 0 is a single cell with
        // none, shape 1 has no inner vertical line and shape 2 no inner horizontal one. Buttons
        // for lines that cannot exist are hidden.
        const bool oneCell = settings_->shape == 0;
        if (oneCell) {
            ShowControl(kBorderInsideButton, kShowHide);
            ShowControl(kBorderInsideLabel, kShowHide);
        }
        if (oneCell || settings_->shape == 1) ShowControl(kBorderInnerVerticalButton, kShowHide);
        if (oneCell || settings_->shape == 2) ShowControl(kBorderInnerHorizontalButton, kShowHide);
        SetControlValue(kBorderDoubleCheck, settings_->doubleLine);
        ShowStates();
        return result;
    }
    bool DoDataExchange(bool save) override {
        if (save) {
            settings_->doubleLine = Control(kBorderDoubleCheck).value;
            settings_->RebuildMask();
        }
        return true;
    }
    bool OnCommand(int id) override {
        // A mixed line (2) goes to on with the first click, and from then on the button alternates
        // between 1 and 0.
        auto toggle = [](int& state) { state = state == 1 ? 0 : 1; };
        BorderSettings& s = *settings_;
        const bool inner = s.shape != 0;
        switch (id) {
        case kBorderTopButton: toggle(s.top); break;
        case kBorderBottomButton: toggle(s.bottom); break;
        case kBorderLeftButton: toggle(s.left); break;
        case kBorderRightButton: toggle(s.right); break;
        case kBorderInnerVerticalButton: toggle(s.innerVertical); break;
        case kBorderInnerHorizontalButton: toggle(s.innerHorizontal); break;
        case kBorderOutsideButton: {
            // The group button switches off only when all four sides are on. With top on and the
            // other three off, the first click turns all four on and the second turns all four
            // off.
            const int to = s.top == 1 && s.bottom == 1 && s.left == 1 && s.right == 1 ? 0 : 1;
            s.top = s.bottom = s.left = s.right = to;
            break;
        }
        case kBorderInsideButton: {
            const int to = s.innerHorizontal == 1 && s.innerVertical == 1 ? 0 : 1;
            if (s.shape != 1) s.innerVertical = to;
            if (s.shape != 2) s.innerHorizontal = to;
            break;
        }
        case kBorderAllButton: {
            // A line that the shape does not have counts as already on; otherwise a one-column or
            // one-row selection could never reach the "all on" state, and this button could not
            // switch the lines off again.
            const bool all = s.top == 1 && s.bottom == 1 && s.left == 1 && s.right == 1 &&
                             (!inner || ((s.shape == 1 || s.innerVertical == 1) && (s.shape == 2 || s.innerHorizontal == 1)));
            const int to = all ? 0 : 1;
            s.top = s.bottom = s.left = s.right = to;
            if (inner && s.shape != 1) s.innerVertical = to;
            if (inner && s.shape != 2) s.innerHorizontal = to;
            break;
        }
        default: return TPropertyPage::OnCommand(id);
        }
        // The mask is derived from the line states, and ShowStates reads it for the "all" button,
        // so it must be rebuilt first. Ids that are not border buttons have already returned
        // through the base class.
        s.RebuildMask();
        ShowStates();
        return true;
    }
    void OnControlChanged(const DialogControl& control) override {
        // The third state of the double line is left by one click, to off.
        if (control.id == kBorderDoubleCheck) settings_->doubleLine = control.value;
    }
    // The preview, drawn at the size of its control over the settings as
    // they stand: what OK applies.
    platform::DeviceContext* StripPicture(int controlId) const override {
        if (controlId != kBorderPreviewList || !HasControl(kBorderPreviewList)) return nullptr;
        const UiRect& rect = Control(kBorderPreviewList).rect;
        return StripPictureAt(controlId, rect.Width(), rect.Height());
    }
    // The returned picture belongs to the page and is valid only until the next call, which
    // replaces it, or until the page is destroyed. The size is raised to at least 1 by 1, so a
    // collapsed control does not ask for an empty image.
    platform::DeviceContext* StripPictureAt(int controlId, int width, int height) const override {
        if (controlId != kBorderPreviewList || !HasControl(kBorderPreviewList)) return nullptr;
        preview_ = platform::DeviceContext::CreateImage(std::max(width, 1), std::max(height, 1), 96);
        TabBorderDisplayList::Draw(*preview_, *settings_);
        return preview_.get();
    }

private:
    // Each button shows the bitmap of what a click does: add a line that is
    // off, delete one that is on.
    void ShowStates() {
        // The bitmap name is put together from the stem and the action: a top line that is on
        // gives "TAB_BORDTOP_DEL". A mixed line is not equal to 1 and shows "_ADD", which agrees
        // with the click turning it on.
        const BorderSettings& s = *settings_;
        auto show = [this](int id, const char* stem, bool on) {
            SetControlText(id, std::string("TAB_BORD") + stem + (on ? "_DEL" : "_ADD"));
        };
        show(kBorderTopButton, "TOP", s.top == 1);
        show(kBorderBottomButton, "BOT", s.bottom == 1);
        show(kBorderLeftButton, "LEFT", s.left == 1);
        show(kBorderRightButton, "RIGHT", s.right == 1);
        show(kBorderInnerVerticalButton, "VMID", s.innerVertical == 1);
        show(kBorderInnerHorizontalButton, "HMID", s.innerHorizontal == 1);
        show(kBorderOutsideButton, "OUTSIDE", s.top == 1 && s.bottom == 1 && s.left == 1 && s.right == 1);
        show(kBorderInsideButton, "INSIDE", s.innerHorizontal == 1 && s.innerVertical == 1);
        show(kBorderAllButton, "ALL", (s.setMask & 1) && s.innerHorizontal == 1 && s.innerVertical == 1);
    }

    BorderSettings* settings_;
    // Mutable because the picture methods are const but must keep the last image alive for the
    // caller who receives the bare pointer.
    mutable std::unique_ptr<platform::DeviceContext> preview_;
};

class TablePropertySheet : public TPropertySheet {
public:
    TablePropertySheet(TBaseWindow* owner, Table* table) : TPropertySheet(owner, "Table Options"), table_(table) {}
    // The sheet opens on the page last left for the same table.
    int OnInitDialog() override {
        TPropertySheet::OnInitDialog();
        // Page 0 is not activated explicitly, and a remembered number beyond the present page
        // count is ignored.
        const int start = table_->OptionsPage();
        if (start > 0 && start < PageCount()) SetActivePage(start);
        return 1;
    }
    // The page is remembered when the sheet is destroyed, after Cancel as well as OK, and a
    // negative index is stored as 0. The table must therefore still exist at that moment.
    ~TablePropertySheet() override { table_->SetOptionsPage(std::max(0, ActivePageIndex())); }

private:
    Table* table_;
};

// --- the display-format dialog -------------------------------------------------------------

class SerDisplayDialog : public TDialog {
public:
    // The false passed to the controls leaves out vertical alignment and row height, which this
    // dialog does not handle.
    SerDisplayDialog(TBaseWindow* owner, const char* templateName, NumberFormatSettings* settings)
        : TDialog(owner, templateName), settings_(settings), controls_(*this, *settings, false) {}
    int OnInitDialog() override {
        const int result = TDialog::OnInitDialog();
        controls_.Fill();
        // Not each template has to contain this box. Without it, the record's applyToSeries keeps
        // the value it came with, here and when saving.
        if (HasControl(kFormatApplyToSeriesCheck)) SetControlValue(kFormatApplyToSeriesCheck, settings_->applyToSeries);
        return result;
    }
    bool DoDataExchange(bool save) override {
        if (save) {
            controls_.Save();
            if (HasControl(kFormatApplyToSeriesCheck)) settings_->applyToSeries = Control(kFormatApplyToSeriesCheck).value;
        }
        return true;
    }
    bool OnCommand(int id) override {
        if (id == kFormatResetButton) {
            // The record is reloaded from the global default format, but whether to apply to the
            // series is a choice about this dialog and not part of a format, so it is carried
            // across. Load does not touch the box either, so the user's tick stays on screen.
            const int apply = settings_->applyToSeries;
            settings_->LoadFromFormat(GlobalDefaultCellFormat(), true, 0);
            settings_->applyToSeries = apply;
            controls_.Load();
            return true;
        }
        return TDialog::OnCommand(id);
    }
    void OnControlChanged(const DialogControl& control) override { controls_.Changed(control); }

private:
    NumberFormatSettings* settings_;
    NumberFormatControls controls_;
};

// The selection of the pane in table rows, clipped to the table.
bool SelectedBlock(TTableSubWindow& pane, int* c0, int* r0, int* c1, int* r1) {
    TTableWinSection* cells = pane.CellSection();
    Table* table = pane.GetTable();
    if (!cells || !table) return false;
    // The four numbers are first column, first row, last column and last row. Rows are display
    // rows and must be translated to table rows, while columns are used as they are. A last column
    // of 20 in a table of 8 columns is cut to 7.
    const int* s = cells->Selection();
    if (s[0] < 0 || s[1] < 0) return false;
    *c0 = s[0];
    *c1 = std::min(s[2], table->GetColumnCount() - 1);
    *r0 = cells->DisplayRowToTableRow(s[1]);
    *r1 = std::min(cells->DisplayRowToTableRow(s[3]), table->GetRowCount() - 1);
    // A selection wholly outside the table leaves the last index before the first after clipping.
    // The outputs have been written by then, so callers may use them only when the result is true.
    return *c0 <= *c1 && *r0 <= *r1;
}

}  // namespace

int ShowTableOptions(TTableSubWindow& pane, TBaseWindow* owner) {
    Table* table = pane.GetTable();
    int c0 = 0, r0 = 0, c1 = 0, r1 = 0;
    if (!table || !SelectedBlock(pane, &c0, &r0, &c1, &r1)) return 0;
    NumberFormatSettings formats;
    // This call takes the row before the column, while the border record and most cell calls below
    // take the column first. Mixing them up compiles without complaint and reads the wrong block.
    formats.LoadFromTable(*table, r0, c0, r1, c1);
    FontPageState font;
    font.font = table->GetCellLogFont(c0, r0);
    bool first = true;
    int doubleOn = 0, doubleOff = 0, strike[2] = {0, 0}, under[2] = {0, 0};
    for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
            const LogFont f = table->GetCellLogFont(c, r);
            const uint32_t text = table->GetCellTextColour(c, r), fill = table->GetCellBackColour(c, r);
            // The first cell sets the reference and the others can only blank out parts of it.
            // Once a colour has become kAutoColour it stays so: with red, blue, red, the second
            // cell resets it and the third differs from kAutoColour and resets it again.
            if (first) {
                font.textColour = text;
                font.fillColour = fill;
                first = false;
            } else {
                // The conversion to a string compares the characters of the two face names and not
                // their addresses.
                if (std::string(f.faceName) != font.font.faceName) font.faceBlank = true;
                if (f.height != font.font.height) font.sizeBlank = true;
                if (f.weight != font.font.weight || f.italic != font.font.italic) font.styleBlank = true;
                if (text != font.textColour) font.textColour = kAutoColour;
                if (fill != font.fillColour) font.fillColour = kAutoColour;
            }
            ++strike[f.strikeOut ? 1 : 0];
            ++under[f.underline ? 1 : 0];
            if (table->GetCellFlags(c, r) & kCellDoubleRule) ++doubleOn;
            else ++doubleOff;
        }
    }
    // Turns the counts of cells without and with an effect into a check box state: {3, 2} gives 2
    // for mixed, {0, 5} gives 1 and {5, 0} gives 0.
    auto state = [](const int counts[2]) { return counts[0] && counts[1] ? 2 : counts[1] ? 1 : 0; };
    font.strikeOut = state(strike);
    font.underline = state(under);
    font.doubleRule = doubleOn && doubleOff ? 2 : doubleOn ? 1 : 0;
    BorderSettings borders;
    borders.LoadFromTable(*table, c0, r0, c1, r1);
    const BorderSettings loadedBorders = borders;

    // The pages keep pointers to formats, font and borders, so these locals must live longer than
    // the sheet. Everything the user does is collected in them, and the table itself is not
    // changed while the sheet is open.
    auto sheet = std::make_unique<TablePropertySheet>(owner, table);
    sheet->AddPage(new NumbFormatPage(sheet.get(), &formats));
    sheet->AddPage(new CFontPage(sheet.get(), &font));
    sheet->AddPage(new TabBorderPage(sheet.get(), &borders));
    const int result = sheet->DoModal();
    // The sheet is destroyed before the changes are applied, which also stores the page it was
    // left on. The result has to be fetched before this.
    sheet.reset();
    if (result != kIdOk) return 2;

    table->MarkModified();
    formats.ApplyToTable(*table, r0, c0, r1, c1);
    pane.ApplyLines(borders.setMask, borders.ClearMask(), 0);
    (void)loadedBorders;
    // The ask for an automatic colour is turned into the window's own text colour, and likewise
    // for the fill below, before it reaches the cells.
    if (font.textChanged) pane.ApplyTextColor(font.textColour == kAutoColour ? kWindowTextColour : font.textColour);
    if (font.fillChanged) pane.ApplyFillColor(font.fillColour == kAutoColour ? kWindowColour : font.fillColour);
    if (font.fontChanged) {
        // Only parts that hold a definite choice enter the mask: 1 for the face, 2 for the size
        // and 0x14 for the style. Face and size without a style give 3, so bold and italic stay as
        // they are in each cell.
        int mask = 0;
        if (font.faceChosen) mask |= 1;
        if (font.sizePoints > 0) mask |= 2;
        if (font.styleChosen) mask |= 0x14;
        if (mask) pane.ApplyFont(font.chosen, mask, false);
        // Only error code 1 ends the apply; another pending error is left as it is and the steps
        // go on. Formats, lines and colours have been applied by this point and are not taken
        // back.
        if (ErrorPending() && ErrorCode() == 1) {
            // A user break during the font step ends the apply quietly.
            ClearError();
            return 1;
        }
    }
    if (font.effectsChanged) {
        // Works cell by cell because the cells may have different fonts. Each font is read after
        // ApplyFont has run, so a newly chosen face is kept, and an effect still at 2 leaves the
        // cell's own value in place.
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) {
                LogFont cellFont = table->GetCellLogFont(c, r);
                if (font.strikeOut != 2) cellFont.strikeOut = static_cast<uint8_t>(font.strikeOut);
                if (font.underline != 2) cellFont.underline = static_cast<uint8_t>(font.underline);
                table->SetFont(c, r, c, r, cellFont, 0, 63);
            }
    }
    // A definite state is written to the whole block even if the user never touched the box. That
    // does no harm, since 0 or 1 at the start already meant that all cells agreed.
    if (font.doubleRule != 2) {
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) {
                if (font.doubleRule) table->AddCellFlagsAt(c, r, kCellDoubleRule);
                else table->ClearCellFlagsAt(c, r, kCellDoubleRule);
            }
    }
    pane.RebuildCells();
    return 1;
}

int ShowDisplayFormatDialog(TTableSubWindow& pane) {
    Table* table = pane.GetTable();
    TTableWinSection* cells = pane.CellSection();
    if (!table || !cells) return 0;
    const int* s = cells->Selection();
    // The display formats the selected columns stand for, with their series.
    std::vector<CellFormat*> formats;
    std::vector<series*> members;
    nvMatrix* matrix = nullptr;
    auto* group = dynamic_cast<GroupSpreadSheet*>(table);
    auto* sheet = dynamic_cast<SpreadSheet*>(table);
    if (group) {
        const bool transposed = group->Transposed();
        // Index 0 along the members is skipped, as it holds no member. In a transposed sheet the
        // members run down the rows, so the row part of the selection counts instead of the
        // columns.
        const int first = std::max(1, transposed ? s[1] : s[0]);
        const int last = transposed ? s[3] : s[2];
        for (int along = first; along <= last; ++along) {
            const int member = transposed ? group->MemberAt(1, along) : group->MemberAt(along, 1);
            // A selection may reach past the last member; such positions are passed over rather
            // than ending the loop.
            if (member < 0 || member >= group->Group()->Count()) continue;
            formats.push_back(&group->Group()->GetElementFormat(member));
            members.push_back(dynamic_cast<series*>(group->Group()->GetMember(member)));
        }
    } else if (sheet) {
        if (auto* shown = dynamic_cast<series*>(sheet->Source())) {
            // Here the edited format is the series' own. The member entry stays null because there
            // is no second format that applyToSeries would have to reach.
            formats.push_back(&shown->cellFormat);
            members.push_back(nullptr);
        } else if (auto* matrixSheet = dynamic_cast<MatrixTable*>(table); matrixSheet && matrixSheet->Matrix()) {
            // A matrix sheet shows every element under the matrix's one format.
            matrix = matrixSheet->Matrix();
            formats.push_back(&matrix->cellFormat);
            members.push_back(nullptr);
        }
    }
    if (formats.empty()) return 0;
    NumberFormatMerge merge;
    bool allAlpha = true;
    for (size_t i = 0; i < formats.size(); ++i) {
        // For a single series the member entry is null, so the sheet's source is asked instead. A
        // matrix gives no alpha series and counts as numeric.
        series* member = members[i] ? members[i] : (sheet ? dynamic_cast<series*>(sheet->Source()) : nullptr);
        const bool alpha = dynamic_cast<seriesAlpha*>(member) != nullptr;
        allAlpha = allAlpha && alpha;
        merge.Add(*formats[i], true, 0, !alpha);
    }
    NumberFormatSettings settings = merge.Result();
    settings.alphaOnly = allAlpha ? 1 : 0;
    // The alpha template is used only if all formats belong to alpha series; one numeric member in
    // a group is enough to bring up the full group dialog.
    const char* templateName = allAlpha ? "TAB_SERFORMAT_ALPHA" : group ? "TAB_GRPFORMAT" : "TAB_SERFORMAT";
    if (RunModalDialog(new SerDisplayDialog(pane.Owner(), templateName, &settings), 1) != kIdOk) return 0;
    for (size_t i = 0; i < formats.size(); ++i) {
        settings.ApplyToFormat(*formats[i], 0);
        // A group view has its own format for each member. With the box ticked, the same settings
        // are also written to the series itself, which is then marked as modified separately from
        // the group.
        if (group && settings.applyToSeries && members[i]) {
            settings.ApplyToFormat(members[i]->cellFormat, 0);
            members[i]->MarkModified();
        }
    }
    if (group) group->Group()->MarkModified();
    if (matrix) matrix->MarkModified();
    // The formats of the series may show in other windows too, so all of them are refreshed, not
    // just this pane.
    if (settings.applyToSeries) UpdateAllWindows(0);
    pane.RebuildCells();
    return 1;
}

// Error 1526, raised only here.
constexpr int kErrorNoCellForFormat = 1526;

void EditTableCellFormats(Table* table) {
    // A null table falls through as a null window and a null pane, so it ends in the same error
    // message as a table without a current cell.
    TBaseWindow* window = table ? TheWindowRegistry().FindObjectWindow(nullptr, table, kWindowObject) : nullptr;
    auto* pane = window ? dynamic_cast<TTableSubWindow*>(window->Pane()) : nullptr;
    if (!pane || !pane->CellSection() || pane->CellSection()->CurrentColumn() < 0 ||
        pane->CellSection()->CurrentRow() < 0) {
        SetError(kErrorNoCellForFormat);
        ShowError();
        return;
    }
    bool switchAfter = false;
    // When edit mode is refused the function ends here and reports nothing itself. Otherwise
    // switchAfter records whether the mode has to be switched once the sheet is closed, which
    // happens after OK and Cancel alike.
    if (!pane->EnsureEditMode("edit highlighted cell format(s)?", &switchAfter)) return;
    ShowTableOptions(*pane, nullptr);
    if (switchAfter) pane->SwitchEditModeOn();
}
