// The link as a series of its page: reads passed to the values it holds,
// its class, views and procedures, its description while it has no values,
// its copy, and breaking it into an ordinary series.
#include <algorithm>
#include <string>

#include "core/objects/class_info.h"
#include "core/objects/current_page.h"
#include "core/objects/keyword_table.h"
#include "core/objects/object_label.h"
#include "core/objects/option_list.h"
#include "core/objects/program_objects_access.h"
#include "core/objects/text_object.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "core/text/temp_strings.h"
#include "data/series/series_window_access.h"
#include "workfile/links/series_link.h"
#include "workfile/pages/workfile.h"

namespace {

// Requests for a link's values bring it up to date first and then go to the separate series
// holding them; without values they fall back to the link itself, an empty text or a description.
// Type and menu queries compute nothing. Storing is refused, and changes to the page's range or
// order drop the values before the link's own storage follows. Unlink copies the values into an
// ordinary series, deletes the link and passes on its name.
const KeywordEntry kLinkKeywords[] = {
    {"LINKTO", kLinkProcLinkTo}, {"SPREADSHEET", 0}, {"SHEET", 0}, {"TABLE", 0}, kEndOfKeywords};

}  // namespace

// --- values ---------------------------------------------------------------------------------

series* seriesLink::GetSeries() {
    // Recalculating can fill or drop the values, so holding_ is tested after it.
    Recalculate(true);
    return holding_ ? evaluated_ : this;
}

series* seriesLink::GetValueHolder() {
    series* values = Evaluated();
    return values ? values : this;
}

vstring& seriesLink::GetText(int index) {
    series* values = Evaluated();
    if (values) return values->GetText(index);
    // The result is a reference, so a temporary string stands in; it is cleared because an earlier
    // user may have left text in it.
    vstring& empty = NextTempString();
    empty.Clear();
    return empty;
}

int seriesLink::SetText(int, const char*, int) {
    SetErrorWithChars(kErrorNotAvailableYet, GetNameChars(), "(storing values into a link)");
    return 0;
}

void seriesLink::SetValue(int, double) {
    // An error already pending is kept, so a loop over many observations does not replace the
    // first message.
    if (!ErrorPending()) SetErrorWithChars(kErrorNotAvailableYet, GetNameChars(), "(storing values into a link)");
}

int seriesLink::GetValueTypeCode() const {
    if (holding_) return evaluated_->GetValueTypeCode();
    if (valueType == kLinkValueNumeric) return 44;
    if (valueType == kLinkValueAlpha) return 15;
    return 199;
}

int seriesLink::IsTextValued() const {
    if (holding_) return evaluated_->IsTextValued();
    return valueType == kLinkValueAlpha ? 1 : 0;
}

void seriesLink::FormatListEntry(char* nameBuffer, int* typeCodeOut, char* textBuffer, int textWidth) {
    nobject::FormatListEntry(nameBuffer, typeCodeOut, textBuffer, textWidth);
    // The list gets the stored value type (45, 207 or 208) in place of whatever code the base call
    // left.
    if (typeCodeOut) *typeCodeOut = valueType;
}

int seriesLink::ResizeToRange(series* scratch, const sample& oldRange) {
    DropValues();
    // The link's own (empty) storage follows the page so that reads of it
    // stay in range; the values are computed again at the next read.
    return seriesAlpha::ResizeToRange(scratch, oldRange);
}

int seriesLink::ApplyPermutation(const std::vector<int>& index) {
    // The call below reorders just the link's own storage; values kept in the evaluated series
    // would sit at the old positions.
    DropValues();
    return seriesAlpha::ApplyPermutation(index);
}

int seriesLink::MoveElements(const std::vector<int>& from, const std::vector<int>& to) {
    DropValues();
    return seriesAlpha::MoveElements(from, to);
}

// --- class, views and procedures -------------------------------------------------------------

const ObjectClassInfo* seriesLink::GetClassInfo() const { return KindClassInfo(kClassLinkSeries, kLinkKeywords); }

// A link whose type is still unknown gets the numeric menus.
int seriesLink::GetViewMenuIndex() const { return GetValueTypeCode() == kTypeAlpha ? 94 : 93; }
int seriesLink::GetProcMenuIndex() const { return GetValueTypeCode() == kTypeAlpha ? 101 : 100; }

std::vector<std::string> seriesLink::Diagnose() {
    // The reasons are copied and the resolved sources are used before ForgetResolution, which
    // therefore has to come last.
    Resolve();
    std::vector<std::string> lines = diagnosis_;
    if (lines.empty() && source_ && !evaluating_) {
        // Resolved: a circular chain is the remaining reason.
        if (SourcesDependOnThis()) lines.push_back("Circular reference");
    }
    // An evaluation can fail although its sources were found, so its message is added whatever the
    // resolution said.
    if (!failure_.empty()) lines.push_back(failure_);
    ForgetResolution();
    return lines;
}

TextObject* seriesLink::Describe() {
    auto* text = new TextObject;
    auto line = [&](const std::string& chars) { text->AppendLine(vstring(chars.c_str()), true); };
    line("Series Link");
    line(std::string("Source series: ") + sourceSeriesName.c_str());
    line(std::string("Source page: ") + sourcePageName.c_str());
    if (method == kLinkByMatchMerge) {
        line("Link by: Matched merge");
        line(std::string("Source index: ") + sourceIdentifiers.c_str());
        line(std::string("Destination index: ") + destinationIdentifiers.c_str());
    } else {
        line("Link by: Date (with frequency conversion)");
    }
    line("");
    line("***  Unable to Perform Link  ***");
    for (const std::string& reason : Diagnose()) line(reason);
    return text;
}

viewObject* seriesLink::MakeView(int viewCode, int flag) {
    if (viewCode < 0) viewCode = GetCurrentViewCode();
    if (viewCode == kLinkViewProperties) {
        if (const SeriesWindowAccess& sheet = GetSeriesWindowAccess(); sheet.ShowProperties)
            sheet.ShowProperties(this, 0);
        return nullptr;
    }
    if (viewCode == kLinkViewUnlink) {
        const std::string question = std::string("Unlinking will convert this object into ") +
                                     (IsTextValued() ? "Alpha" : "Series") +
                                     " with its values fixed at their current levels.\n\nContinue?";
        const int answer = AskWindowQuestion("MSG_QUESTION_YN", question.c_str(), 6);
        // Any answer except 7 goes ahead. Unlink deletes this object, so no member may be used
        // after it returns.
        if (answer != 7) Unlink(false);
        return nullptr;
    }
    if (viewCode == kViewLabel) return nullptr;
    if (series* values = Evaluated()) {
        // The values are shown under the link's name, which their series
        // bears from now on without joining the page.
        if (!values->GetNameText().EqualsChars(GetNameChars())) values->SetNameText(GetNameChars());
        return values->MakeView(viewCode, flag);
    }
    return Describe();
}

viewObject* seriesLink::RunProc(int* code, const OptionList& options, const vstring& arguments) {
    if (*code < 0) *code = GetCurrentViewCode();
    // These run on the link itself, ahead of any evaluation, so that a copy or a label concerns
    // the link and not the series of its values.
    if (*code == kProcCopy || *code == kProcDisplayName || *code == kProcLabel)
        return RunCommonProc(code, options, arguments);
    if (*code == kLinkProcLinkTo) {
        SetSpecification(arguments, options);
        return nullptr;
    }
    if (series* values = Evaluated()) return values->RunProc(code, options, arguments);
    return Describe();
}

nobject* seriesLink::Copy(const vstring& nameCommand) {
    // Just the specification is carried over. Values, stamps and failure message start empty, so
    // the copy computes for itself, and with firstEvaluation at its default of 1 that first
    // evaluation takes the source's label.
    auto* made = new seriesLink();
    made->method = method;
    made->sourcePageName = sourcePageName;
    made->sourceSeriesName = sourceSeriesName;
    made->sourceIdentifiers = command(sourceIdentifiers.c_str());
    made->destinationIdentifiers = command(destinationIdentifiers.c_str());
    made->sampleText = sampleText;
    made->conversionCode = conversionCode;
    made->contraction = contraction;
    made->naCategory = naCategory;
    made->quantile = quantile;
    made->valueType = valueType;
    vstring name(nameCommand);
    name.MakeUpperAll();
    if (name.IsEmpty()) return made;
    return FinishNewObject(made, name.c_str(), false, false, nullptr, nullptr, false);
}

// --- breaking the link ------------------------------------------------------------------------

series* seriesLink::Unlink(bool deleteOnly) {
    // Page and name are saved now because they are needed after the link is deleted.
    workfile* page = destination_;
    const std::string name = GetNameChars();
    // Evaluating first makes the frozen values current, and lets IsTextValued below answer from
    // them; with deleteOnly nothing is computed.
    series* values = deleteOnly ? nullptr : Evaluated();
    series* made = nullptr;
    if (!deleteOnly) {
        CurrentPageScope scope(page);
        if (IsTextValued()) {
            auto* alpha = new seriesAlpha(1);
            for (int i = 0; values && i < alpha->Count() && !ErrorPending(); ++i)
                alpha->SetString(i, values->GetText(i).c_str(), 1);
            made = alpha;
        } else {
            made = new series(kSeriesStored);
            // The shorter length bounds the copy: 10 values into 12 observations fill the first 10
            // and leave the last two as the constructor set them.
            if (values && values->Data() && made->Data())
                std::copy(values->Data(), values->Data() + std::min(values->Count(), made->Count()), made->Data());
        }
        made->SetLabel(GetLabel(0));
        made->cellFormat = cellFormat;
        // Cleared before the origin is recorded below, which would otherwise be lost with the
        // rest.
        made->ClearHistory();
    }
    const std::string origin = OriginText();
    {
        // Deleted under its name, so that what depends on it waits for the
        // series that takes the name.
        CurrentPageScope scope(page);
        // From here on only locals may be used; the origin text was read above for this reason.
        delete this;
        if (!made) return nullptr;
        made->Rename(name.c_str(), 1, 1);
        if (ErrorPending()) {
            delete made;
            return nullptr;
        }
        // A lone backslash means that both the page and the series name were empty, so there is no
        // origin to record.
        if (origin != "\\") made->RecordModification(origin.c_str(), nullptr);
    }
    return made;
}
