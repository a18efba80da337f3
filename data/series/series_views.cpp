// The keyword table of numeric series and the two dispatchers behind it: the
// view operation (a view by code) and the procedure operation (a view or
// procedure word of a command, with its options and argument text).
#include <string>

#include "core/objects/class_info.h"
#include "core/objects/keyword_table.h"
#include "core/objects/object_header.h"
#include "core/objects/chosen_view.h"
#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "data/series/graph_view_access.h"
#include "data/series/seasonal_procedure_access.h"
#include "data/series/series.h"
#include "data/series/series_display.h"
#include "data/series/series_window_access.h"
#include "data/series/statistical_view_access.h"
#include "data/series/table_view_access.h"
#include "matrix/objects/matrix_window.h"

namespace {

constexpr int kSheetFlagByte = 0;

viewObject* NotAvailableYet(const char* what) {
    SetErrorWithChars(kErrorNotAvailableYet, what, nullptr);
    return nullptr;
}

// A view that its library gives back empty without saying why is one that
// library does not build yet.
viewObject* BuiltOrNotAvailable(viewObject* view, const char* what) {
    if (!view && !ErrorPending()) return NotAvailableYet(what);
    return view;
}

// Every graph view of a series is a view graph of the statistical graph layers.
viewObject* SeriesGraph(series* shown, int code) {
    const GraphViewAccess& views = GetGraphViewAccess();
    if (!views.CreateGraphView) return NotAvailableYet("The graph views of series");
    return views.CreateGraphView(shown, &code, OptionList(), vstring());
}

viewObject* SeriesStatisticalView(series* shown, int code, const char* what) {
    const StatisticalViewAccess& statistics = GetStatisticalViewAccess();
    if (!statistics.MakeSeriesView) return NotAvailableYet("The statistical views of series");
    return BuiltOrNotAvailable(statistics.MakeSeriesView(shown, code), what);
}

// The spreadsheet options: the first four options by their first letter
// ("A" clears the value 1, "S" sets it, "L" clears the value 4, "N" sets
// it), then the SORT words of the argument text.
void ApplySheetOptions(series* shown, const OptionList& options, const vstring& arguments) {
    int flags = shown->GetFlagByte(kSheetFlagByte);
    for (int i = 0; i < options.count && i < 4; ++i) {
        switch (options.items[i].c_str()[0]) {
            case 'A': case 'a': flags &= ~0x1; break;
            case 'S': case 's': flags |= 0x1; break;
            case 'L': case 'l': flags &= ~0x4; break;
            case 'N': case 'n': flags |= 0x4; break;
            default: break;
        }
    }
    if (!arguments.Trimmed().IsEmpty()) shown->ApplySortArgument(arguments);
    if (!ErrorPending()) shown->SetFlagByte(kSheetFlagByte, flags);
}

// The display procedures share the matrix objects' rules on the series'
// display record.
void RunDisplayProcedure(series* shown, int code, const vstring& arguments) {
    int matrixCode = kMatrixProcSetJust;
    if (code == kSeriesProcSetIndent) matrixCode = kMatrixProcSetIndent;
    if (code == kSeriesProcSetFormat) matrixCode = kMatrixProcSetFormat;
    if (code == kSeriesProcSetWidth) matrixCode = kMatrixProcSetWidth;
    vstring value = arguments.Trimmed();
    if (matrixCode == kMatrixProcSetJust) value.MakeUpperAll();
    if (MatrixDisplayProc(*shown, matrixCode, "", value.c_str())) shown->MarkModified();
}

}  // namespace

const KeywordEntry* SeriesKeywordTable() {
    static const KeywordEntry table[] = {
#define SERIES_CODE(code, name)
#define SERIES_KEYWORD(word, name) {word, name},
#include "data/series/series_views.def"
        kEndOfKeywords,
    };
    return table;
}

const ObjectClassInfo* series::GetClassInfo() const { return KindClassInfo(kClassSeries, SeriesKeywordTable()); }

// The series' own table, then the words every object has (not the matrix
// words: a series' FILL and SETJUST are its own procedures).
int series::ViewCodeFromWord(const char* word) { return nobject::ViewCodeFromWord(word); }

int series::ViewReadsOptions(int viewCode) const {
    return viewCode == kSeriesViewSheet || viewCode == kSeriesViewCorrelogram;
}

int series::ViewTakesArguments(int viewCode) const {
    if (viewCode >= 70 && viewCode <= 89 && GetGraphViewAccess().CreateGraphView) return 1;
    switch (viewCode) {
        case kSeriesViewUnitRoot:
        case kSeriesViewOneWay:
        case kSeriesViewTestStat:
        case kSeriesViewStatBy:
        case kSeriesViewTestBy:
        case kSeriesViewEdfTest:
        case kSeriesViewBdsTest:
            return 1;
        default:
            return 0;
    }
}

viewObject* series::MakeView(int viewCode, int flag) {
    (void)flag;
    if (ErrorPending()) return nullptr;
    if (viewCode < 0) viewCode = GetCurrentViewCode();
    if (viewCode >= 70 && viewCode <= 89) return SeriesGraph(this, viewCode);
    switch (viewCode) {
        case kSeriesViewSheet: {
            return MakeSpreadsheetView(this);
        }
        // The histogram and its statistics are drawn by the graph library.
        case kSeriesViewHistogram: {
            const GraphViewAccess& graphs = GetGraphViewAccess();
            if (!graphs.MakeHistogram) return NotAvailableYet("The histogram view");
            return graphs.MakeHistogram(this);
        }
        case kSeriesViewCorrelogram:
        case kSeriesViewStatistics:
            return SeriesStatisticalView(this, viewCode, "This statistical view of series");
        // The views a command makes with its options, shown again (or from
        // the menu) with none.
        case kSeriesViewUnitRoot:
        case kSeriesViewOneWay:
        case kSeriesViewEdfTest:
            return MakeViewWithOptions(this, viewCode, OptionList());
        case kSeriesViewStatBy:
            return MakeViewWithArguments(this, viewCode, OptionList(), vstring());
        // The hypothesis tests are never shown again by a refresh (their
        // commands leave the spreadsheet as the window's view), so a code
        // here is the user's choice: they ask for their settings.
        case kSeriesViewTestStat:
        case kSeriesViewBdsTest: {
            ChosenViewScope chosen;
            return MakeViewWithOptions(this, viewCode, OptionList());
        }
        case kSeriesViewTestBy: {
            ChosenViewScope chosen;
            return MakeViewWithArguments(this, viewCode, OptionList(), vstring());
        }
        // The menu's procedures without options: each asks for its settings
        // where a dialog may be shown.
        case kSeriesViewHodrickPrescott:
            return MakeViewWithArguments(this, kSeriesProcHodrickPrescott, OptionList(), vstring());
        case kSeriesViewSmooth:
            return MakeViewWithArguments(this, kSeriesProcSmooth, OptionList(), vstring());
        case kSeriesViewResample:
            return MakeViewWithArguments(this, kSeriesProcResample, OptionList(), vstring());
        case kSeriesViewBandPass:
            return MakeViewWithArguments(this, kSeriesProcBandPass, OptionList(), vstring());
        case kSeriesViewClassify:
            return MakeViewWithArguments(this, kSeriesProcClassify, OptionList(), vstring());
        case kSeriesViewMovingAverage:
            return RunSeasonalProcedure(this, kSeriesProcSeas, OptionList(), vstring());
        case kSeriesViewX11:
            return RunSeasonalProcedure(this, kSeriesProcX11, OptionList(), vstring());
        case kSeriesViewX12:
            return RunSeasonalProcedure(this, kSeriesProcX12, OptionList(), vstring());
        case kSeriesViewTramoSeats:
            return RunSeasonalProcedure(this, kSeriesProcTramoSeats, OptionList(), vstring());
        case kSeriesViewProperties: {
            const SeriesWindowAccess& sheet = GetSeriesWindowAccess();
            if (!sheet.ShowProperties) return NotAvailableYet("The series property sheet");
            sheet.ShowProperties(this, 0);
            return nullptr;
        }
        case kSeriesViewDistributionData: {
            const GraphViewAccess& matrices = GetGraphViewAccess();
            if (!matrices.ShowSeriesMatrix) return NotAvailableYet("Distribution plot data (DISTDATA)");
            return matrices.ShowSeriesMatrix(this, nullptr, nullptr);
        }
        // The default graph: the view graph keeps the type last shown.
        case kSeriesViewGraph:
        case kSeriesViewNewGraph:
            return SeriesGraph(this, kSeriesViewGraph);
        default:
            return nullptr;
    }
}

viewObject* series::RunProc(int* code, const OptionList& options, const vstring& arguments) {
    if (ErrorPending()) return nullptr;
    if (*code < 0) *code = GetCurrentViewCode();
    if (*code >= 70 && *code <= 89) {
        if (const auto& views = GetGraphViewAccess(); views.CreateGraphView)
            return views.CreateGraphView(this, code, options, arguments);
    }
    switch (*code) {
        case kSeriesViewSheet:
            ApplySheetOptions(this, options, arguments);
            return nullptr;
        case kSeriesViewCorrelogram: {
            ApplyRegisteredViewOptions(this, code, options);
            return nullptr;
        }
        case kSeriesViewUnitRoot:
        case kSeriesViewOneWay:
        case kSeriesViewTestStat:
        case kSeriesViewEdfTest:
        case kSeriesViewBdsTest: {
            const int view = *code;
            *code = 0;
            return MakeViewWithOptions(this, view, options);
        }
        case kSeriesViewStatBy:
        case kSeriesViewTestBy:
        case kSeriesProcSmooth:
        case kSeriesProcHodrickPrescott:
        case kSeriesProcResample:
        case kSeriesProcBandPass: {
            const int view = *code;
            *code = 0;
            return MakeViewWithArguments(this, view, options, arguments);
        }
        case kSeriesProcClassify:
            return MakeViewWithArguments(this, *code, options, arguments);
        case kSeriesProcSeas:
        case kSeriesProcX11:
        case kSeriesProcX12:
        case kSeriesProcTramoSeats: {
            const int procedure = *code;
            *code = 0;
            return RunSeasonalProcedure(this, procedure, options, arguments);
        }
        case kSeriesProcFill:
            FillFromOptions(options, arguments);
            return nullptr;
        case kSeriesProcSetConvert:
            SetConversionOptions(arguments.c_str());
            return nullptr;
        case kSeriesProcValueMap:
            SetValueMap(arguments.c_str(), 1);
            return nullptr;
        case kSeriesProcHtml:
            return nullptr;
        case kSeriesProcSetJust:
        case kSeriesProcSetIndent:
        case kSeriesProcSetFormat:
        case kSeriesProcSetWidth:
            RunDisplayProcedure(this, *code, arguments);
            return nullptr;
        case kSeriesProcSort:
            SetSortOrderFromKey(*this, options.count > 0 ? options.items[0].c_str() : arguments.c_str());
            return nullptr;
        case kSeriesProcDistributionData: {
            const GraphViewAccess& matrices = GetGraphViewAccess();
            if (!matrices.ShowSeriesMatrix) return NotAvailableYet("Distribution plot data (DISTDATA)");
            *code = 0;
            return matrices.ShowSeriesMatrix(this, &options, &arguments);
        }
        default:
            // The graph views read their options when they are made; 3, 24
            // and the other views are built by MakeView.
            return RunCommonProc(code, options, arguments);
    }
}

void series::SetSortKeys(const vstring* keys, int count) {
    if (count > 0) SetSortOrderFromKey(*this, keys[0].c_str());
}
