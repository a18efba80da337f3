// The factor object's record (type 109) with its reader, the FACTOR
// declaration and the FACTEST command, and their registration.
#include <memory>
#include <string>
#include <vector>

#include "command/command_processor.h"
#include "command/commands/declaration_commands.h"
#include "command/commands/object_routing.h"
#include "core/files/disk_buffer.h"
#include "core/files/work_io_file.h"
#include "core/objects/current_page.h"
#include "core/objects/object_names.h"
#include "core/objects/option_list.h"
#include "core/objects/program_objects_access.h"
#include "core/objects/view_object.h"
#include "core/text/current_error.h"
#include "stats/factor/factor_analysis.h"
#include "stats/factor/factor_estimator.h"
#include "stats/factor/factor_spec.h"
#include "workfile/file/object_factory.h"

namespace {

constexpr int kRecordFactor = 109;

RecordHeader WriteCommandText(workIOFile* file, const std::string& text) {
    command stored(text.c_str());
    diskBuffer sink(diskBuffer::Sink{}, file);
    stored.Write(&sink, nullptr);
    return sink.written;
}

OptionList ProcessorOptions(const CommandProcessor& processor) {
    OptionList options;
    for (int i = 0; i < CommandProcessor::kMaxOptions; ++i)
        if (!processor.options[i].IsEmpty()) options.Add(processor.typedOptions[i].c_str());
    return options;
}

// The untitled object of the last FACTEST or nameless FACTOR that no
// window took: it lives until the next one replaces it.
std::unique_ptr<FactorAnalysis>& UntitledFactor() {
    static auto* held = new std::unique_ptr<FactorAnalysis>;
    return *held;
}

// Shows the output of an untitled object that estimated, in its window
// when the window kit is there: the window then owns the object and
// deletes it when it closes, so nothing here may keep it too. Without a
// window the object is kept as the last one.
void ShowUntitled(CommandProcessor& processor, std::unique_ptr<FactorAnalysis> made) {
    FactorAnalysis& factor = *made;
    processor.target = &factor;
    viewObject* view = factor.MakeView(kFactorViewOutput, 0);
    if (view && !ErrorPending() && ShowInObjectWindow(&factor, view, 1)) {
        (void)made.release();
        return;
    }
    delete view;
    UntitledFactor() = std::move(made);
}

// The specification sheet over what was typed, shown again after each
// failed estimation until one succeeds. False after Cancel (error 999,
// which shows nothing) or an error that keeps the sheet from opening
// (a specification too long for it, 1314); in a program the sheet cannot
// open at all: error 80.
bool EstimateThroughSheet(FactorAnalysis& factor, const FactAnalysisTransfer& typed) {
    if (IsProgramRunning()) {
        SetError(kErrorIncompleteInBatch);
        return false;
    }
    factor.StoreSpecification(typed);
    for (;;) {
        if (!factor.EditSpecification(factor.source.empty())) return false;
        if (!ErrorPending()) factor.Estimate();
        if (!ErrorPending()) return true;
        ShowError();
    }
}

// FACTOR NAME[.METHOD(options) source]: the object of the name (made when
// missing, refused when the name holds another type), estimated when a
// method word is given. FACTOR without a name asks the specification
// sheet for an untitled object.
void DeclareFactor(CommandProcessor& processor) {
    if (ErrorPending() || CheckWorkfileAvailable(1)) return;
    const std::string name = processor.objectName.c_str();
    const std::string method = processor.sourceName.c_str();
    if (name.empty()) {
        OptionList options = ProcessorOptions(processor);
        FactAnalysisTransfer typed(processor.typedArguments.GetRest().Trimmed().c_str(), &options, nullptr);
        if (ErrorPending()) return;
        if (!method.empty()) typed.SetMethodFromKeyword(method.c_str());
        auto made = std::make_unique<FactorAnalysis>();
        if (EstimateThroughSheet(*made, typed)) ShowUntitled(processor, std::move(made));
        return;
    }
    FactorAnalysis* existing = nullptr;
    if (CheckObjectName(name.c_str(), true) != 0) return;
    if (nobject* found = FindPageObject(name.c_str(), 0)) {
        existing = dynamic_cast<FactorAnalysis*>(found);
        if (!existing) {
            SetErrorWithChars(kErrorWrongTypeExists, name.c_str(), "");
            return;
        }
    }
    std::unique_ptr<FactorAnalysis> made;
    if (!existing) made = std::make_unique<FactorAnalysis>();
    FactorAnalysis& factor = existing ? *existing : *made;
    if (!method.empty()) {
        const int code = factor.ViewCodeFromWord(method.c_str());
        if (ErrorPending()) return;
        if (code < kFactorProcML || code > kFactorProcPCOMP) {
            SetErrorWithChars(kErrorNotAvailableYet, method.c_str(), "");
            return;
        }
        factor.EstimateByProcedure(code - kFactorProcML, processor.typedArguments.GetRest().Trimmed().c_str(),
                                   ProcessorOptions(processor));
        if (ErrorPending()) return;
    }
    if (made) {
        nobject* stored = FinishNewObject(made.release(), name.c_str(), false, false, nullptr, nullptr, false);
        if (!stored || ErrorPending()) return;
    }
    processor.target = &factor;
}

// FACTEST(method=..., options) source: an untitled factor object estimated
// from the source; its output is the command's view. Without a method,
// without a source or with "?" as the first option the specification
// sheet opens on what was typed.
void ExecuteFactest(CommandProcessor& processor) {
    if (ErrorPending() || CheckWorkfileAvailable(1)) return;
    OptionList options = ProcessorOptions(processor);
    const std::string arguments = processor.typedArguments.GetRest().Trimmed().c_str();
    const bool asked = options.count > 0 && vstring(options.items[0]).Trimmed() == vstring("?");
    if (asked) {
        for (int i = 1; i < options.count; ++i) options.items[i - 1] = options.items[i];
        options.items[--options.count].Clear();
    }
    FactAnalysisTransfer spec(arguments.c_str(), &options, nullptr);
    if (ErrorPending()) return;
    bool methodGiven = false;
    for (int i = 0; i < options.count; ++i) {
        std::string item = options.items[i].c_str();
        const size_t eq = item.find('=');
        if (eq == std::string::npos) continue;
        std::string key = item.substr(0, eq);
        for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (key == "method" && eq + 1 < item.size()) {
            spec.SetMethodFromKeyword(item.substr(eq + 1).c_str());
            methodGiven = true;
        }
    }
    auto made = std::make_unique<FactorAnalysis>();
    if (asked || arguments.empty() || !methodGiven) {
        if (EstimateThroughSheet(*made, spec)) ShowUntitled(processor, std::move(made));
        return;
    }
    made->EstimateByProcedure(spec.method, arguments, options);
    if (ErrorPending()) return;
    ShowUntitled(processor, std::move(made));
}

}  // namespace

int FactorAnalysis::Write(diskBuffer* stream, void* /*context*/) {
    if (ErrorPending() || !stream || !stream->File()) return 0;
    workIOFile* file = stream->File();
    // Every non-empty option in order: an empty entry in the middle of the
    // list must not end it and lose those after it.
    std::vector<std::string> written;
    for (const std::string& option : options)
        if (!option.empty()) written.push_back(option);
    const int count = static_cast<int>(written.size());
    diskBuffer record(file, kRecordFactor, 18 * count + 61);
    record.AppendByte(reserved);
    record.AppendRecordRef(WriteCommandText(file, source));
    record.AppendRecordRef(WriteCommandText(file, sample));
    record.AppendShort(static_cast<int16_t>(count));
    for (const std::string& option : written) record.AppendStringRecord(option);
    record.AppendShort(static_cast<int16_t>(estimated));
    record.AppendRecordRef(results.Write(file));
    if (ErrorPending()) return 0;
    return record.Flush(&stream->written, nullptr, 0);
}

object* ReadFactorRecord(workIOFile* file, const RecordHeader& header) {
    if (ErrorPending()) return nullptr;
    auto made = std::make_unique<FactorAnalysis>();
    diskBuffer record(header, file);
    made->reserved = record.ReadByte();
    made->source = ReadStringRecordText(file, record.ReadRecordHeader());
    made->sample = ReadStringRecordText(file, record.ReadRecordHeader());
    const int count = record.ReadShort();
    if (ErrorPending()) return nullptr;
    if (count < 0 || count > FactorAnalysis::kOptionCount) {
        SetErrorWithChars(kErrorRecordOverrun, "", "- a factor record holds more than 20 options");
        return nullptr;
    }
    for (int i = 0; i < count; ++i) made->options[i] = record.ReadStringRecord();
    made->estimated = record.ReadShort();
    const RecordHeader resultsHeader = record.ReadRecordHeader();
    if (ErrorPending()) return nullptr;
    if (!resultsHeader.IsEmpty() && !made->results.Read(file, resultsHeader)) return nullptr;
    return made.release();
}

void RegisterFactorObjects() {
    RegisterRecordTypeReader(kRecordFactor, ReadFactorRecord);
    RegisterDeclaration(kDeclarationFactor, &DeclareFactor);
    RegisterCommandHandler(kHandlerExecuteFactestCommand, ExecuteFactest);
}
