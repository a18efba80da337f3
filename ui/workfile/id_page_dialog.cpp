// The dialog of a page made from identifier series.
#include "ui/workfile/id_page_dialog.h"

#include <cctype>
#include <string>
#include <vector>

#include "ui/kit/control_rows.h"
#include "workfile/restructure/page_from_ids.h"

namespace {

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
const char* const kFrequencyLetters[] = {"A", "S", "Q", "M", "W", "5", "7", "U"};

int FrequencyIndex(const std::string& text) {
    const char first = text.empty() ? 'A' : static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    const char letter = first == 'D' ? '5' : first;
    for (int i = 0; i < 8; ++i)
        if (kFrequencyLetters[i][0] == letter) return i;
    return 0;  // no frequency yet: annual
}

void AddTemplate() {
    ControlRows add;
    using K = ControlKind;
    add(6169, K::kStatic, "Method:", 10, 10, 80, 14);
    add(kMethodList, K::kComboBox, "", 100, 8, 310, 20);
    add(kDateIdLabel, K::kStatic, "Date ID series:", 10, 40, 90, 14);
    add(kDateIdEdit, K::kEdit, "", 100, 38, 310, 18);
    add(kIdLabel, K::kStatic, "Cross ID series:", 10, 64, 90, 14);
    add(kIdEdit, K::kEdit, "", 100, 62, 310, 18);
    add(kPagesLabel, K::kStatic, "ID page:", 10, 88, 90, 14);
    add(kPagesEdit, K::kEdit, "", 100, 86, 310, 18);
    add(kCrossIdLabel, K::kStatic, "ID2 series:", 10, 112, 90, 14);
    add(kCrossIdEdit, K::kEdit, "", 100, 110, 310, 18);
    add(kCrossPageLabel, K::kStatic, "ID2 page:", 10, 136, 90, 14);
    add(kCrossPageEdit, K::kEdit, "", 100, 134, 310, 18);
    add(kFrequencyLabel, K::kStatic, "Frequency:", 10, 160, 90, 14);
    add(kFrequencyList, K::kComboBox, "", 100, 158, 150, 20);
    add(kStartLabel, K::kStatic, "Start date:", 10, 184, 90, 14);
    add(kStartEdit, K::kEdit, "", 100, 182, 150, 18);
    add(kEndLabel, K::kStatic, "End date:", 10, 208, 90, 14);
    add(kEndEdit, K::kEdit, "", 100, 206, 150, 18);
    add(6043, K::kStatic, "Sample:", 10, 232, 90, 14);
    add(kSampleEdit, K::kEdit, "", 100, 230, 310, 18);
    add(6192, K::kStatic, "Workfile:", 10, 256, 90, 14);
    add(kWorkfileEdit, K::kEdit, "", 100, 254, 150, 18);
    add(6193, K::kStatic, "Page:", 260, 256, 40, 14);
    add(kPageEdit, K::kEdit, "", 300, 254, 110, 18);
    add(1, K::kDefaultButton, "OK", 250, 296, 75, 23);
    add(2, K::kButton, "Cancel", 335, 296, 75, 23);
    RegisterDialogTemplate("WF_INDEX_CREATE", "Workfile Create by ID", 420, 330, add.rows);
}

}  // namespace

WFIndexCreateDialog::WFIndexCreateDialog(TBaseWindow* owner, IdPageSpec* spec)
    : TDialog(owner, "WF_INDEX_CREATE"), spec_(spec), pageMode_(spec->workfileName.empty()) {}

int WFIndexCreateDialog::OnInitDialog() {
    SetControlItems(kMethodList,
                    {"Unique values of ID series from one page", "Union of common ID series from multiple pages",
                     "Intersection of common ID series from multiple pages", "Cross of two non-date ID series",
                     "Cross of one date and one non-date ID series", "Cross of ID series with a date range"});
    SetControlValue(kMethodList, spec_->method);
    SetControlItems(kFrequencyList, kFrequencyNames);
    SetControlValue(kFrequencyList, FrequencyIndex(spec_->rangeFrequency));
    TDialog::OnInitDialog();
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
        spec_->method = method >= IdPageSpec::kUnique && method <= IdPageSpec::kCrossRange ? method : spec_->method;
        const int frequency = Control(kFrequencyList).value;
        spec_->rangeFrequency = kFrequencyLetters[frequency >= 0 && frequency < 8 ? frequency : 0];
        // Fields a method does not read are not handed to it.
        if (spec_->method == IdPageSpec::kCross || spec_->method == IdPageSpec::kCrossRange) spec_->dateId.clear();
        if (spec_->method == IdPageSpec::kCrossDate) spec_->ids.clear();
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

void WFIndexCreateDialog::Layout(int method) {
    auto show = [this](std::initializer_list<int> ids, bool shown) {
        for (int id : ids) ShowControl(id, shown ? kShowShow : kShowHide);
    };
    const bool cross = method == IdPageSpec::kCross || method == IdPageSpec::kCrossDate;
    const bool range = method == IdPageSpec::kCrossRange;
    show({kCrossIdLabel, kCrossIdEdit, kCrossPageLabel, kCrossPageEdit}, cross);
    show({kFrequencyLabel, kFrequencyList, kStartLabel, kStartEdit, kEndLabel, kEndEdit}, range);
    show({kDateIdLabel, kDateIdEdit}, !range && method != IdPageSpec::kCross);
    show({kIdLabel, kIdEdit}, method != IdPageSpec::kCrossDate);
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

void RegisterIdPageDialog() { AddTemplate(); }
