// Keyword table, view and procedure dispatch and display procedures of the
// matrix objects.
#include "matrix/objects/matrix_window.h"

#include <cmath>
#include <cstring>
#include <string>

#include "core/numbers/na.h"
#include "core/numbers/number_values.h"
#include "core/objects/keyword_table.h"
#include "core/objects/object_header.h"
#include "core/objects/option_list.h"
#include "core/objects/type_codes.h"
#include "core/text/command.h"
#include "core/text/current_error.h"
#include "core/text/vstring.h"
#include "matrix/dense/storage.h"
#include "matrix/objects/matrix_objects.h"
#include "matrix/objects/matrix_statistics_access.h"
#include "matrix/objects/matrix_statistics_table.h"

// Each row gives one keyword row per word it names, with the row's code.
#define MATRIX_KEYWORDS_1(code, a) {a, code},
#define MATRIX_KEYWORDS_2(code, a, b) {a, code}, {b, code},
#define MATRIX_KEYWORDS_3(code, a, b, c) {a, code}, {b, code}, {c, code},
// Picks by position: the row's words push the three macro names to the right, so the fourth
// argument is MATRIX_KEYWORDS_1 after one word, MATRIX_KEYWORDS_2 after two and MATRIX_KEYWORDS_3
// after three. A row can name three words at most, since a fourth would itself land in the chosen
// place.
#define MATRIX_KEYWORDS_PICK(a, b, c, chosen, ...) chosen
// A row of matrix_views.def without words adds no entry, because __VA_OPT__ then expands to
// nothing; its code still exists in MatrixViewCode and can be dispatched.
const KeywordEntry kMatrixKeywordTable[] = {
#define MATRIX_VIEW(code, name, ...)                                                                       \
    __VA_OPT__(MATRIX_KEYWORDS_PICK(__VA_ARGS__, MATRIX_KEYWORDS_3, MATRIX_KEYWORDS_2, MATRIX_KEYWORDS_1, ) \
               (code, __VA_ARGS__))
#include "matrix/objects/matrix_views.def"
    kEndOfKeywords,
};
#undef MATRIX_KEYWORDS_1
#undef MATRIX_KEYWORDS_2
#undef MATRIX_KEYWORDS_3
#undef MATRIX_KEYWORDS_PICK

namespace {

// The hooks of this record are null until registration, so each call through one is preceded by a
// test of its pointer. Keep that test when adding a call.
MatrixViewAccess viewAccess;
MatrixStatisticsAccess statisticsAccess;

// The views whose layer does not exist yet.
viewObject* NotAvailableYet(const char* what) {
    SetErrorWithChars(kErrorNotAvailableYet, what, nullptr);
    return nullptr;
}

bool IsEmptyText(const char* text) { return !text || !*text; }

// Makes a view by code; *recordAs receives the code to record for it.
viewObject* BuildView(nvMatrix& object, int code, int* recordAs) {
    *recordAs = code;
    // Graph codes leave here before the switch once the hook is registered. The hook may change
    // code, but that is this function's own parameter: *recordAs was filled first and keeps the
    // graph code that was asked for.
    if (code >= kMatrixViewFirstGraph && code <= kMatrixViewLastGraph && viewAccess.MakeGraphView)
        return viewAccess.MakeGraphView(&object, &code, OptionList(), vstring());
    switch (code) {
    case kMatrixViewSheet:
        return viewAccess.MakeSpreadsheet ? viewAccess.MakeSpreadsheet(&object) : nullptr;
    case kMatrixViewStats: {
        MatrixStatisticsTable table;
        // The table is built and turned into text here; the window layer only shows it. The text
        // is a local string, so the hook has its pointer only for the duration of the call.
        if (!BuildMatrixStatisticsTable(object, table)) return nullptr;
        std::string text = MatrixStatisticsTableText(table);
        if (viewAccess.ShowStatisticsText) return viewAccess.ShowStatisticsText(&object, text.c_str());
        return nullptr;
    }
    // The statistics views from here on record 0 instead of their own code, so FinishView is not
    // given a code that would name them.
    case kMatrixViewCovarianceAnalysis:
        *recordAs = 0;
        if (!statisticsAccess.CovarianceView) return NotAvailableYet("The covariance analysis");
        return statisticsAccess.CovarianceView(&object, code, "", "");
    case kMatrixViewPrincipalComponents:
    case kMatrixViewMakePrincipalComponents:
        *recordAs = 0;
        if (!statisticsAccess.PrincipalComponents) return NotAvailableYet("Principal components");
        return statisticsAccess.PrincipalComponents(&object, code == kMatrixViewMakePrincipalComponents, "", "");
    case kMatrixViewEigen:
        *recordAs = 0;
        // Only a symmetric matrix object is accepted; other types get an error and no view.
        if (object.GetTypeCode() != kTypeSym) {
            SetError(kErrorNotForThisType);
            return nullptr;
        }
        return object.ViewEigenDecomposition("");
    case kMatrixViewCorrelation:
    case kMatrixViewCovariance:
        *recordAs = 0;
        if (!statisticsAccess.CovarianceView)
            return NotAvailableYet(code == kMatrixViewCorrelation ? "The correlation view" : "The covariance view");
        return statisticsAccess.CovarianceView(&object, code, "", "");
    // Reading and writing are actions run through the view codes: they return null, so
    // MatrixMakeView has nothing to hand to FinishView. Only reading marks the object modified,
    // since writing leaves its values alone.
    case kMatrixViewRead:
        object.ImportExport(0, "", "");
        object.MarkModified();
        return nullptr;
    case kMatrixViewWrite:
        object.ImportExport(1, "", "");
        return nullptr;
    case kMatrixViewGraph:
        // With attribute 0 unset the spreadsheet is made in place of a graph, and the code
        // recorded is 0.
        if (object.GetAttributes(0)) return NotAvailableYet("Graphs");
        *recordAs = 0;
        return viewAccess.MakeSpreadsheet ? viewAccess.MakeSpreadsheet(&object) : nullptr;
    case kMatrixViewObjectGraph:
        *recordAs = kMatrixViewGraph;
        return NotAvailableYet("Graphs");
    default:
        return nullptr;
    }
}

// Puts the offending options into the error detail: "x" is reported as "x, specified".
void RefuseOptions(const char* options) {
    std::string detail = std::string(options) + ", specified";
    SetErrorWithChars(kErrorUnnecessaryArguments, "", detail.c_str());
}

// The display-format word that the cell format's kind selects.
DisplayFormat* SelectedPart(CellFormat& format) {
    switch (format.kind) {
    case 1:
    case 2: return format.part0.IsNumberMode() ? &format.part0 : &format.part1;
    case 3:
    case 4:
    case 5: return &format.part2;
    case 6:
    case 7: return &format.part1;
    default: return &format.part0;
    }
}

}  // namespace

int MatrixViewTakesArguments(int code) {
    if (code >= kMatrixViewFirstGraph && code <= kMatrixViewLastGraph && viewAccess.MakeGraphView) return 1;
    return code == kMatrixViewCovarianceAnalysis || code == kMatrixViewPrincipalComponents ||
           code == kMatrixViewMakePrincipalComponents || code == kMatrixViewEigen || code == kMatrixViewCorrelation ||
           code == kMatrixViewCovariance;
}

// Replaces the whole record, so a later registration also clears the hooks it leaves null.
void RegisterMatrixViewAccess(const MatrixViewAccess& access) { viewAccess = access; }
void RegisterMatrixStatisticsAccess(const MatrixStatisticsAccess& access) { statisticsAccess = access; }
const MatrixStatisticsAccess& GetMatrixStatisticsAccess() { return statisticsAccess; }
const MatrixViewAccess& GetMatrixViewAccess() { return viewAccess; }

viewObject* MatrixMakeView(nvMatrix& object, int code, int windowFlag) {
    if (ErrorPending()) return nullptr;
    // A negative code stands for the view the object showed last.
    if (code < 0) code = object.Header() ? object.Header()->lastViewCode : 0;
    // BuildView may replace this. Asking for kMatrixViewCorrelation, for example, builds from that
    // code but passes 0 to FinishView.
    int recordAs = code;
    viewObject* view = BuildView(object, code, &recordAs);
    // An error raised while building ends the call here, so the window never receives a view from
    // a failed build.
    if (ErrorPending()) return nullptr;
    if (view && viewAccess.FinishView) viewAccess.FinishView(&object, view, recordAs, windowFlag);
    return view;
}

viewObject* MatrixRunProc(nvMatrix& object, int* code, const char* options, const char* arguments) {
    if (ErrorPending()) return nullptr;
    // Null texts become empty ones, so the calls below can rely on a valid string.
    const char* opts = options ? options : "";
    const char* args = arguments ? arguments : "";
    switch (*code) {
    case kMatrixViewPrincipalComponents:
    case kMatrixViewMakePrincipalComponents: {
        // The code must be read before it is cleared, because the two procedures differ only by
        // it.
        const int procedure = *code == kMatrixViewMakePrincipalComponents;
        *code = 0;
        if (!statisticsAccess.PrincipalComponents) return NotAvailableYet("Principal components");
        return statisticsAccess.PrincipalComponents(&object, procedure, opts, args);
    }
    case kMatrixViewEigen:
        // The type test comes before *code is cleared, so a refused object leaves the caller's
        // code as it was.
        if (object.GetTypeCode() != kTypeSym) {
            SetError(kErrorNotForThisType);
            return nullptr;
        }
        *code = 0;
        if (!statisticsAccess.EigenDecomposition) return NotAvailableYet("The eigendecomposition");
        return statisticsAccess.EigenDecomposition(&object, opts, args);
    case kMatrixViewCovarianceAnalysis:
    case kMatrixViewCorrelation:
    case kMatrixViewCovariance:
    {
        const bool correlation = *code == kMatrixViewCorrelation;
        // Kept because *code is set to 0 before the call, while CovarianceView still needs to know
        // which of the three views was asked for.
        const int requested = *code;
        *code = 0;
        if (!statisticsAccess.CovarianceView) {
            // With arguments the message names the covariance analysis whichever code was given;
            // without them it names the correlation or covariance view.
            if (!IsEmptyText(args)) return NotAvailableYet("The covariance analysis");
            return NotAvailableYet(correlation ? "The correlation view" : "The covariance view");
        }
        return statisticsAccess.CovarianceView(&object, requested, opts, args);
    }
    case kMatrixProcRead:
        object.ImportExport(0, opts, args);
        object.MarkModified();
        return nullptr;
    case kMatrixProcWrite:
        object.ImportExport(1, opts, args);
        return nullptr;
    case kMatrixProcFill:
        // FillFromList takes the arguments first and the options second, the reverse of the other
        // calls here.
        static_cast<BaseMatrix&>(object).FillFromList(args, opts);
        return nullptr;
    case kMatrixProcSetJust:
    case kMatrixProcSetIndent:
    case kMatrixProcSetFormat:
    case kMatrixProcSetWidth:
        // The returned success flag is dropped, so a failure shows only as the pending error.
        MatrixDisplayProc(object, *code, opts, args);
        return nullptr;
    default:
        if (*code >= kMatrixViewFirstGraph && *code <= kMatrixViewLastGraph) {
            return NotAvailableYet("Graphs");
        }
        // The caller's code pointer is passed on, so the common procedure can change the code too.
        return viewAccess.RunCommonProc ? viewAccess.RunCommonProc(&object, code, opts, args) : nullptr;
    }
}

int SetCellFormatField(CellFormat& format, int code, const char* arguments, const char* widthDetail) {
    if (ErrorPending()) return 0;
    const char* args = arguments ? arguments : "";
    switch (code) {
    case kMatrixProcSetWidth: {
        // Text that is not numeric becomes NA, so the one test below refuses it together with
        // values out of range. Both 0 and 200 are accepted.
        double width = IsNumericText(args) ? ToNumber(vstring(args)) : NA;
        if (IsMissing(width) || width < 0.0 || width > 200.0) {
            SetErrorWithChars(kErrorInvalidColumnWidth, "", widthDetail);
            return 0;
        }
        // Widths are kept in tenths with the rest cut off: 12.57 becomes 125, and the limit of 200
        // becomes 2000, well within int16_t.
        format.width = static_cast<int16_t>(width * 10.0);
        return 1;
    }
    case kMatrixProcSetIndent: {
        // The C library's integer conversion: "12.7" gives 12.
        int indent = IsNumericText(args) ? vstring(args).ToInt() : -1;
        // The -1 given to text that is not numeric fails here as well, so both cases share one
        // error.
        if (indent < 0 || indent > 200) {
            SetErrorWithChars(kErrorInvalidIndentation, "", args);
            return 0;
        }
        format.viewByte = static_cast<int8_t>(indent);
        return 1;
    }
    case kMatrixProcSetJust: {
        // The whole argument must match in upper case: "left" or "LEFT " is refused, and so is an
        // empty argument. The numbers are the values stored in the record, so they must agree with
        // the code that reads it.
        struct Word {
            const char* word;
            int justification;
        } const words[] = {{"LEFT", 0}, {"L", 0},      {"RIGHT", 2}, {"R", 2},
                           {"CENTER", 4}, {"C", 4},    {"AUTO", 1},  {"A", 1}};
        for (const Word& w : words)
            if (std::strcmp(args, w.word) == 0) {
                format.justification = static_cast<int8_t>(w.justification);
                return 1;
            }
        SetErrorWithChars(kErrorInvalidJustification, "", args);
        return 0;
    }
    case kMatrixProcSetFormat: {
        command text(args);
        // Only the first word is used; words after it are ignored.
        vstring word = text.NextWord();
        if (IsEmptyText(word.c_str())) {
            SetError(kErrorInvalidDisplayFormat);
            return 0;
        }
        DisplayFormat* part = SelectedPart(format);
        // Parsing works on a copy that starts from the current settings. A word that fails to
        // parse therefore leaves the record untouched, and the copy is stored only once no error
        // is pending.
        DisplayFormat parsed = *part;
        parsed.Parse(word.c_str());
        if (ErrorPending()) return 0;
        *part = parsed;
        return 1;
    }
    default:
        return 0;
    }
}

int MatrixDisplayProc(nvMatrix& object, int code, const char* options, const char* arguments) {
    if (ErrorPending()) return 0;
    // The display procedures accept no options, and this is checked before the record is touched.
    if (!IsEmptyText(options)) {
        RefuseOptions(options);
        return 0;
    }
    if (!SetCellFormatField(object.cellFormat, code, arguments, " Value must be >0 and <200")) return 0;
    // Only a new width asks for a redraw here; the other three settings are just stored.
    if (code == kMatrixProcSetWidth) RedrawMatrixWindow(&object);
    return 1;
}

// The text lives in one string per thread and the next call on that thread overwrites it, so a
// caller that needs two labels at once must copy the first. Column numbers come in from 0: column
// 0 of a wider object gives "C1".
const char* MatrixColumnLabel(nvMatrix& object, int column, int) {
    static thread_local std::string label;
    if (object.GetColumnCount() == 1) {
        // The display name falls back to the name while objects keep none.
        label = object.GetNameChars();
    } else {
        label = "C" + std::to_string(column + 1);
    }
    return label.c_str();
}
