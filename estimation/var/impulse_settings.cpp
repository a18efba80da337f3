// The impulse-response settings: defaults, the option words and argument
// text of IMPULSE and DECOMP, their validation against the VAR, record 51
// and the view that runs on a copy of the stored settings.
#include <cstdlib>
#include <memory>

#include "core/files/disk_buffer.h"
#include "core/files/work_io_file.h"
#include "core/objects/current_page.h"
#include "core/objects/option_list.h"
#include "command/command_processor.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "estimation/var/impulse_dialog_records.h"
#include "estimation/var/impulse_response.h"
#include "estimation/var/svar_results.h"
#include "estimation/var/var.h"
#include "estimation/var/var_text.h"
#include "matrix/objects/matrix_objects.h"
#include "output/table/table.h"
#include "workfile/pages/workfile.h"

namespace {

// Record 51 keeps periods and replications in 16-bit fields.
constexpr int kLargestShortField = 32767;

// The whole word as a number; false for anything else.
bool NumberWord(const std::string& word, double* value) {
    if (word.empty()) return false;
    char* end = nullptr;
    *value = std::strtod(word.c_str(), &end);
    return end && *end == '\0';
}

// Error 8 when the name already stands for an object of the page.
bool SaveNameIsFree(std::string* name) {
    if (name->empty()) return true;
    *name = UpperVarText(*name);
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    if (page && page->FindObject(name->c_str(), 0, false)) {
        SetErrorWithChars(kErrorExists, name->c_str(), "");
        return false;
    }
    return true;
}

}  // namespace

ImpRsp::ImpRsp(VAR* var, int decompositionFlag) : owner(var), decomposition(decompositionFlag) {
    display = decompositionFlag ? 2 : 1;
    if (!var) return;
    orderingText = responsesText = impulsesText = var->endogenousText;
    std::vector<std::string> words = SplitVarWords(var->endogenousText);
    for (int i = 0; i < var->neq && i < static_cast<int>(words.size()); ++i)
        variableNames.push_back(UpperVarText(words[static_cast<size_t>(i)]));
}

void ImpRsp::CopyFrom(const ImpRsp& other) { *this = other; }

bool ImpRsp::ParseOptions(const std::string& arguments, const OptionList* options) {
    if (ErrorPending()) return false;
    shockMatrixName.clear();
    responseMatrixName.clear();
    shockSelectionName.clear();
    responseSelectionName.clear();
    if (options) {
        accumulate = 0;
        factorisation = kImpulseCholesky;
        errorMethod = kImpulseErrorsNone;
        for (int i = 0; i < options->count; ++i) {
            const std::string option = UpperVarText(options->items[i].c_str());
            if (option.empty()) continue;
            const size_t sign = option.find('=');
            if (sign != std::string::npos) {
                const std::string key = TrimmedBlanks(option.substr(0, sign));
                const std::string value = TrimmedBlanks(option.substr(sign + 1));
                if (key == "FNAME") userMatrixName = value;
                else if (key == "MATBYS") shockMatrixName = value;
                else if (key == "MATBYR") responseMatrixName = value;
                else if (key == "SMAT") shockSelectionName = value;
                else if (key == "RMAT") responseSelectionName = value;
                else if (key == "SE") {
                    if (value == "BOOT") errorMethod = kImpulseErrorsBootstrap;
                    else if (value == "A") errorMethod = kImpulseErrorsAnalytic;
                    else if (value == "MC" || value == "MCARLO") errorMethod = kImpulseErrorsMonteCarlo;
                    else if (value == "NONE") errorMethod = kImpulseErrorsNone;
                } else if (key == "IMP") {
                    if (value == "NONORT") factorisation = kImpulseNonorthogonal;
                    else if (value == "UNIT" || value == "U") factorisation = kImpulseUnit;
                    else if (value == "GEN" || value == "G") factorisation = kImpulseGeneralised;
                    else if (value == "STRUCT" || value == "S") factorisation = kImpulseStructural;
                    else if (value == "USER") factorisation = kImpulseUser;
                    else if (value == "MLECHOL") factorisation = kImpulseCholeskyMle;
                } else if (key == "REP") {
                    double number = 0;
                    if (NumberWord(value, &number)) {
                        // Record 51 keeps the count in 16 bits: a larger one
                        // is refused here rather than wrapped when saved.
                        if (number > kLargestShortField) {
                            SetErrorWithChars(kErrorMessageInSubject,
                                              "Number of replications must not exceed 32767.", "");
                            return false;
                        }
                        replications = static_cast<int>(number);
                    }
                }
                continue;
            }
            double number = 0;
            if (NumberWord(option, &number)) {
                // Periods above 32767 do not fit the record's field; they
                // are cut to the largest horizon here, as validation would.
                periods = number > kLargestShortField ? 1000 : static_cast<int>(number);
            } else if (option == "A") {
                accumulate = 1;
            } else if (option == "M") {
                display = 1;
            } else if (option == "T") {
                display = 2;
            } else if (option == "G") {
                display = 0;
            }
        }
    }
    const std::string text = TrimmedBlanks(arguments);
    if (!text.empty()) {
        const size_t first = text.find('@');
        if (first == std::string::npos) {
            responsesText = text;
        } else {
            responsesText = TrimmedBlanks(text.substr(0, first));
            const std::string rest = text.substr(first + 1);
            const size_t second = rest.find('@');
            if (second == std::string::npos) {
                impulsesText = TrimmedBlanks(rest);
            } else {
                impulsesText = TrimmedBlanks(rest.substr(0, second));
                const std::string ordering = TrimmedBlanks(rest.substr(second + 1));
                if (!ordering.empty() &&
                    (factorisation == kImpulseCholesky || factorisation == kImpulseCholeskyMle))
                    orderingText = ordering;
            }
        }
    }
    // Without options, arguments or a horizon the dialog asks, where a
    // dialog may be shown; elsewhere the settings go on as they are.
    const bool needDialog = !options || periods < 2 || text.empty();
    if (needDialog && CanShowDialog()) {
        if (decomposition && HasDialog("VAR_VDecomp")) {
            VDecompDialogRecord record;
            ToDecompDialog(record);
            record.var = owner;
            if (RunDialog("VAR_VDecomp", record) != kDialogOk) return false;
            FromDecompDialog(record);
        } else if (!decomposition && HasDialog("Impulse Responses")) {
            ImpulseDialogRecord record;
            ToImpulseDialog(record);
            record.var = owner;
            record.settings = this;
            if (RunSheet("Impulse Responses", record) != kDialogOk) return false;
            if (!FromImpulseDialog(record)) return false;
        }
    }
    return Validate();
}

bool ImpRsp::Validate() {
    if (ErrorPending()) return false;
    if (!owner) return false;
    if (periods < 2) periods = 2;
    if (periods > 999) periods = 1000;
    if (replications < 10) replications = 10;
    if (factorisation == kImpulseStructural) {
        const SVARresults* structural = owner->structuralResults.get();
        if (!structural || !structural->HasEstimates() || !structural->factorMatrix.Present()) {
            SetErrorWithChars(kErrorObjectEstimatesNotValid, "SVAR", "Reestimate SVAR before using this option.");
            return false;
        }
        // Only analytic errors exist for structural impulses, and none
        // when B depends on the lag coefficients (long-run restrictions).
        if (errorMethod != kImpulseErrorsAnalytic || structural->IsLongRun()) errorMethod = kImpulseErrorsNone;
    }
    if (factorisation == kImpulseUser) {
        if (userMatrixName.empty()) {
            SetErrorWithChars(kErrorMessageInSubject,
                              "Named impulse vector/matrix object was not specified for user specified impulse.", "");
            return false;
        }
        userMatrixName = UpperVarText(userMatrixName);
        workfile* page = ActivePageOf(GetCurrentWorkfile());
        auto* found = page ? dynamic_cast<Matrix*>(page->FindObject(userMatrixName.c_str(), 36, false)) : nullptr;
        if (!found) {
            SetErrorWithChars(kErrorNotFound, userMatrixName.c_str(), "");
            return false;
        }
        const int rows = found->GetRowCount(), columns = found->GetColumnCount();
        if (columns != owner->neq || (rows != 1 && rows != owner->neq)) {
            SetErrorWithChars(kErrorMessageInSubject,
                              "Impulse response factorization matrix must have rows equal to number of endogenous "
                              "series and columns either 1 or number of endogenous series.",
                              "");
            return false;
        }
        userMatrix = ImpulseMatrix(rows, columns);
        for (int i = 0; i < rows; ++i)
            for (int j = 0; j < columns; ++j) userMatrix(i, j) = *found->ElementAt(j, i);
    }
    if (factorisation != kImpulseCholesky && factorisation != kImpulseCholeskyMle)
        orderingText = owner->endogenousText;
    if (decomposition) {
        impulsesText = owner->endogenousText;
        if (factorisation != kImpulseCholesky && factorisation != kImpulseStructural &&
            factorisation != kImpulseCholeskyMle) {
            SetErrorWithChars(kErrorMessageInSubject,
                              "Variance decomposition is available only for orthogonal impulses from Cholesky "
                              "factorization or structural VARs.",
                              "");
            return false;
        }
        accumulate = 0;
        if (factorisation == kImpulseStructural) errorMethod = kImpulseErrorsNone;
        if (errorMethod != kImpulseErrorsMonteCarlo) errorMethod = kImpulseErrorsNone;
    }
    for (std::string* name : {&shockSelectionName, &responseSelectionName, &shockMatrixName, &responseMatrixName})
        if (!SaveNameIsFree(name)) return false;
    if (display == 0 || owner->type != 0) errorMethod = kImpulseErrorsNone;
    return !ErrorPending();
}

RecordHeader ImpRsp::WriteRecord(workIOFile* file) const {
    RecordHeader header;
    if (ErrorPending() || !file) return header;
    diskBuffer record(file, 51, 18 * static_cast<int>(variableNames.size()) + 70);
    record.AppendStringRecord(orderingText);
    record.AppendStringRecord(responsesText);
    record.AppendStringRecord(impulsesText);
    for (const std::string& name : variableNames) record.AppendStringRecord(name);
    for (int value : {factorisation, errorMethod, display, accumulate, periods, decomposition, replications})
        record.AppendShort(static_cast<int16_t>(value));
    record.AppendShort(0);
    if (ErrorPending()) return header;
    record.Flush(&header, nullptr, 0);
    return header;
}

bool ImpRsp::ReadRecord(workIOFile* file, const RecordHeader& header) {
    if (ErrorPending()) return false;
    diskBuffer record(header, file);
    orderingText = record.ReadStringRecord();
    responsesText = record.ReadStringRecord();
    impulsesText = record.ReadStringRecord();
    variableNames.clear();
    const size_t count = SplitVarWords(orderingText).size();
    for (size_t i = 0; i < count && !ErrorPending(); ++i) variableNames.push_back(record.ReadStringRecord());
    int* fields[] = {&factorisation, &errorMethod, &display, &accumulate, &periods, &decomposition, &replications};
    for (int* field : fields) *field = record.ReadShort();
    return !ErrorPending();
}

viewObject* RunImpulseView(VAR& var, const std::string& arguments, const OptionList* options, int decomposition) {
    if (ErrorPending()) return nullptr;
    if (!var.IsEstimated() || !var.coefficients.Present() || !var.residualCovariance.Present()) {
        SetErrorWithChars(kErrorObjectEstimatesNotValid, "VAR", "");
        return nullptr;
    }
    if (!var.impulseSettings) var.impulseSettings = std::make_unique<ImpRsp>(&var, decomposition);
    auto work = std::make_unique<ImpRsp>(*var.impulseSettings);
    work->owner = &var;
    work->decomposition = decomposition;
    if (!work->ParseOptions(arguments, options)) return nullptr;
    viewObject* view = work->Compute();
    if (!view) return nullptr;
    var.impulseSettings = std::move(work);
    const ImpRsp& kept = *var.impulseSettings;
    var.impulseOrdering = kept.orderingText;
    var.impulseResponses = kept.responsesText;
    var.impulseImpulses = kept.impulsesText;
    var.impulsePeriods = kept.periods;
    var.impulseTable = kept.display == 2;
    var.impulseMultipleGraphs = kept.display == 1;
    var.impulseErrorMethod = kept.errorMethod;
    var.impulseReplications = kept.replications;
    return view;
}
