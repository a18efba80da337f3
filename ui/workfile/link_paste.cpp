// The paste of series between pages through the link and paste dialog.
#include "ui/workfile/link_paste.h"

#include <string>

#include "command/command_processor.h"
#include "core/objects/nobject.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "data/dates/date_calendar.h"
#include "data/series/series.h"
#include "ui/series/link_spec_record.h"
#include "ui/workfile/link_dialog.h"
#include "workfile/links/series_link.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"

namespace {

// Observations per year of the dated frequencies, to tell a conversion from
// low to high; 0 for undated pages.
int PeriodsPerYear(int frequency) {
    // Only the order of these counts matters, as FillPasteRecord compares them: from quarterly, 4,
    // to monthly, 12, is low to high. A new dated frequency needs a count that fits this order, or
    // it is treated as undated.
    switch (frequency) {
        case kFrequencyAnnual: return 1;
        case kFrequencySemiannual: return 2;
        case kFrequencyQuarterly: return 4;
        case kFrequencyMonthly: return 12;
        case kFrequencyWeekly: return 52;
        case kFrequencyDaily5: return 260;
        case kFrequencyDaily7: return 365;
        default: return 0;
    }
}

// The specification words of the contraction codes 0 to 16.
const char* const kContractionWords[] = {"MEAN", "MED",   "MAX", "MIN",   "SUM",  "SUMSQ", "VAR",    "SD",  "SKEW",
                                         "KURT", "QUANT", "OBS", "NAS",   "FIRST", "LAST", "UNIQUE", "NONE"};

}  // namespace

std::string PageCopySpecification(workfile* page) {
    // A page q in the workfile macro gives macro\q\, ready for an object name to be appended.
    // Without a workbook the name comes from GetWorkfileName instead of the page.
    workbook* book = page->GetWorkbook();
    const std::string pageName = book ? page->GetNameChars() : page->GetWorkfileName();
    return book ? std::string(book->GetWorkfileName()) + "\\" + pageName + "\\" : pageName + "\\";
}

namespace {

// The series arrives as a link of the destination page: an object of its
// name that is not a link gives way.
void MakePastedLink(workfile* page, const LinkSpecRecord& record, const std::string& name) {
    CurrentPageScope scope(page);
    nobject* existing = page->FindObject(name.c_str(), 0, false);
    // Finding no object of that name is the ordinary case, so an error from the lookup must not
    // remain; the check after the construction below would take it for a failure.
    ClearError();
    auto* link = dynamic_cast<seriesLink*>(existing);
    // A link already under this name is kept and given the new specification. Anything else is
    // removed before the new link is made, because both would carry the same name.
    if (!link) {
        if (existing) page->RemoveObject(name.c_str(), 0, false);
        link = new seriesLink(name.c_str(), 1, 1);
        // The constructor reports failure through the pending error. It is left pending, so
        // PasteSeriesBetweenPages stops before the next series.
        if (ErrorPending()) {
            delete link;
            return;
        }
    }
    // The specification goes in before the old values are dropped, so whatever is computed next
    // follows the new choices and not those of a reused link.
    record.ApplyToLink(*link);
    link->DropValues();
    link->MarkModified();
    // Computed once, as LINKTO does; no reference is left behind.
    link->AddRef();
    link->Release();
}

}  // namespace

void FillPasteRecord(LinkSpecRecord& record, workfile* page, workfile* source, const char* sourceName) {
    // The reset has to come first, since the lines below set only some of the fields.
    record.Init();
    record.sourceSeries = sourceName;
    record.sourcePage = source->GetNameChars();
    record.namePattern = "*";
    nobject* object = source->FindObject(sourceName, 0, false);
    ClearError();
    // A source that cannot be found counts as not alpha.
    record.alpha = object && object->GetValueTypeCode() == kTypeAlpha ? 1 : 0;
    const int to = page->GetFrequency();
    const int from = source->GetFrequency();
    const bool undated = to == kFrequencyUndated && from == kFrequencyUndated;
    record.frequencyConversion = to != from ? 1 : 0;
    record.rawCopy = undated ? 1 : 0;
    // Both pages must be dated. Quarterly into monthly gives 1 since 12 exceeds 4, monthly into
    // quarterly gives 0, and an undated source gives 0 because its count is 0.
    record.lowToHighAvailable = PeriodsPerYear(from) > 0 && PeriodsPerYear(to) > PeriodsPerYear(from) ? 1 : 0;
    // The first test is needed because two pages without a workbook would both return null and
    // compare as equal.
    record.linkAllowedByPaste = page->GetWorkbook() && page->GetWorkbook() == source->GetWorkbook() ? 1 : 0;
    // Dated pages meet by their dates; undated ones are copied row by row
    // unless identifiers are given.
    record.mergeBy = 0;
}

// The order of the tests decides. Texts get their own template even where a link could be made,
// and pages of one workfile get the full template even when their frequencies differ.
const char* PasteTemplateFor(const LinkSpecRecord& record) {
    if (record.alpha) return "LINK_PASTEALPHA";
    if (record.linkAllowedByPaste) return "LINK_PASTE";
    if (record.frequencyConversion) return "LINK_PASTEFC";
    return "LINK_PASTE_NAME";
}

// Builds the option list without its parentheses; an empty result means COPY runs on its defaults.
// Merging by date and by match use different options, so the first branch returns before the match
// options.
std::string PasteCopyOptions(const LinkSpecRecord& record) {
    std::string options;
    auto add = [&options](const std::string& option) { options += (options.empty() ? "" : ", ") + option; };
    if (record.mergeBy == 0) {
        std::string letters;
        // The code is a position counted from 1, and 0 adds no letter. With highToLow 3, lowToHigh
        // 4 and noPartial set, the letters are F, T and N, giving "C=FTN". N is never written
        // alone.
        if (record.highToLow >= 1 && record.highToLow <= 6) letters += "ASFLXM"[record.highToLow - 1];
        if (record.lowToHigh >= 1 && record.lowToHigh <= 6) letters += "RDQTIC"[record.lowToHigh - 1];
        if (record.noPartial && !letters.empty()) letters += 'N';
        if (!letters.empty()) add("C=" + letters);
        return options;
    }
    // The code indexes the word table directly, so 0 is MEAN; the range test keeps the access
    // inside its 17 entries. Code 10 with quantile 0.9 gives "C=QUANT, QUANT=0.9".
    if (record.contraction >= 0 && record.contraction <= 16) add(std::string("C=") + kContractionWords[record.contraction]);
    if (record.contraction == 10) add("QUANT=" + TrimmedBlanks(record.quantileText));
    const std::string sample = TrimmedBlanks(record.sampleText);
    // A sample of "@all" in any case restricts nothing and is left out, as an empty one is.
    if (!sample.empty() && UpperAscii(sample) != "@ALL") add("SMPL=\"" + sample + "\"");
    if (record.naCategory) add("NACAT");
    return options;
}

std::string PasteCopyIdentifiers(const LinkSpecRecord& record) {
    // Identifiers belong to the match merge alone; for a merge by date the empty result keeps them
    // off the COPY line.
    if (record.mergeBy != 1) return std::string();
    return "@SRC " + TrimmedBlanks(record.sourceIds) + " @DEST " + TrimmedBlanks(record.destinationIds);
}

bool PasteSeriesBetweenPages(workfile* page, workfile* source, const std::vector<std::string>& names,
                             bool askOnClash) {
    bool toAll = false;
    LinkSpecRecord kept;  // the choices "OK to All" keeps for the rest
    for (const std::string& name : names) {
        // An error left by the series before ends the paste here. The result is still true,
        // because false is kept for a cancelled paste.
        if (ErrorPending()) return true;
        LinkSpecRecord record;
        FillPasteRecord(record, page, source, name.c_str());
        if (toAll) {
            // The rest arrive as the last answer said, each under its own
            // name; a link only where one can be made.
            LinkSpecRecord own = record;
            // The kept answer replaces the whole record, so the facts about this series have to be
            // put back: its name, whether it holds texts and whether a link is possible.
            record = kept;
            record.sourceSeries = own.sourceSeries;
            record.alpha = own.alpha;
            record.linkAllowedByPaste = own.linkAllowedByPaste;
            // Where no link can be made, a kept answer of "link" turns into a copy by value.
            if (!record.linkAllowedByPaste) record.pasteAs = 0;
        } else {
            const int button = RunLinkDialog(record, PasteTemplateFor(record));
            if (button == kLinkCancelAllButton) return false;
            // Plain Cancel skips this one series and goes on to ask about the next.
            if (button == kLinkCancelButton) continue;
            if (button != kIdOk && button != kLinkOkToAllButton) return false;
            toAll = button == kLinkOkToAllButton;
            kept = record;
        }
        // The name is expanded afresh from the series at hand, since the expandedName in a kept
        // record belongs to the series that was answered. With the pattern "*_m", CPI becomes
        // CPI_M after the conversion to upper case.
        std::string target = ExpandLinkName(record.namePattern.empty() ? "*" : record.namePattern, name);
        if (target.empty()) target = LowerAscii(name);
        target = UpperAscii(target);
        if (record.pasteAs == 1 && record.linkAllowedByPaste) {
            MakePastedLink(page, record, target);
            continue;
        }
        const std::string options = PasteCopyOptions(record);
        const std::string ids = PasteCopyIdentifiers(record);
        std::string line = "COPY";
        std::string all = options;
        // O goes ahead of the other options when clashes are not to be asked about. With C=S,
        // copying gdp from page q to page a of macro gives COPY(O, C=S) macro\q\gdp macro\a\GDP.
        if (!askOnClash) all = all.empty() ? "O" : "O, " + all;
        if (!all.empty()) line += "(" + all + ")";
        line += " " + PageCopySpecification(source) + name + " " + PageCopySpecification(page) + target;
        if (!ids.empty()) line += " " + ids;
        // The outcome is not tested here. An error is noticed at the top of the next round, or
        // after the last series is left for the caller.
        ExecuteCommandText(line.c_str(), false);
    }
    return true;
}
