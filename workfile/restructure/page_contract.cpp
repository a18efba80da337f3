// PAGECONTRACT: compacting a page to the observations of a sample and
// restructuring it by what still identifies them.
#include "workfile/restructure/page_contract.h"

#include <vector>

#include "core/lists/object_list.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "data/dates/date_calendar.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "workfile/pages/wf_structure.h"
#include "workfile/pages/workfile.h"
#include "workfile/restructure/identifier_structure.h"
#include "workfile/restructure/page_combination.h"
#include "workfile/restructure/structure_questions.h"

namespace {

// Moves the kept observations of the stored series, in order, to the front.
void CompactSeries(workfile* page, const std::vector<char>& keep) {
    // Works in place from front to back: the target row never passes the row being read, so no
    // value is overwritten before it has moved. With keep 0, 1, 0, 1, row 1 goes to row 0 and row
    // 3 to row 1. Rows past the kept ones still hold old values until ContractPage resizes the
    // page.
    for (int index = 0; page->objects && index < page->objects->Count(); ++index) {
        object* member = page->objects->At(index);
        if (!member->IsNamedObject()) continue;
        auto* named = static_cast<nobject*>(member);
        const int type = named->GetTypeCode();
        if (type != kTypeSeries && type != kTypeAlpha) continue;
        auto* values = static_cast<series*>(named);
        if (values->Kind() != kSeriesStored && values->Kind() != 1) continue;
        int to = 0;
        for (int from = 0; from < page->obsCount; ++from) {
            if (!keep[static_cast<size_t>(from)]) continue;
            if (to != from) {
                if (type == kTypeAlpha) {
                    // The text is held in its own string before the same series is written to.
                    const std::string text = values->GetText(from).c_str();
                    values->SetText(to, text.c_str(), 1);
                } else {
                    values->SetValue(to, values->Value(from));
                }
            }
            ++to;
        }
    }
}

}  // namespace

std::string ContractQuestion(int dropped) {
    return "Contraction will drop " + std::to_string(dropped) + " observations from the workfile.\n\nContinue?";
}

int ContractPage(workfile* page, const std::string* sampleText) {
    if (ErrorPending() || !page) return 0;
    page = page->ActivePage();
    MakePageCurrent(page);
    // Read before the page is made undated, because the restructure at the end needs it.
    const int frequency = page->GetFrequency();
    std::string text = sampleText ? *sampleText : std::string(page->pageSample->GetText(false).c_str());
    std::vector<char> keep;
    int kept = 0;
    if (!SampleMask(page, text, &keep, &kept)) return 0;
    const int n = page->obsCount;
    if (kept == n) return 1;
    if (kept == 0) {
        SetError(kErrorContractionEmpty);
        return 0;
    }
    // Last exit before series are added or moved; the checks above must stay ahead of it.
    if (!AskYesNo(ContractQuestion(n - kept))) return 0;

    std::string dateName;
    std::vector<std::string> crossNames;
    if (!PageIdentifierNames(page, &dateName, &crossNames) && !IsPlainUndatedPage(page)) {
        // A series that already holds the page's dates carries them through
        // the restructure; otherwise OBSID is made to hold them.
        if (series* dates = FindObservationDateSeries(page)) {
            dateName = dates->GetNameChars();
        } else {
            // Must be made while the page still has its structure, since the values come from it.
            // As a stored series it is then compacted with the others.
            series* made = MakeObservationIdSeries(page, FreeValidName(page, "OBSID"));
            if (!made) return 0;
            dateName = made->GetNameChars();
        }
    }
    if (!page->SetUndatedStructure()) return 0;
    // Must run before the resize: it loops over the old obsCount, and the resize then cuts the
    // rows left behind the kept ones.
    CompactSeries(page, keep);
    if (!page->ResizePage("1", kept)) return 0;

    CurrentPageScope current(page);
    std::string crossText;
    // Judged on the compacted page: if the kept rows all belong to one cross-section, its
    // identifier is constant now and is left out, although it varied before.
    for (const std::string& name : crossNames)
        if (!IsConstantOrMissing(name.c_str())) crossText += (crossText.empty() ? "" : " ") + name;
    if (!dateName.empty() && IsConstantOrMissing(dateName.c_str())) dateName.clear();
    page->changed = 1;
    // The old frequency is passed only with a date identifier. With no identifier left, the page
    // stays undated and its links are refreshed.
    if (!crossText.empty() || !dateName.empty())
        return ApplyIdentifiers(page, crossText, dateName, dateName.empty() ? kFrequencyNone : frequency, true);
    page->RefreshLinks(-1);
    return ErrorPending() ? 0 : 1;
}
