// The sample and generate commands: SMPL, GENR and FRML.
#include "command/commands/sample_commands.h"

#include <cctype>
#include <cstdlib>
#include <memory>
#include <string>

#include "command/command_processor.h"
#include "command/commands/command_dialog_records.h"
#include "core/objects/type_codes.h"
#include "core/settings/text_settings.h"
#include "matrix/objects/matrix_objects.h"
#include "matrix/objects/matrix_services.h"
#include "core/objects/current_page.h"
#include "core/objects/object_names.h"
#include "core/objects/observation_sample.h"
#include "command/program/execution_mode.h"
#include "core/numbers/na.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "core/text/specification_text.h"
#include "data/groups/series_list.h"
#include "data/samples/sample.h"
#include "data/series/alpha_series.h"
#include "data/series/series.h"
#include "expr/eval/rpn_equation.h"
#include "workfile/pages/workfile.h"

namespace {

// The display flag of the series whose values come from elsewhere: the
// page's special series (RESID and the like), derived series, database
// links, and formula series. All but the formula series refuse a formula;
// a formula series takes a new one, or none.
constexpr int kProtectedSeriesFlag = 0x4;

// A sample object read as the expression layer reads samples; the sample
// must outlive the view.
class SampleObjectView : public ObservationSample {
public:
    explicit SampleObjectView(const sample& of) : of_(of) {}
    int FirstIncluded() const override { return of_.first; }
    int LastIncluded() const override { return of_.last; }
    int GapCount() const override { return of_.gaps; }
    int IncludedCount() const override { return of_.included; }
    const unsigned char* Mask() const override { return of_.Mask(); }
    bool IsIncluded(int obs) const override { return of_.IsIncluded(obs); }
    void GetBounds(int section, int* first, int* last) const override { of_.GetBounds(section, first, last); }

private:
    const sample& of_;
};

void DeleteFromPage(nobject* object);

// SMPL: sets the sample of the page, or of the sample object the command
// was given, from the argument text.
void SetSample(CommandProcessor& processor) {
    if (CheckWorkfileAvailable(1)) return;
    sample* target = nullptr;
    if (processor.target && processor.target->GetTypeCode() == kTypeSample)
        target = static_cast<sample*>(processor.target);
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    const bool onObject = target != nullptr;
    if (!target) target = page->pageSample;
    vstring text(processor.arguments.Trimmed());
    int setPage = 0;
    if (text.IsEmpty()) {
        if (!CanShowDialog() || !HasDialog(onObject ? "SampleOb" : "Sample")) {
            SetError(kErrorIncompleteInBatch);
            return;
        }
        // The dialog shows the range pairs and the condition apart.
        const bool lower = LowerCaseDisplay();
        std::string current(target->FormatText(lower, "", false).c_str());
        SampleRecord asked;
        vstring& range = asked.range;
        vstring& condition = asked.condition;
        size_t at = current.find(" IF ");
        if (at == std::string::npos) at = current.find(" if ");
        range.AssignFromChars(current.substr(0, at).c_str());
        if (at != std::string::npos) condition.AssignFromChars(current.substr(at + 4).c_str());
        if (onObject) {
            asked.caption = std::string("SAMPLE: ") + (target->HasName() ? target->GetNameChars() : "UNTITLED");
            const char* workfileName = page->GetWorkfileName();
            if (workfileName && *workfileName) asked.caption += std::string("   WORKFILE: ") + workfileName;
        }
        asked.setPage = onObject ? target->GetFlagByte(0) : 0;
        if (RunDialog(onObject ? "SampleOb" : "Sample", asked) != kDialogOk) return;
        setPage = asked.setPage;
        if (onObject) target->SetFlagByte(0, setPage);
        std::string typed(range.Trimmed().c_str());
        if (!condition.Trimmed().IsEmpty()) typed += std::string(" IF ") + condition.Trimmed().c_str();
        text.AssignUpperOutsideQuotes(typed.c_str());
    }
    target->SetFromText(text.c_str(), 1, true);
    // A sample object's dialog may set the page's own sample as well.
    if (setPage && onObject && !ErrorPending()) page->pageSample->SetFromText(text.c_str(), 0, true);
    page->changed = 1;
    RepaintStaleObjectWindows();
}

// GENR: evaluates an assignment over the page's current sample. The math
// errors of single observations (60 to 70) stay pending as warnings once
// the series is computed.
void Genr(CommandProcessor& processor) {
    if (CheckWorkfileAvailable(1)) return;
    vstring text(processor.arguments.Trimmed());
    if (!text.IsEmpty()) {
        RunGenr(text);
        return;
    }
    if (!CanShowDialog() || !HasDialog("Genr")) {
        SetError(kErrorIncompleteInBatch);
        return;
    }
    // The dialog reopens with the failed text until an equation computes
    // (math errors of single observations count as computed) or Cancel.
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    vstring equation;
    for (;;) {
        GenrRecord asked;
        asked.equation = equation;
        asked.sampleText = page->pageSample ? page->pageSample->GetText(false).c_str() : "";
        if (RunDialog("Genr", asked) != kDialogOk) return;
        equation = asked.equation;
        const vstring& sampleText = asked.sampleText;
        if (equation.Trimmed().IsEmpty()) return;
        std::unique_ptr<sample> over;
        if (!sampleText.Trimmed().IsEmpty()) {
            over.reset(new sample(page, ""));
            over->SetFromText(sampleText.Trimmed().c_str(), 0, false);
            if (ErrorPending()) return;
        }
        if (over) {
            SampleObjectView view(*over);
            RunGenrOver(equation, &view);
        } else {
            RunGenr(equation);
        }
        if (!ErrorPending() || IsMathWarning(CurrentError().code)) return;
        ShowError();
    }
}

}  // namespace

bool IsMathWarning(int code) { return code >= 60 && code <= 70; }

void RunGenr(const vstring& assignment) { RunGenrOver(assignment, nullptr); }

void RunGenrOverSample(const vstring& assignment, const sample& over) {
    SampleObjectView view(over);
    RunGenrOver(assignment, &view);
}

void RunGenrOver(const vstring& assignment, const ObservationSample* over) {
    if (ErrorPending()) return;
    vstring text;
    text.AssignUpperOutsideQuotes(assignment.Trimmed().c_str());
    // A missing target is made by the assignment itself, numeric or text as
    // the formula's result asks, and taken away again when the formula does
    // not compile.
    RPNequation equation;
    equation.Assign(text.c_str(), over);
    if (!ErrorPending() && StatusOutputOn()) {
        RepaintStaleObjectWindows();
        vstring status(text);
        status.AppendChars(" successfully computed.");
        ShowStatusText(status.c_str());
    }
}

namespace {

// Whether the series holds any value that is not NA.
bool HoldsData(nobject* object) {
    auto* numeric = dynamic_cast<series*>(object);
    if (!numeric) return false;
    const int n = numeric->GetRowCount();
    for (int i = 0; i < n; ++i)
        if (!IsMissing(numeric->GetElementValue(0, i))) return true;
    return false;
}

void DeleteFromPage(nobject* object) {
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    if (page && page->TakeOut(object)) delete object;
}

// FRML: defines a series as a formula of others; an expression that does
// not compile as a number makes an alphanumeric formula series instead.
void DefineFormula(CommandProcessor& processor) {
    if (CheckWorkfileAvailable(1)) return;
    vstring typed(processor.typedArguments.Trimmed());
    const int at = FindAssignmentSign(typed);
    vstring name, expression;
    if (at == 0) {
        name = typed;
    } else {
        name.AssignFromBytes(typed.c_str(), at - 1);
        expression.AssignUpperOutsideQuotes(typed.c_str() + at);
        expression = expression.Trimmed();
    }
    name = name.Trimmed();
    name.MakeUpperAll();
    if (name.IsEmpty()) {
        SetError(kErrorSyntax);
        return;
    }
    nobject* found = FindPageObject(name.c_str(), 0);
    bool made = false;
    if (found) {
        const int type = found->GetTypeCode();
        if (type != kTypeSeries && type != kTypeAlpha) {
            SetErrorWithText(kErrorWrongTypeExists, name, EmptyVString());
            return;
        }
        if ((found->GetDisplayFlags() & kProtectedSeriesFlag) && !found->IsFormulaSeries()) {
            SetErrorWithText(kErrorCannotModify, name, EmptyVString());
            return;
        }
    } else {
        if (expression.IsEmpty()) {
            SetErrorWithText(kErrorNoFormulaExpression, name, EmptyVString());
            return;
        }
        if (CheckObjectName(name.c_str(), true) != 0) return;
        found = new series(name.c_str(), 1, 1, kSeriesStored);
        if (ErrorPending()) {
            DeleteFromPage(found);
            return;
        }
        made = true;
    }
    if (expression.IsEmpty()) expression.AssignFromChars("@CLEAR");
    static_cast<series*>(found)->SetFormula(expression.c_str());
    if (!ErrorPending() || !made) return;
    if (CurrentError().code == kErrorCircular || HoldsData(found)) {
        DeleteFromPage(found);
        return;
    }
    // A text expression: try it as an alphanumeric formula series.
    const int keptCode = CurrentError().code;
    vstring keptSubject(CurrentError().subject), keptDetail(CurrentError().detail);
    ClearError();
    DeleteFromPage(found);
    auto* alpha = new seriesAlpha(1, name.c_str(), 1, 1);
    if (!ErrorPending()) alpha->SetFormula(expression.c_str());
    if (ErrorPending()) {
        DeleteFromPage(alpha);
        ClearError();
        SetErrorWithText(keptCode, keptSubject, keptDetail);
    }
}

// The sample a transfer works over: the named sample object, or without a
// name the page's current sample.
bool TransferSample(const vstring& name, SampleSelection* selection) {
    *selection = CurrentSampleSelection();
    if (name.IsEmpty()) return true;
    nobject* found = FindPageObject(name.c_str(), kTypeSample);
    if (!found) {
        SetErrorWithText(kErrorNotDefined, name, EmptyVString());
        return false;
    }
    const sample& chosen = *static_cast<sample*>(found);
    selection->first = chosen.first;
    selection->last = chosen.last;
    selection->included = chosen.included;
    selection->mask.clear();
    if (const unsigned char* mask = chosen.Mask())
        selection->mask.assign(mask, mask + (chosen.last >= 0 ? chosen.last + 1 : 0));
    return true;
}

vstring CapitalisedTypeName(int code) {
    vstring name(TypeNameOfCode(code));
    name.MakeLower();
    if (!name.IsEmpty()) {
        std::string text(name.c_str());
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
        name.AssignFromChars(text.c_str());
    }
    return name;
}

// MTOS(matrix, series or group, sample) and STOM(series or group, matrix,
// sample): a missing destination is made of the source's shape, and the
// source is assigned into it over the sample. keepNA (STOM) keeps the
// observations with NA values in the matrix; STOMNA leaves them out.
void TransferMatrixSeries(CommandProcessor& processor, bool toSeries, bool keepNA) {
    if (CheckWorkfileAvailable(1)) return;
    vstring sourceWord(processor.options[0]), destinationWord(processor.options[1]);
    vstring sampleName(processor.options[2]);
    vstring& seriesWord = toSeries ? destinationWord : sourceWord;
    vstring lagParts[1];
    int lag = 0;
    if (seriesWord.SplitArguments(lagParts, 1) && !lagParts[0].IsEmpty()) lag = lagParts[0].ToInt();
    if (ErrorPending()) return;
    nobject* source = FindPageObject(sourceWord.c_str(), 0);
    if (!source) {
        SetErrorWithText(kErrorNotDefined, sourceWord, EmptyVString());
        return;
    }
    nobject* destination = destinationWord.IsEmpty() ? nullptr : FindPageObject(destinationWord.c_str(), 0);
    // A numeric link is read as the series that holds its values, and a
    // formula series once it is brought up to date.
    if (!toSeries && source->IsSeries() && !static_cast<series*>(source)->IsTextValued())
        source = static_cast<series*>(source)->GetSeries();
    const int sourceType = source->GetTypeCode() == kTypeLink ? kTypeSeries : source->GetTypeCode();
    const int destinationType = destination ? destination->GetTypeCode() : 0;
    auto isMatrix = [](int type) { return type == kTypeSym || type == kTypeMatrix || type == kTypeVector; };
    auto isSeries = [](int type) { return type == kTypeSeries || type == kTypeGroup; };
    if (toSeries) {
        if (isSeries(sourceType) || (destination && isMatrix(destinationType))) {
            SetError(kErrorMtosSource);
            return;
        }
        if (!isMatrix(sourceType) || (destination && !isSeries(destinationType))) {
            SetErrorWithText(kErrorConvertedTo, CapitalisedTypeName(sourceType), TypeNameOfCode(destinationType));
            CurrentError().detail.MakeLower();
            return;
        }
        if (lag != 0 && (destinationType == kTypeSeries || sourceType == kTypeVector)) {
            SetError(kErrorLagsInConversion);
            return;
        }
    } else {
        if (isMatrix(sourceType) || (destination && isSeries(destinationType))) {
            SetError(kErrorStomSource);
            return;
        }
        if (!isSeries(sourceType) || (destination && !isMatrix(destinationType))) {
            SetErrorWithText(kErrorConvertedTo, CapitalisedTypeName(sourceType), TypeNameOfCode(destinationType));
            CurrentError().detail.MakeLower();
            return;
        }
    }
    SampleSelection selection;
    if (!TransferSample(sampleName, &selection)) return;
    if (!destination) {
        nobject* made = nullptr;
        workfile* page = ActivePageOf(GetCurrentWorkfile());
        if (sourceType == kTypeGroup) {
            // A matrix of the page's observations by the group's series.
            const int columns = static_cast<var_list*>(source)->Count();
            made = new Matrix(columns > 0 ? columns : 1, page->ObservationCount() > 0 ? page->ObservationCount() : 1);
        } else if (sourceType == kTypeSym || sourceType == kTypeMatrix) {
            // A group of one new series per column, named SER01, SER02 ...
            auto* group = new series_list(30);
            const int columns = static_cast<nvMatrix*>(source)->GetColumnCount();
            for (int j = 0; j < columns && !ErrorPending(); ++j) {
                int counter = 1;
                vstring name = page->MakeFreeName("SER", &counter);
                auto* member = new series(name.c_str(), 1, 1, kSeriesStored);
                if (!ErrorPending()) group->AddSeries(member, 0, false, kAppendPosition, true, nullptr);
            }
            made = group;
        } else {
            made = toSeries ? static_cast<nobject*>(new series(kSeriesStored))
                            : static_cast<nobject*>(new Vector(1, 0, 1));
        }
        made->Rename(destinationWord.c_str(), 1, 1);
        if (ErrorPending()) {
            delete made;
            return;
        }
        destination = made;
    }
    auto* target = dynamic_cast<nvMatrix*>(destination);
    auto* from = dynamic_cast<nvMatrix*>(source);
    if (!target || !from) return;
    std::unique_ptr<series> shifted;
    if (!toSeries && lag != 0 && sourceType == kTypeSeries) {
        shifted.reset(new series(*static_cast<series*>(source), lag));
        from = shifted.get();
    }
    if (!toSeries && sourceType == kTypeSeries) {
        // A series goes through its vector over the sample, so that a
        // vector destination takes it as a matrix does.
        Vector* values = SeriesAsVector(from, selection, !keepNA, 0);
        if (values) {
            target->AssignFrom(values, true, nullptr, 0, false, !keepNA);
            delete values;
        }
    } else {
        target->AssignFrom(from, true, &selection, 0, false, !keepNA);
    }
    RepaintStaleObjectWindows();
}

void MatrixToSeries(CommandProcessor& processor) { TransferMatrixSeries(processor, true, true); }

void SeriesToMatrix(CommandProcessor& processor) {
    TransferMatrixSeries(processor, false, !processor.IsKeyword("STOMNA"));
}

}  // namespace

void RegisterSampleCommands() {
    RegisterCommandHandler(kHandlerMatrixToSeries, MatrixToSeries);
    RegisterCommandHandler(kHandlerSeriesToMatrix, SeriesToMatrix);
    RegisterCommandHandler(kHandlerSetSample, SetSample);
    RegisterCommandHandler(kHandlerGenr, Genr);
    RegisterCommandHandler(kHandlerDefineFormula, DefineFormula);
}
