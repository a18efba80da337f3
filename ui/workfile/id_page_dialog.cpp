// The dialog of a page made from identifier series (its template is
// templates/id_page_dialog.dlg).
#include "ui/workfile/id_page_dialog.h"

#include <cctype>
#include <string>
#include <vector>

#include "workfile/restructure/page_from_ids.h"

namespace {

// Edits an IdPageSpec in a modal dialog. Opening fills the method and frequency lists, selects the
// entries that match the spec and lets Layout show and label the fields of that method. Picking
// another method only runs Layout again; the spec is written when DoDataExchange is called to
// save. That call moves the edit texts, reads both lists and empties the fields the method has no
// use for. The spec is the caller's own object, held by pointer and changed in place, so it must
// outlive the dialog.
constexpr int kMethodList = 6170;
constexpr int kDateIdEdit = 6171, kIdEdit = 6172, kCrossIdEdit = 6173;
constexpr int kPagesEdit = 6174, kCrossPageEdit = 6175;
constexpr int kStartEdit = 6176, kEndEdit = 6177, kFrequencyList = 6178;
constexpr int kSampleEdit = 6044, kWorkfileEdit = 1269, kPageEdit = 1268;
// The labels beside the fields.
constexpr int kIdLabel = 6181, kCrossIdLabel = 6182, kDateIdLabel = 6183, kPagesLabel = 6184,
              kCrossPageLabel = 6185, kStartLabel = 6186, kEndLabel = 6187, kFrequencyLabel = 6188;

// The frequency list's entries and the letters PAGECREATE reads for them.
const std::vector<std::string> kFrequencyNames = {"Annual", "Semiannual", "Quarterly", "Monthly", "Weekly",
                                                  "Daily-5 day week", "Daily-7 day week", "Integer date"};
// Entry i is the letter for kFrequencyNames[i]. Both lists must keep the same order and the same
// eight entries, because FrequencyIndex and DoDataExchange use a literal 8 as the bound.
const char* const kFrequencyLetters[] = {"A", "S", "Q", "M", "W", "5", "7", "U"};

// Turns the spec's frequency text into a list position by its first character, whatever its case:
// "monthly" gives 'M' and so 3. The cast to unsigned char is needed because toupper is undefined
// for negative char values. A letter outside the table ends at 0, like an empty text.
int FrequencyIndex(const std::string& text) {
    const char first = text.empty() ? 'A' : static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    // No table entry begins with 'D', so a text such as "Daily" is taken as the five-day week,
    // position 5; only a leading '7' reaches position 6.
    const char letter = first == 'D' ? '5' : first;
    for (int i = 0; i < 8; ++i)
        if (kFrequencyLetters[i][0] == letter) return i;
    return 0;  // no frequency yet: annual
}

}  // namespace

// The mode is settled once, from the workfile name at construction. An empty name means page mode,
// and nothing done in the dialog changes that later. The spec is dereferenced here, so it may not
// be null.
WFIndexCreateDialog::WFIndexCreateDialog(TBaseWindow* owner, IdPageSpec* spec)
    : TDialog(owner, "WF_INDEX_CREATE"), spec_(spec), pageMode_(spec->workfileName.empty()) {}

int WFIndexCreateDialog::OnInitDialog() {
    SetControlItems(kMethodList,
                    {"Unique values of ID series from one page", "Union of common ID series from multiple pages",
                     "Intersection of common ID series from multiple pages", "Cross of two non-date ID series",
                     "Cross of one date and one non-date ID series", "Cross of ID series with a date range"});
    // The method code doubles as the list position, so the entries above must stay in the order of
    // the IdPageSpec method codes.
    SetControlValue(kMethodList, spec_->method);
    SetControlItems(kFrequencyList, kFrequencyNames);
    SetControlValue(kFrequencyList, FrequencyIndex(spec_->rangeFrequency));
    TDialog::OnInitDialog();
    // In page mode the field is disabled and DoDataExchange skips it as well, so the spec's
    // workfile name stays empty.
    EnableControl(kWorkfileEdit, pageMode_ ? 0 : 1);
    Layout(spec_->method);
    return 1;
}

bool WFIndexCreateDialog::DoDataExchange(bool save) {
    ExchangeEditString(*this, save, kDateIdEdit, spec_->dateId, 127);
    ExchangeEditString(*this, save, kIdEdit, spec_->ids, 255);
    ExchangeEditString(*this, save, kPagesEdit, spec_->idPages, 255);
    ExchangeEditString(*this, save, kCrossIdEdit, spec_->crossIds, 127);
    ExchangeEditString(*this, save, kCrossPageEdit, spec_->crossPage, 31);
    ExchangeEditString(*this, save, kStartEdit, spec_->rangeStart, 31);
    ExchangeEditString(*this, save, kEndEdit, spec_->rangeEnd, 31);
    ExchangeEditString(*this, save, kSampleEdit, spec_->sample, 2047);
    ExchangeEditString(*this, save, kPageEdit, spec_->pageName, 31);
    if (!pageMode_) ExchangeEditString(*this, save, kWorkfileEdit, spec_->workfileName, 255);
    if (save) {
        const int method = Control(kMethodList).value;
        // A list value outside kUnique to kCrossRange keeps the method the spec already had.
        spec_->method = method >= IdPageSpec::kUnique && method <= IdPageSpec::kCrossRange ? method : spec_->method;
        const int frequency = Control(kFrequencyList).value;
        // Stores the letter and not the list text: position 3 gives "M". A position outside 0 to 7
        // becomes annual. The letter maps back to the same position through FrequencyIndex when
        // the dialog is opened again.
        spec_->rangeFrequency = kFrequencyLetters[frequency >= 0 && frequency < 8 ? frequency : 0];
        // Fields a method does not read are not handed to it.
        if (spec_->method == IdPageSpec::kCross || spec_->method == IdPageSpec::kCrossRange) spec_->dateId.clear();
        if (spec_->method == IdPageSpec::kCrossDate) spec_->ids.clear();
        // The comparison relies on kUnique and the union method being numbered below or at
        // kIntersection, ahead of the crosses. These methods and the cross with a range have no
        // second identifier series or page.
        if (spec_->method <= IdPageSpec::kIntersection || spec_->method == IdPageSpec::kCrossRange) {
            spec_->crossIds.clear();
            spec_->crossPage.clear();
        }
    }
    return true;
}

void WFIndexCreateDialog::OnControlChanged(const DialogControl& control) {
    if (control.id == kMethodList && control.value >= 0) Layout(control.value);
}

// Works on visibility and label texts only. What was typed into a hidden field stays there, so
// switching the method back brings it up again; clearing is left to DoDataExchange on save.
void WFIndexCreateDialog::Layout(int method) {
    auto show = [this](std::initializer_list<int> ids, bool shown) {
        for (int id : ids) ShowControl(id, shown ? kShowShow : kShowHide);
    };
    const bool cross = method == IdPageSpec::kCross || method == IdPageSpec::kCrossDate;
    const bool range = method == IdPageSpec::kCrossRange;
    show({kCrossIdLabel, kCrossIdEdit, kCrossPageLabel, kCrossPageEdit}, cross);
    show({kFrequencyLabel, kFrequencyList, kStartLabel, kStartEdit, kEndLabel, kEndEdit}, range);
    // The date identifier is offered for unique, union, intersection and the date cross; a range
    // supplies its dates through the start and end fields instead.
    show({kDateIdLabel, kDateIdEdit}, !range && method != IdPageSpec::kCross);
    show({kIdLabel, kIdEdit}, method != IdPageSpec::kCrossDate);
    // Each case sets labels of fields that are visible for its method. A new method needs both its
    // place in the visibility tests above and a case here, otherwise it gets the default wording.
    switch (method) {
    case IdPageSpec::kCross:
        SetControlText(kIdLabel, "ID1 series:");
        SetControlText(kCrossIdLabel, "ID2 series:");
        SetControlText(kPagesLabel, "ID1 page:");
        SetControlText(kCrossPageLabel, "ID2 page:");
        break;
    case IdPageSpec::kCrossDate:
        SetControlText(kDateIdLabel, "Date ID series:");
        SetControlText(kCrossIdLabel, "Cross ID series:");
        SetControlText(kPagesLabel, "Date page:");
        SetControlText(kCrossPageLabel, "Cross page:");
        break;
    case IdPageSpec::kCrossRange:
        SetControlText(kIdLabel, "ID series:");
        SetControlText(kPagesLabel, "ID page:");
        SetControlText(kStartLabel, "Start date:");
        SetControlText(kEndLabel, "End date:");
        break;
    // Unique, union and intersection share this case, and only unique reads a single page.
    default:
        SetControlText(kIdLabel, "Cross ID series:");
        SetControlText(kDateIdLabel, "Date ID series:");
        SetControlText(kPagesLabel, method == IdPageSpec::kUnique ? "ID page:" : "Multiple pages:");
        break;
    }
}

int RunIdPageDialog(IdPageSpec& spec) {
    return RunModalDialog(new WFIndexCreateDialog(nullptr, &spec), 1) == kIdOk ? 1 : 0;
}
