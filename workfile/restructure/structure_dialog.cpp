// The structure dialog's record and its loop.
#include "workfile/restructure/structure_dialog.h"

#include <cctype>
#include <cstdlib>

#include "core/text/current_error.h"
#include "workfile/pages/page_creation.h"
#include "workfile/pages/page_creation_dialog_records.h"
#include "workfile/pages/wf_structure.h"
#include "workfile/pages/workfile.h"
#include "workfile/restructure/page_restructure.h"

namespace {

constexpr int kUndatedIndex = 7;

std::string Clean(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    std::string trimmed = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    for (char& c : trimmed) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return trimmed;
}

}  // namespace


void WFStructDialogData::FillFromPage(workfile* source) {
    page = source ? source : ActivePageOf(GetCurrentWorkfile());
    dateSeries.clear();
    panelDateSeries.clear();
    crossSeries.clear();
    idSeries.clear();
    dateFrequencyIndex = 0;
    if (!page || !page->structure) return;
    const WFStructure& s = *page->structure;
    const int frequencyIndex0 = CreationIndexOfFrequency(page->GetFrequency());
    bool dated = false;
    int dimensions = 0;
    if (s.ids) {
        std::string others;
        for (int d = s.ids->dimCount - 1; d >= 0; --d) {
            if (d == s.ids->dateDim) dateSeries = panelDateSeries = s.ids->names[d];
            else others += s.ids->names[d] + " ";
        }
        crossSeries = idSeries = others;
        dated = s.ids->dateDim >= 0;
        dimensions = s.ids->dimCount;
    }
    if (s.hasIds) {
        frequencyIndex = initialFrequencyIndex = kUndatedIndex;
        type = dated ? (dimensions > 1 ? 3 : 2) : (dimensions > 1 ? 5 : 4);
        if (page->GetFrequency() != kFrequencyUndated) dateFrequencyIndex = 1 + frequencyIndex0;
        startDate = "1";
        endDate = std::to_string(page->obsCount);
    } else {
        startDate = s.FormatDate(s.firstDate);
        endDate = s.FormatDate(s.lastDate);
        if (page->GetFrequency() != kFrequencyUndated) {
            startDate = page->FormatObsLabel(0);
            endDate = page->FormatObsLabel(page->obsCount - 1);
        }
        type = s.IsUnstructured() ? 0 : 1;
        frequencyIndex = initialFrequencyIndex = frequencyIndex0;
    }
    initialType = type;
    observations = std::to_string(page->obsCount);
    idStart = "@first";
    idEnd = "@last";
    balanceBetween = undatedBalanceBetween = 1;
    balanceStarts = balanceEnds = undatedBalanceStarts = undatedBalanceEnds = 0;
    insertRegularGaps = insertGaps = 0;
}

bool WFStructDialogData::ReadRegular(int* frequency, std::string* start, std::string* end) const {
    *start = Clean(startDate);
    *end = Clean(endDate);
    *frequency = FrequencyOfCreationIndex(frequencyIndex);
    if (start->empty() || end->empty()) {
        SetError(kErrorStartEndMissing);
        return false;
    }
    return true;
}

bool WFStructDialogData::ReadIdentifiers(std::string* cross, std::string* date, int* frequency, std::string* start,
                                         std::string* end, bool* gaps, bool* starts, bool* ends,
                                         bool* notRegular) const {
    *start = idStart;
    *end = idEnd;
    *frequency = dateFrequencyIndex == 0 ? kFrequencyNone : FrequencyOfCreationIndex(dateFrequencyIndex - 1);
    cross->clear();
    date->clear();
    switch (type) {
    case 2:
        *date = dateSeries;
        *gaps = insertGaps != 0;
        *starts = *ends = true;
        *notRegular = false;
        break;
    case 3:
        *cross = crossSeries;
        *date = panelDateSeries;
        *gaps = balanceBetween || insertRegularGaps;
        *starts = balanceStarts != 0;
        *ends = balanceEnds != 0;
        *notRegular = !insertRegularGaps;
        break;
    default:
        *cross = idSeries;
        *gaps = undatedBalanceBetween != 0;
        *starts = undatedBalanceStarts != 0;
        *ends = undatedBalanceEnds != 0;
        *notRegular = true;
        *start = "@FIRST";
        *end = "@LAST";
        break;
    }
    *cross = Clean(*cross);
    *date = Clean(*date);
    *start = Clean(*start);
    *end = Clean(*end);
    if ((type == 2 || type == 3) && date->empty()) {
        SetError(kErrorNoDateIndex);
        return false;
    }
    if (type >= 3 && cross->empty()) {
        SetError(kErrorNoCrossSectionIndex);
        return false;
    }
    if (start->empty() || end->empty()) {
        SetError(kErrorStartEndMissing);
        return false;
    }
    return true;
}

int EditStructureDialog() {
    if (!HasDialog("WF_STRUCT_COMB")) {
        SetErrorWithChars(kErrorIncompleteInBatch, "PAGESTRUCT", "");
        return 0;
    }
    WFStructDialogData data;
    data.FillFromPage(nullptr);
    workfile* page = data.page;
    if (!page || !page->structure) return 0;
    for (;;) {
        if (RunDialog("WF_STRUCT_COMB", data) != kDialogOk) return 0;
        WFStructure& s = *page->structure;
        s.unstructured = 0;
        if (data.type == 0) {
            char* stop = nullptr;
            const std::string text = Clean(data.observations);
            long count = std::strtol(text.c_str(), &stop, 10);
            if (text.empty() || (stop && *stop)) count = -1;
            if (count == page->obsCount || count < 1) page->SetUndatedStructure();
            else SetRegularFrequency(page, kFrequencyUndated, "1", text, true);
            if (!ErrorPending() && page->GetFrequency() == kFrequencyUndated && page->FormatObsLabel(0) == "1")
                s.unstructured = 1;
        } else if (data.type == 1) {
            int frequency = kFrequencyNone;
            std::string start, end;
            if (data.ReadRegular(&frequency, &start, &end))
                SetRegularFrequency(page, frequency, start, end, data.initialType == 0);
        } else {
            IdentifierRequest request;
            bool gaps = false, starts = false, ends = false, notRegular = true;
            if (data.ReadIdentifiers(&request.crossText, &request.dateText, &request.frequency, &request.start,
                                     &request.end, &gaps, &starts, &ends, &notRegular)) {
                request.gaps = gaps;
                request.starts = starts;
                request.ends = ends;
                request.notRegular = notRegular;
                SetIdentifierStructure(page, request);
            }
        }
        if (!ErrorPending()) return 1;
        ShowError();
        ClearError();
    }
}
