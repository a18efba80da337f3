// The likelihood object's fields and lifecycle: clearing, options, the ML
// procedure, copying, the coefficient bracket, record 44 and the LOGL
// declaration.
//
// Record 44, prefix in order (little-endian): the text object's 16-bit
// word, the text length L (32-bit), the sample text (string record), the
// option count (16-bit, 20) and 20 option strings, the message count m
// (16-bit) and m message strings, the estimation state (16-bit), the
// estimation time (32-bit), the likelihood series name, the coefficient
// names (string records), the log likelihood (double), the observation
// and coefficient counts (16-bit), and the object records of the estimates
// and the coefficient covariance (18 zero bytes when absent). The bulk
// holds the text and its NUL.
#include "estimation/statespace/logl_object.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>

#include "command/command_processor.h"
#include "command/commands/declaration_commands.h"
#include "core/files/disk_buffer.h"
#include "core/files/work_io_file.h"
#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/objects/object_names.h"
#include "core/objects/option_list.h"
#include "core/text/command.h"
#include "core/text/current_error.h"
#include "core/text/specification_text.h"
#include "core/text/text_case.h"
#include "data/lists/coef_list.h"
#include "data/samples/sample.h"
#include "estimation/statespace/ml_options.h"
#include "estimation/statespace/ss_specification.h"
#include "estimation/statespace/state_space.h"
#include "matrix/objects/matrix_objects.h"
#include "workfile/file/object_factory.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"

namespace {

// Prefix bytes that one string record takes; ReadCountedStrings divides by it to bound a stored
// count.
constexpr int kRef = 18;

// Clamps instead of wrapping: 40000 is stored as 32767 and a negative count as 0.
int16_t Short(int value) { return static_cast<int16_t>(std::clamp(value, 0, static_cast<int>(INT16_MAX))); }

// Leaves a blank after the last name as well; SplitNames is the inverse and tolerates it.
std::string JoinNames(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += name + " ";
    return text;
}

// Takes one word at a time off the front. The loop tests the trimmed rest, so the trailing blank
// of "C(1) C(2) " ends it after two names instead of adding an empty third.
std::vector<std::string> SplitNames(const std::string& text) {
    std::vector<std::string> names;
    std::string rest = text;
    while (!TrimSpecText(rest).empty()) {
        std::string after;
        names.push_back(FirstSpecWord(rest, &after));
        rest = after;
    }
    return names;
}

}  // namespace

MLEobject::MLEobject() : logLikelihood(NA) {}

MLEobject::~MLEobject() = default;

// Drops the results but leaves the text, the sample and the options. It also forgets the
// coefficient bracket without writing the saved values back, so a caller that wants them back must
// run RestoreCoefs first.
void MLEobject::ClearEstimates() {
    messages.clear();
    estimates.clear();
    covariance.clear();
    savedValues_.clear();
    coefficientList_.reset();
    coefsHeld_ = false;
    nobs = k = 0;
    logLikelihood = NA;
    estimated = 0;
}

// Parses the option strings into a local first, so an error from the parse leaves the fields as
// they were.
void MLEobject::ApplyEstimationOptions() {
    if (ErrorPending()) return;
    const MLRunSettings settings = ReadMLOptionStrings(options, kOptionCount);
    if (ErrorPending()) return;
    bhhh = settings.bhhh;
    showOptions = settings.showOptions;
    fastDerivatives = settings.fastDerivatives;
    maxIterations = settings.maxIterations;
    convergence = settings.convergence;
}

// A null list keeps the options already stored, while an empty list clears them all; items past
// kOptionCount are ignored. Earlier estimates go before the page is looked up, so they are gone
// even when there is no workfile page.
void MLEobject::EstimateWithOptions(const std::vector<std::string>* optionItems) {
    if (ErrorPending()) return;
    // The options of a new estimation replace all twenty, so nothing of an
    // earlier one carries over.
    if (optionItems) {
        for (std::string& item : options) item.clear();
        for (size_t i = 0; i < optionItems->size() && i < static_cast<size_t>(kOptionCount); ++i)
            options[i] = (*optionItems)[i];
    }
    ClearEstimates();
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    if (!page) {
        SetError(kErrorNoWorkfile);
        return;
    }
    // The characters are copied into the std::string within this one statement, so a temporary
    // returned by GetText lives long enough. A page without a sample gives an empty text.
    sampleText = page->pageSample ? page->pageSample->GetText(true).c_str() : "";
    EstimateFromSample();
}

void MLEobject::EstimateFromSample() {
    if (ErrorPending()) return;
    // Start values from the PARAM lines.
    ProcessParamStatements();
    if (ErrorPending()) return;
    {
        // The inner block ends the handler before the error test below, so its destructor has run
        // by the time the outcome is judged.
        MLEobjHandler handler(*this);
        handler.Estimate();
    }
    if (ErrorPending()) {
        // The messages of the failed attempt stay for the user to read.
        std::vector<std::string> kept = messages;
        // This empties messages too, which is why they are copied out first and put back after it.
        ClearEstimates();
        messages = kept;
    }
}

// Returns the estimated flag, or 0 when it stops early. Nothing is cleared until the dialog is
// accepted, so cancelling keeps the earlier estimates.
int MLEobject::EstimateWithDialog() {
    if (ErrorPending()) return 0;
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    if (!page) {
        SetError(kErrorNoWorkfile);
        return 0;
    }
    const MLRunSettings settings = ReadMLOptionStrings(options, kOptionCount);
    if (ErrorPending()) return 0;
    const std::string pageSample = page->pageSample ? page->pageSample->GetText(false).c_str() : "";
    // An object with no sample of its own starts from the page's; this stays set even if the
    // dialog is cancelled.
    if (sampleText.empty()) sampleText = pageSample;
    MLEstOptions record;
    if (!EditMLOptionsInDialog(record, settings, sampleText, pageSample)) return 0;
    ClearEstimates();
    sampleText = record.sampleText;
    // The stored strings are rebuilt from the dialog's record, and all are emptied first so that a
    // shorter item list leaves no old option behind.
    for (std::string& option : options) option.clear();
    const std::vector<std::string> items = record.ToOptionItems();
    for (size_t i = 0; i < items.size() && i < static_cast<size_t>(kOptionCount); ++i) options[i] = items[i];
    // Has to follow the rewrite of the options, since it reads those strings. If it raises an
    // error, EstimateFromSample returns at once and the result is 0.
    ApplyEstimationOptions();
    EstimateFromSample();
    return estimated;
}

// A source without text is copied as empty text. Values held for RestoreCoefs belong to the
// source's own bracket and are not taken over.
void MLEobject::CopyFrom(const MLEobject& source) {
    SetText(source.Text() ? source.Text() : "");
    textWord = source.textWord;
    sampleText = source.sampleText;
    for (int i = 0; i < kOptionCount; ++i) options[i] = source.options[i];
    messages = source.messages;
    estimated = source.estimated;
    estimationTime = source.estimationTime;
    loglSeriesName = source.loglSeriesName;
    coefficientNames = source.coefficientNames;
    logLikelihood = source.logLikelihood;
    nobs = source.nobs;
    k = source.k;
    estimates = source.estimates;
    covariance = source.covariance;
    bhhh = source.bhhh;
    showOptions = source.showOptions;
}

// Writes the estimates into the coefficient elements. With keep, the old values are saved and
// RestoreCoefs must close the bracket before the next keep call, which would otherwise save the
// estimates as the old values. Without keep, the write is permanent and a later RestoreCoefs does
// nothing.
void MLEobject::PutEstimatesInCoefs(bool keep) {
    if (ErrorPending() || !estimated || k == 0) return;
    // The list is built from the names once and reused until RestoreCoefs or ClearEstimates drops
    // it.
    if (!coefficientList_) {
        command names(JoinNames(coefficientNames).c_str());
        coefficientList_ = std::make_unique<coef_list>(names);
        if (ErrorPending()) {
            coefficientList_.reset();
            return;
        }
    }
    // The smaller count bounds both the element access and the read from estimates.
    const int count = std::min(coefficientList_->Count(), static_cast<int>(estimates.size()));
    // Sized up front so that index i here and in RestoreCoefs means the same element; one without
    // a slot keeps NA and is skipped both times.
    if (keep) savedValues_.assign(static_cast<size_t>(count), NA);
    for (int i = 0; i < count; ++i) {
        double* slot = coefficientList_->ElementAt(i, 0);
        if (!slot) continue;
        if (keep) savedValues_[static_cast<size_t>(i)] = *slot;
        *slot = estimates[static_cast<size_t>(i)];
        // Only a lasting write marks the vector as modified; values under keep are due to be put
        // back.
        if (!keep)
            if (nobject* vector = coefficientList_->GetMember(i)) vector->MarkModified();
    }
    coefsHeld_ = keep;
}

// Closes the bracket opened by PutEstimatesInCoefs with keep, and does nothing if none is open.
void MLEobject::RestoreCoefs() {
    if (!coefsHeld_ || !coefficientList_) return;
    // Restoring never hides the error of the computation it ends.
    const int code = ErrorCode();
    // Copied before ClearError, because they are needed again to raise the same error at the end.
    const vstring subject = CurrentError().subject, detail = CurrentError().detail;
    ClearError();
    for (size_t i = 0; i < savedValues_.size() && static_cast<int>(i) < coefficientList_->Count(); ++i)
        if (double* slot = coefficientList_->ElementAt(static_cast<int>(i), 0)) *slot = savedValues_[i];
    // Dropping the list makes the next PutEstimatesInCoefs look the names up afresh.
    coefficientList_.reset();
    coefsHeld_ = false;
    if (code) SetErrorWithText(code, subject, detail);
}

namespace {

// Information criteria per observation; kind 0 is Akaike, 1 Schwarz, any other Hannan-Quinn. With
// logL = -100, k = 2 and n = 50, Akaike is (4 + 200) / 50 = 4.08 and Schwarz about 4.16. A missing
// likelihood or no observations gives NA.
double Criterion(double logL, int k, int n, int kind) {
    if (IsMissing(logL) || n <= 0) return NA;
    const double nn = n;
    switch (kind) {
        case 0: return (2.0 * k - 2.0 * logL) / nn;
        case 1: return (k * std::log(nn) - 2.0 * logL) / nn;
        // One observation gives NA, as log(log(1)) would be the logarithm of zero.
        default: return n > 1 ? (2.0 * k * std::log(std::log(nn)) - 2.0 * logL) / nn : NA;
    }
}

}  // namespace

double MLEobject::GetAkaike() const { return Criterion(logLikelihood, k, nobs, 0); }
double MLEobject::GetSchwarz() const { return Criterion(logLikelihood, k, nobs, 1); }
double MLEobject::GetHannanQuinn() const { return Criterion(logLikelihood, k, nobs, 2); }

// --- record 44 ------------------------------------------------------------------------------

int MLEobject::Write(diskBuffer* stream, void* /*context*/) {
    if (ErrorPending() || !stream || !stream->File()) return 0;
    // Edits are committed before Text() is read below, so the record holds the current text; a
    // refusal ends the write with the silent error.
    if (!CommitEdits()) {
        SetError(kErrorSilent);
        return 0;
    }
    workIOFile* file = stream->File();
    // The same bounded count sizes the record, is stored in it and drives the loop, so the three
    // agree.
    const int m = std::min(static_cast<int>(messages.size()), kMaxMessages);
    // The fixed part is 478 bytes: 22 string or object records of 18 (396), one sample, twenty
    // options, two name texts excepted from none.
    diskBuffer record(file, kRecordLogl, 18 * m + 478);
    const std::string text = Text() ? Text() : "";
    record.AppendShort(textWord);
    record.AppendInt(static_cast<int32_t>(text.size()));
    record.AppendStringRecord(sampleText);
    record.AppendShort(static_cast<int16_t>(kOptionCount));
    for (const std::string& option : options) record.AppendStringRecord(option);
    record.AppendShort(static_cast<int16_t>(m));
    for (int i = 0; i < m; ++i) record.AppendStringRecord(messages[static_cast<size_t>(i)]);
    record.AppendShort(static_cast<int16_t>(estimated));
    record.AppendInt(static_cast<int32_t>(estimationTime));
    record.AppendStringRecord(loglSeriesName);
    record.AppendStringRecord(JoinNames(coefficientNames));
    record.AppendDouble(logLikelihood);
    record.AppendShort(Short(nobs));
    record.AppendShort(Short(k));
    // Both start empty and are appended as such when there are no estimates to store.
    RecordHeader estimatesRef, covarianceRef;
    // The two objects are written before their references are appended, because WriteObjectRecord
    // supplies the headers that go into this record's prefix.
    if (estimated && static_cast<int>(estimates.size()) == k && k > 0) {
        Vector stored(k, 0, 1);
        for (int i = 0; i < k; ++i) *stored.ElementAt(0, i) = estimates[static_cast<size_t>(i)];
        WriteObjectRecord(file, &stored, &estimatesRef);
        // Only the lower triangle is stored. The source is row by row, so with k = 3 element (2,
        // 1) comes from index 2 * 3 + 1 = 7; a covariance of another size is stored as NA.
        TriangularMatrix symmetric(k);
        for (int i = 0; i < k; ++i)
            for (int j = 0; j <= i; ++j)
                *symmetric.At(i, j) = covariance.size() == static_cast<size_t>(k * k) ? covariance[static_cast<size_t>(i * k + j)] : NA;
        WriteObjectRecord(file, &symmetric, &covarianceRef);
    }
    record.AppendRecordRef(estimatesRef);
    record.AppendRecordRef(covarianceRef);
    if (ErrorPending()) return 0;
    std::string bulk = text;
    // The bulk is one byte longer than the length stored in the prefix, which leaves the NUL out.
    bulk.push_back('\0');
    return record.Flush(&stream->written, bulk.data(), static_cast<int64_t>(bulk.size()));
}

namespace {

// The string records of a stored count, bounded by what is left of the
// prefix (a damaged count never reads past the record).
bool ReadCountedStrings(diskBuffer& record, int count, int keep, std::vector<std::string>* out) {
    // With 100 bytes left, at most 100 / 18 = 5 strings can follow; a larger or negative count is
    // refused before anything is read.
    if (count < 0 || count > record.Remaining() / kRef) {
        SetErrorWithChars(kErrorRecordOverrun, "", "- a likelihood object's count runs past the record");
        return false;
    }
    for (int i = 0; i < count && !ErrorPending(); ++i) {
        std::string text = record.ReadStringRecord();
        // Strings beyond keep are still read, so that the record stands at the next field
        // afterwards.
        if (i < keep) out->push_back(text);
    }
    return !ErrorPending();
}

// Reads the fields in the exact order Write appends them, then the two referenced objects, then
// the text. The unique_ptr frees the half-built object on each early return; on success the caller
// receives the raw pointer.
object* ReadLoglRecord(workIOFile* file, const RecordHeader& header) {
    if (ErrorPending()) return nullptr;
    auto made = std::make_unique<MLEobject>();
    MLEobject& o = *made;
    diskBuffer record(header, file);
    if (ErrorPending()) return nullptr;
    o.textWord = record.ReadShort();
    // Read only to step over the stored length; the text itself is cut at its NUL further down.
    record.ReadInt();
    o.sampleText = record.ReadStringRecord();
    const int optionCount = record.ReadShort();
    if (ErrorPending()) return nullptr;
    std::vector<std::string> optionTexts;
    if (!ReadCountedStrings(record, optionCount, MLEobject::kOptionCount, &optionTexts)) return nullptr;
    for (size_t i = 0; i < optionTexts.size(); ++i) o.options[i] = optionTexts[i];
    const int messageCount = record.ReadShort();
    if (ErrorPending()) return nullptr;
    if (!ReadCountedStrings(record, messageCount, MLEobject::kMaxMessages, &o.messages)) return nullptr;
    // Any stored state other than 1 counts as not estimated.
    o.estimated = record.ReadShort() == 1 ? 1 : 0;
    o.estimationTime = static_cast<uint32_t>(record.ReadInt());
    o.loglSeriesName = record.ReadStringRecord();
    o.coefficientNames = SplitNames(record.ReadStringRecord());
    o.logLikelihood = record.ReadDouble();
    o.nobs = record.ReadShort();
    o.k = record.ReadShort();
    const RecordHeader estimatesRef = record.ReadRecordHeader();
    const RecordHeader covarianceRef = record.ReadRecordHeader();
    if (ErrorPending()) return nullptr;
    if (!estimatesRef.IsEmpty()) {
        // Owned only while its values are copied out.
        std::unique_ptr<object> built(ReadObject(file, estimatesRef, nullptr));
        if (ErrorPending()) return nullptr;
        auto* vector = dynamic_cast<nvMatrix*>(built.get());
        // Accepts either orientation: with more than one column the index runs over the columns,
        // otherwise over the rows, which is how Write lays the vector out.
        if (vector)
            for (int i = 0; i < vector->GetRowCount() * vector->GetColumnCount(); ++i)
                o.estimates.push_back(*vector->ElementAt(vector->GetColumnCount() > 1 ? i : 0, vector->GetColumnCount() > 1 ? 0 : i));
    }
    if (!covarianceRef.IsEmpty()) {
        std::unique_ptr<object> built(ReadObject(file, covarianceRef, nullptr));
        if (ErrorPending()) return nullptr;
        // The stored triangle is mirrored into a full square. With n = 3, element (2, 0) fills
        // indexes 6 and 2.
        if (auto* symmetric = dynamic_cast<TriangularMatrix*>(built.get())) {
            const int n = symmetric->Order();
            o.covariance.assign(static_cast<size_t>(n) * static_cast<size_t>(n), NA);
            for (int i = 0; i < n; ++i)
                for (int j = 0; j <= i; ++j)
                    o.covariance[static_cast<size_t>(i * n + j)] = o.covariance[static_cast<size_t>(j * n + i)] = *symmetric->At(i, j);
        }
    }
    // Estimates that do not agree with their counts are not kept.
    if (o.estimated && (static_cast<int>(o.estimates.size()) != o.k || static_cast<int>(o.coefficientNames.size()) != o.k ||
                        o.covariance.size() != static_cast<size_t>(o.k) * static_cast<size_t>(o.k))) {
        // ClearEstimates empties the messages too, so they are carried around it; it also resets
        // the state and both counts.
        std::vector<std::string> kept = o.messages;
        o.ClearEstimates();
        o.messages = kept;
    }
    std::vector<unsigned char> bulk;
    // The bulk starts right after the prefix; a record without one yields an empty text.
    if (header.bulk > 0 && !LoadRecordBytes(file, header, header.PrefixLength(), header.bulk, &bulk)) return nullptr;
    if (ErrorPending()) return nullptr;
    std::string text(bulk.begin(), bulk.end());
    // Cuts the terminator and anything after it; if there is no NUL, all the bytes are the text.
    const size_t nul = text.find('\0');
    if (nul != std::string::npos) text.resize(nul);
    o.SetText(text.c_str());
    return made.release();
}

// LOGL name[.method(options) arguments]: the object of the name (made when
// there is none), then the method on it.
void DeclareLogL(CommandProcessor& processor) {
    if (ErrorPending() || CheckWorkfileAvailable(1)) return;
    const std::string name = processor.objectName.c_str();
    const std::string method = processor.sourceName.c_str();
    MLEobject* existing = nullptr;
    if (!name.empty()) {
        // The name is checked before the lookup, and an object of another type under that name is
        // an error, not something to replace.
        if (CheckObjectName(name.c_str(), true) != 0) return;
        if (nobject* found = FindPageObject(name.c_str(), 0)) {
            existing = dynamic_cast<MLEobject*>(found);
            if (!existing) {
                SetErrorWithChars(kErrorWrongTypeExists, name.c_str(), "");
                return;
            }
        }
    }
    std::unique_ptr<MLEobject> made;
    if (!existing) made = std::make_unique<MLEobject>();
    // Bound before made gives up its pointer below, so the reference does not depend on the
    // unique_ptr.
    MLEobject& o = existing ? *existing : *made;
    if (made) {
        // Ownership leaves the unique_ptr here, before the method is looked at, so an unknown
        // method word does not undo the declaration.
        nobject* stored = FinishNewObject(made.release(), name.c_str(), false, false, nullptr, nullptr, false);
        if (!stored || ErrorPending()) return;
    }
    // Set even for a plain declaration, which ends on the next line.
    processor.target = &o;
    if (method.empty()) return;
    // A negative code means the word names no view or procedure; otherwise RunProc receives the
    // code by address.
    int code = o.ViewCodeFromWord(method.c_str());
    if (code < 0) {
        SetErrorWithChars(kErrorNotAMember, method.c_str(), o.GetNameChars());
        return;
    }
    OptionList options;
    // Empty slots are skipped, so the options reach the procedure without gaps.
    for (int i = 0; i < CommandProcessor::kMaxOptions; ++i)
        if (!processor.options[i].IsEmpty()) options.Add(processor.options[i].c_str());
    vstring arguments(processor.typedArguments.GetRest().Trimmed());
    o.RunProc(&code, options, arguments);
}

}  // namespace


// Connects this code to the program: until it runs, neither the reader for record 44 nor the LOGL
// declaration is registered from here.
void RegisterLoglObjects() {
    RegisterRecordTypeReader(kRecordLogl, ReadLoglRecord);
    RegisterDeclaration(kDeclarationLogl, &DeclareLogL);
}
