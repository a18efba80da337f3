// The value map of a series: attaching a map by name, the MAP procedure,
// and the text of an observation shown through the map.
#include "data/series/graph_view_access.h"
#include <cstring>

#include "core/numbers/display_format.h"
#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/objects/object_names.h"
#include "core/objects/option_list.h"
#include "core/objects/type_codes.h"
#include "core/text/compare_no_case.h"
#include "core/text/current_error.h"
#include "core/text/vstring.h"
#include "data/series/seasonal_procedure_access.h"
#include "data/series/series.h"
#include "data/series/statistical_view_access.h"
#include "data/valmaps/valmap.h"

namespace {

constexpr int kSeriesProcValueMap = 210;

}  // namespace

int series::Rename(const char* name, int check, int state) {
    const int renamed = Vector::Rename(name, check, state);
    // The retry is quiet: a rename (of a copy, a page being built, a
    // program's object) must not fail or stop a program because the map
    // it names is not there (yet).
    if (renamed && !ErrorPending() && !valueMapName_.IsEmpty() && !valueMap_) {
        const vstring mapName(valueMapName_);
        BindValueMapName(mapName.c_str());
    }
    return renamed;
}

int series::ViewCodeFromWord(const char* word) {
    if (const int graphView = GraphViewCodeFromWord(word); graphView >= 0) return graphView;
    if (word && (CompareNoCase(word, "MAP", 8) == 0 || CompareNoCase(word, "VALMAP", 8) == 0)) return kSeriesProcValueMap;
    if (word && CompareNoCase(word, "SEAS", 8) == 0) return kSeriesProcSeas;
    if (word && CompareNoCase(word, "X11", 8) == 0) return kSeriesProcX11;
    if (word && CompareNoCase(word, "X12", 8) == 0) return kSeriesProcX12;
    if (word && (CompareNoCase(word, "TRAMOSEATS", 12) == 0 || CompareNoCase(word, "TRAMO", 8) == 0))
        return kSeriesProcTramoSeats;
    // Texts have no histogram.
    if (word && !IsTextValued() && (CompareNoCase(word, "HISTOGRAM", 12) == 0 || CompareNoCase(word, "HIST", 12) == 0))
        return kGraphViewHistogram;
    // The statistical views come before the matrix words, whose STATS is
    // another view.
    static const struct {
        const char* word;
        int code;
    } kStatisticalWords[] = {{"STATS", kSeriesViewStatistics},
                             {"CORRELOGRAM", kSeriesViewCorrelogram},
                             {"CORREL", kSeriesViewCorrelogram},
                             {"IDENT", kSeriesViewCorrelogram},
                             {"ONEWAY", kSeriesViewOneWay},
                             {"TABULATE", kSeriesViewOneWay},
                             {"FREQ", kSeriesViewOneWay},
                             {"EDFTEST", kSeriesViewEdfTest},
                             {"UROOT", kSeriesViewUnitRoot},
                             {"ADF", kSeriesViewUnitRoot},
                             {"TESTSTAT", kSeriesViewTestStat},
                             {"STATBY", kSeriesViewStatBy},
                             {"TESTBY", kSeriesViewTestBy},
                             {"BDSTEST", kSeriesViewBdsTest},
                             {"CLASSIFY", kSeriesProcClassify},
                             {"SMOOTH", kSeriesProcSmooth},
                             {"HPF", kSeriesProcHodrickPrescott},
                             {"RESAMPLE", kSeriesProcResample},
                             {"BPF", kSeriesProcBandPass},
                             {"BANDPASS", kSeriesProcBandPass}};
    if (word)
        for (const auto& entry : kStatisticalWords)
            if (CompareNoCase(word, entry.word, 12) == 0) return entry.code;
    return Vector::ViewCodeFromWord(word);
}

int series::ViewReadsOptions(int viewCode) const { return viewCode == kSeriesViewCorrelogram; }

// The one-way tabulation, the unit-root tests and the EDF test are made by
// their commands, with their options.
int series::ViewTakesArguments(int viewCode) const {
    return viewCode == kSeriesViewOneWay || viewCode == kSeriesViewEdfTest || viewCode == kSeriesViewUnitRoot ||
           viewCode == kSeriesViewTestStat || viewCode == kSeriesViewTestBy || viewCode == kSeriesViewBdsTest ||
           viewCode == kSeriesViewStatBy || viewCode == kSeriesProcClassify;
}

viewObject* series::RunProc(int* code, const OptionList& options, const vstring& arguments) {
    if (ErrorPending()) return nullptr;
    if (*code == kSeriesProcValueMap) {
        SetValueMap(arguments.c_str(), 1);
        return nullptr;
    }
    if (*code == kSeriesProcSeas || *code == kSeriesProcX11 || *code == kSeriesProcX12 ||
        *code == kSeriesProcTramoSeats)
        return RunSeasonalProcedure(this, *code, options, arguments);
    // These views read their whole option list (the EDF test's distribution
    // and fit settings, the unit-root test's kind and lags), so they are
    // built here.
    if (*code == kSeriesViewOneWay || *code == kSeriesViewEdfTest || *code == kSeriesViewUnitRoot ||
        *code == kSeriesViewTestStat || *code == kSeriesViewBdsTest)
        return MakeViewWithOptions(this, *code, options);
    if (*code == kSeriesViewTestBy || *code == kSeriesViewStatBy || *code == kSeriesProcClassify ||
        *code == kSeriesProcSmooth || *code == kSeriesProcHodrickPrescott || *code == kSeriesProcResample ||
        *code == kSeriesProcBandPass)
        return MakeViewWithArguments(this, *code, options, arguments);
    if (*code == kSeriesViewCorrelogram) {
        const StatisticalViewAccess& views = GetStatisticalViewAccess();
        if (views.ApplyViewOptions) views.ApplyViewOptions(this, code, options);
        return nullptr;
    }
    return Vector::RunProc(code, options, arguments);
}

int series::SetValueMap(const char* name, int lookupFlags) {
    (void)lookupFlags;
    if (ErrorPending()) return 1;
    vstring mapName(name ? name : "");
    mapName.RemoveBlanks();
    mapName.MakeUpperAll();
    if (!mapName.IsEmpty() && CheckObjectName(mapName.c_str(), true) != 0) {
        ShowError();
        return 1;
    }
    valueMapName_ = mapName;
    if (mapName.IsEmpty()) {
        if (valueMap_) {
            valueMap_ = nullptr;
            MarkModified();
        }
        return 0;
    }
    auto* map = dynamic_cast<ValMap*>(FindPageObject(mapName.c_str(), kTypeValmap));
    if (!map) {
        valueMap_ = nullptr;
        vstring subject("The ValMap ");
        subject.Append(mapName);
        SetErrorWithText(kErrorNotDefined, subject, vstring());
        ShowError();
        return 1;
    }
    valueMap_ = map;
    MarkModified();
    return 0;
}

void series::BindValueMapName(const char* name) {
    vstring mapName(name ? name : "");
    mapName.RemoveBlanks();
    mapName.MakeUpperAll();
    valueMapName_ = mapName;
    valueMap_ = mapName.IsEmpty() ? nullptr : dynamic_cast<ValMap*>(FindPageObject(mapName.c_str(), kTypeValmap));
}

void series::AttachValueMap(ValMap* map) { valueMap_ = map; }

void series::DetachValueMap() { valueMap_ = nullptr; }

vstring series::GetMappedText(int* mapped, int obs, const DisplayFormat& format) {
    if (mapped) *mapped = 0;
    if (IsTextValued()) {
        vstring text(GetText(obs));
        if (valueMap_) {
            const int entry = valueMap_->LookupText(text.c_str());
            if (entry >= 0) {
                if (mapped) *mapped = 1;
                return valueMap_->Entry(entry).label;
            }
        }
        return text;
    }
    const double value = Value(obs);
    if (valueMap_) {
        const int entry = valueMap_->Lookup(value);
        if (entry >= 0) {
            if (mapped) *mapped = 1;
            return valueMap_->Entry(entry).label;
        }
    }
    return vstring(FormatByDisplayFormat(value, format, false));
}

vstring series::GetMappedText(int obs) { return GetMappedText(nullptr, obs, displayFormat); }
