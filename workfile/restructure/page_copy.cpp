// PAGECOPY: the sample (thinned by the random subsample), the object
// selection, the copies by value or links by match merge into the new
// page, the identifier series and the restructure of the new page.
#include "workfile/restructure/page_copy.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/lists/object_list.h"
#include "core/numbers/contraction.h"
#include "core/numbers/na.h"
#include "core/objects/object_names.h"
#include "core/objects/type_codes.h"
#include "core/text/command.h"
#include "core/text/current_error.h"
#include "data/dates/date_calendar.h"
#include "data/groups/series_list.h"
#include "data/samples/sample.h"
#include "data/series/alpha_series.h"
#include "data/series/series.h"
#include "workfile/links/series_link.h"
#include "workfile/pages/wf_structure.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"
#include "workfile/restructure/identifier_structure.h"

namespace {

bool IsEstimationType(int type) {
    return type == kTypeEquation || type == kTypeModel || type == kTypeSystem || type == kTypeVar ||
           type == kTypePool || type == kTypeSspace || type == kTypeLogl;
}

// The number of a random criterion text, or NA.
double CriterionNumber(const std::string& text) {
    // The whole trimmed text must be one finite number: " 12.5 " gives 12.5, while "10%" stops at
    // the percent sign and gives NA, as do a blank text and a number too large for a double.
    const std::string trimmed = TrimmedText(text);
    if (trimmed.empty()) return NA;
    char* end = nullptr;
    const double x = std::strtod(trimmed.c_str(), &end);
    return end && *end == '\0' && std::isfinite(x) ? x : NA;
}

// Thins the sample by the random mode; error 1096 for a bad criterion.
bool ThinSample(sample& chosen, const CopySpec& spec) {
    // A copy by link takes the full sample, whatever random mode is set.
    if (spec.byLink || spec.randomMode == CopySpec::kRandomNone) return true;
    const double x = CriterionNumber(spec.randomText);
    const bool percent = spec.randomMode != CopySpec::kRandomCount;
    // The upper bound holds for both percentage modes: 100 is refused as a percentage but accepted
    // as a count.
    if (IsNA(x) || !(x > 0) || (percent && !(x < 100))) {
        SetError(kErrorRandomSubsample);
        return false;
    }
    // The percentage goes in as a fraction, so 25 becomes 0.25. The number kept is not checked
    // here; if no observation remains, CopyPage reports the empty sample.
    if (spec.randomMode == CopySpec::kRandomProbability) {
        chosen.RandomSubsample(false, x / 100);
        return !ErrorPending();
    }
    // A count is cut to a whole number, 3.9 to 3. A share is rounded to the nearest one: 10
    // percent of 25 included observations is 2.5 and keeps 3, while 10 percent of 4 is 0.4, keeps
    // 0 and so is an error.
    const double count = spec.randomMode == CopySpec::kRandomCount ? std::floor(x)
                                                                   : std::floor(x / 100 * chosen.included + 0.5);
    if (count < 1) {
        SetError(kErrorRandomSubsample);
        return false;
    }
    chosen.RandomSubsample(true, count);
    return !ErrorPending();
}

// Copies the included values (texts) of a series into a new series of the
// new page under the name; the attributes and label come along.
nobject* CopyValues(series& from, workfile* page, const std::string& name, const std::vector<int>& rows) {
    series* into = from.IsTextValued() ? static_cast<series*>(MakeAlphaSeries(page, name, 1))
                                       : MakeNumericSeries(page, name);
    if (!into) return nullptr;
    into->CopyAttributesFrom(from, true);
    // The position in rows is the observation in the new page, and the entry is the observation in
    // the source: with rows 2, 5, source observation 2 becomes 0 and 5 becomes 1. The page must
    // therefore have as many observations as rows has entries.
    for (size_t j = 0; j < rows.size(); ++j) {
        if (from.IsTextValued()) {
            const std::string text = from.GetText(rows[j]).c_str();
            into->SetText(static_cast<int>(j), text.c_str(), 1);
        } else {
            into->SetValue(static_cast<int>(j), from.Value(rows[j]));
        }
    }
    return into;
}

// A link of the new page reading the series of the same name in the
// source page, matched on the identifier list of both sides.
nobject* MakeLink(workfile* page, workfile* source, const std::string& name, bool alpha, const std::string& ids) {
    CurrentPageScope current(page);
    auto* link = new seriesLink();
    link->method = kLinkByMatchMerge;
    link->sourcePageName = source->GetNameChars();
    link->sourceSeriesName = name.c_str();
    // Both sides use the same names because CopyPage puts the identifier series into the new page
    // under their source names. They are added after the links, so the link is given names here
    // and not series.
    link->sourceIdentifiers = command(ids.c_str());
    link->destinationIdentifiers = command(ids.c_str());
    link->contraction = kContractNone;
    link->valueType = alpha ? kLinkValueAlpha : kLinkValueNumeric;
    link->SetDestinationPage(page);
    // A link that could not take its name is still owned here and must be deleted.
    if (link->Rename(name.c_str(), 1, 1) != 1 || ErrorPending()) {
        delete link;
        return nullptr;
    }
    return link;
}

// Removes the OBSID series made in the source when a copy by value ends,
// however it ends.
class MadeIdentifier {
public:
    // A copy by link passes remove as false: its links match on the made series in the source and
    // need it to stay there.
    MadeIdentifier(workfile* page, bool remove) : page_(page), remove_(remove) {}
    ~MadeIdentifier() {
        if (made_ && remove_) page_->RemoveObject(name_.c_str(), 0, false);
    }
    MadeIdentifier(const MadeIdentifier&) = delete;
    MadeIdentifier& operator=(const MadeIdentifier&) = delete;
    // The name is copied, so the destructor removes the series by name and uses the pointer just
    // to see that one was made.
    void Set(series* made) {
        made_ = made;
        name_ = made->GetNameChars();
    }

private:
    workfile* page_;
    bool remove_;
    series* made_ = nullptr;
    std::string name_;
};

}  // namespace

int CopyPage(workfile* source, CopySpec& spec) {
    if (ErrorPending() || !source) return 0;
    // A bad page name is refused before OBSID or a page is made.
    if (!spec.destination.pageName.empty() && CheckPageName(spec.destination.pageName.c_str(), true)) return 0;
    // A link names its source by page alone, so the new page has to stay in the same workfile.
    if (spec.byLink) spec.destination.newWorkfile = 0;
    if (spec.destination.newWorkfile) spec.destination.workfileName = UpperText(spec.destination.workfileName);
    source = source->ActivePage();
    MakePageCurrent(source);
    if (!spec.destination.book) spec.destination.book = source->GetWorkbook();

    std::string dateName;
    std::vector<std::string> crossNames;
    MadeIdentifier madeId(source, !spec.byLink);
    // An undated page without identifiers needs none for a copy by value, but links need a key to
    // match on, so OBSID is made for it then. A page with a date structure but no identifier
    // series gets OBSID in both kinds of copy.
    if (!PageIdentifierNames(source, &dateName, &crossNames) && !(IsPlainUndatedPage(source) && !spec.byLink)) {
        series* made = MakeObservationIdSeries(source, FreeValidName(source, "OBSID"));
        if (!made) return 0;
        madeId.Set(made);
        dateName = made->GetNameChars();
    }
    // Cross-section names come first and the date last; the links use this order on both sides.
    std::vector<std::string> idList = crossNames;
    if (!dateName.empty()) idList.push_back(dateName);
    std::string idText;
    for (const std::string& name : idList) idText += (idText.empty() ? "" : " ") + name;

    std::vector<int> rows;
    {
        CurrentPageScope current(source);
        sample chosen(source, UpperText(TrimmedText(spec.sampleText).empty() ? "@ALL" : spec.sampleText).c_str());
        if (ErrorPending() || !ThinSample(chosen, spec)) return 0;
        for (int i = 0; i < source->obsCount; ++i)
            if (chosen.IsIncluded(i)) rows.push_back(i);
    }
    // Also reached when a random draw by probability keeps no observation.
    if (rows.empty()) {
        SetError(kErrorContractionEmpty);
        return 0;
    }

    std::vector<nobject*> chosen;
    {
        CurrentPageScope current(source);
        if (spec.listed) {
            objectList list(10, false);
            command words(UpperText(spec.objectList).c_str());
            list.SelectFromCommand(words, 0, false, true);
            if (ErrorPending()) return 0;
            for (int i = 0; i < list.Count(); ++i)
                if (list.At(i)->IsNamedObject()) chosen.push_back(static_cast<nobject*>(list.At(i)));
        } else {
            for (int i = 0; source->objects && i < source->objects->Count(); ++i)
                if (source->objects->At(i)->IsNamedObject())
                    chosen.push_back(static_cast<nobject*>(source->objects->At(i)));
        }
    }
    // Series first: the groups read their members in the new page.
    std::stable_partition(chosen.begin(), chosen.end(), [](nobject* object) {
        // The partition is stable, so within the series and within the rest the order of the
        // selection is kept.
        const int type = object->GetTypeCode();
        return type == kTypeSeries || type == kTypeAlpha || type == kTypeLink;
    });
    const bool estimationFlag = spec.estimationFlag && !spec.byLink;
    const bool othersFlag = spec.othersFlag && !spec.byLink;

    // Made after the sample and the selection have succeeded, so an error in either creates no
    // page. The new page has one observation for each entry of rows.
    workfile* page = spec.destination.MakePage(static_cast<int>(rows.size()), nullptr);
    if (!page) return 0;
    const int sourceFrequency = source->GetFrequency();

    CurrentPageScope current(page);
    for (nobject* object : chosen) {
        if (ErrorPending()) break;
        // These three are recognised by pointer, not by name, and are skipped even when the list
        // selects them.
        if (object == source->C || object == source->resid || object == source->constant) continue;
        const std::string name = object->GetNameChars();
        // An object whose name fails the check is passed over without stopping the copy.
        if (CheckObjectName(name.c_str(), false) != 0) continue;
        object->BringUpToDate();
        int type = object->GetTypeCode();
        bool seriesFlag = spec.seriesFlag;
        // From here a link counts as the kind of series it delivers. Its own flag has already
        // decided, so seriesFlag is forced on: with linksFlag 1 and seriesFlag 0, links are copied
        // and plain series are not.
        if (type == kTypeLink) {
            if (!spec.linksFlag) continue;
            type = object->GetValueTypeCode();
            seriesFlag = true;
        }
        nobject* made = nullptr;
        if (type == kTypeSeries || type == kTypeAlpha) {
            if (!seriesFlag) continue;
            if (spec.byLink) {
                made = MakeLink(page, source, name, type == kTypeAlpha, idText);
            } else {
                series* from = static_cast<series*>(object)->GetSeries();
                if (from) made = CopyValues(*from, page, name, rows);
            }
        } else if (spec.byLink) {
            continue;
        } else if (type == kTypePlainObject) {
            continue;
        } else {
            // A group is read again from its member names, so it needs the series flag as well:
            // with othersFlag 1 and seriesFlag 0, samples are copied but groups are not. Value
            // maps follow the series flag because series show their labels through them.
            const bool wanted = type == kTypeSample || type == kTypeGroup
                                    ? othersFlag && (type == kTypeSample || seriesFlag)
                                    : type == kTypeValmap ? seriesFlag
                                    : IsEstimationType(type) ? estimationFlag
                                                             : othersFlag;
            if (!wanted) continue;
            made = CopyObjectToCurrentPage(object);
            // A copy that could not be named is owned here and is deleted; if an error is pending,
            // the next pass ends the loop.
            if (made && made->Rename(name.c_str(), 1, 1) != 1) {
                delete made;
                made = nullptr;
            }
        }
        if (made) made->SetLabel(object->GetLabel(0));
    }
    // The identifiers are needed for the restructure even when the selection or the flags left
    // them out, so this loop adds those still absent.
    for (const std::string& name : idList) {
        if (ErrorPending()) break;
        if (nobject* existing = page->FindObject(name.c_str(), 0, false)) {
            // A copy by value already holds the right values. In a copy by link the object found
            // may be a link matched on this same identifier, so it is replaced by stored values.
            if (!spec.byLink) continue;
            page->RemoveObject(name.c_str(), 0, false);
            (void)existing;
        }
        nobject* from = source->FindObject(name.c_str(), 0, false);
        if (!from || !from->IsSeries()) continue;
        series* values = static_cast<series*>(from)->GetSeries();
        if (!values) continue;
        if (nobject* made = CopyValues(*values, page, name, rows)) made->SetLabel(from->GetLabel(0));
    }
    if (ErrorPending()) return 0;

    std::string crossText, dateText;
    // Tested in the new page, which is current here. An identifier that varied in the source but
    // has one value in the chosen rows is left out, as is one that was not copied.
    for (const std::string& name : crossNames)
        if (!IsConstantOrMissing(name.c_str())) crossText += (crossText.empty() ? "" : " ") + name;
    if (!dateName.empty() && !IsConstantOrMissing(dateName.c_str())) dateText = dateName;
    page->changed = 1;
    // The source's frequency is handed on only when a date identifier remains.
    if (!crossText.empty() || !dateText.empty())
        return ApplyIdentifiers(page, crossText, dateText, dateText.empty() ? kFrequencyNone : sourceFrequency, true);
    page->RefreshLinks(-1);
    return ErrorPending() ? 0 : 1;
}
