// The model's workfile record (type 35) and its reader.
//
// Prefix, 226 + 77 n bytes for n scenarios: a short 0, the int length L of
// the source text, the message log's text record, the solve settings
// (shorts stochastic, stopOnMissing, dynamic, extendedSearch,
// interactions, structural, solver, the count 9 and the nine tracking
// flags, trackAll; int maxIterations; double convergence; the string
// records of the solve sample, traced, tracked and innovation-sample
// lists; doubles tailProbability, failureFraction, covarianceMultiplier;
// shorts fullSampleQuantiles, diagonalCovariance, scaleToInnovationSD,
// coefficientUncertainty; int repetitions; shorts digitsOn,
// significantDigits, zeroOn; double zeroThreshold), the short n and per
// scenario four string records (name, alias, overrides, excludes) and the
// shorts write-protected (2: built-in) and role (1 active, 2 alternate);
// then shorts detailedMessages, initExcludedFromActuals (800437),
// analyticDerivatives, minimumFeedbackOrder, bootstrap, replacePage and
// the string record of the repetition page (800512), and one
// exclude-where-actuals byte per scenario. The bulk is the text and its
// NUL; files of this program append three shorts after the NUL
// (startFromActuals, bothDirections, terminalCondition), which readers of
// the plain layout never reach and which a file without them leaves at
// their defaults.
#include <cstring>
#include <memory>

#include "core/files/disk_buffer.h"
#include "core/files/record_layout.h"
#include "core/files/record_types.h"
#include "core/files/work_io_file.h"
#include "core/objects/text_object.h"
#include "core/text/current_error.h"
#include "model/model.h"
#include "workfile/file/object_factory.h"

namespace {

// Before it keyword lines stood in the source text.
constexpr int kKeywordLinesVersion = 800433;
constexpr int kScenariosVersion = 800434;
constexpr int kConfidenceVersion = 800436;  // before it the confidence level is stored
constexpr int kMessagesVersion = 800437;
constexpr int kSolverVersion = 800512;
constexpr int kFixedPrefix = 226;
constexpr int kPerScenario = 77;
constexpr int kTrailerBytes = 6;

void AppendString(diskBuffer& record, const std::string& text) { record.AppendStringRecord(text); }

}  // namespace

int Model::Write(diskBuffer* stream, void* /*context*/) {
    if (ErrorPending() || !stream || !stream->File()) return 0;
    workIOFile* file = stream->File();
    const std::string text = compiled_ ? WriteSource() : std::string(Text());
    const int n = scenarios.Count();
    diskBuffer record(file, kRecordModel, kPerScenario * n + kFixedPrefix);
    if (ErrorPending()) return 0;
    record.AppendShort(0);
    record.AppendInt(static_cast<int32_t>(text.size()));
    if (log.Text() && *log.Text()) {
        TextObject messages;
        messages.SetText(log.Text());
        record.AppendObjectRecord(&messages);
    } else {
        record.AppendRecordRef(RecordHeader());
    }
    const ModelSolveSpec& o = options;
    for (int value : {o.stochastic, o.stopOnMissing, o.dynamic, o.extendedSearch, o.interactions, o.structural, o.solver})
        record.AppendShort(static_cast<int16_t>(value));
    record.AppendShort(9);
    for (int flag : o.track) record.AppendShort(static_cast<int16_t>(flag));
    record.AppendShort(static_cast<int16_t>(o.trackAll));
    record.AppendInt(o.maxIterations);
    record.AppendDouble(o.convergence);
    for (const std::string* item : {&o.solveSample, &o.tracedList, &o.trackedList, &o.innovationSample})
        AppendString(record, *item);
    record.AppendDouble(o.tailProbability);
    record.AppendDouble(o.failureFraction);
    record.AppendDouble(o.covarianceMultiplier);
    for (int value : {o.fullSampleQuantiles, o.diagonalCovariance, o.scaleToInnovationSD, o.coefficientUncertainty})
        record.AppendShort(static_cast<int16_t>(value));
    record.AppendInt(o.repetitions);
    for (int value : {o.digitsOn, o.significantDigits, o.zeroOn}) record.AppendShort(static_cast<int16_t>(value));
    record.AppendDouble(o.zeroThreshold);
    record.AppendShort(static_cast<int16_t>(n));
    for (int i = 0; i < n; ++i) {
        const Scenario& scenario = *scenarios.At(i);
        for (const std::string* item : {&scenario.name, &scenario.aliasSuffix, &scenario.overrides, &scenario.excludes})
            AppendString(record, *item);
        record.AppendShort(static_cast<int16_t>(scenario.writeProtected ? 1 : scenario.builtIn ? 2 : 0));
        const int role = scenarios.active == &scenario ? 1 : scenarios.alternate == &scenario ? 2 : 0;
        record.AppendShort(static_cast<int16_t>(role));
    }
    for (int value : {o.detailedMessages, o.initExcludedFromActuals, o.analyticDerivatives, o.minimumFeedbackOrder,
                      o.bootstrap, o.replacePage})
        record.AppendShort(static_cast<int16_t>(value));
    AppendString(record, o.repetitionPage);
    for (int i = 0; i < n; ++i) record.AppendByte(static_cast<uint8_t>(scenarios.At(i)->excludeWhereActuals ? 1 : 0));
    if (ErrorPending()) return 0;
    std::vector<unsigned char> bulk(text.size() + 1 + kTrailerBytes);
    std::memcpy(bulk.data(), text.data(), text.size());
    bulk[text.size()] = 0;
    PutLE16(&bulk[text.size() + 1], o.startFromActuals);
    PutLE16(&bulk[text.size() + 3], o.bothDirections);
    PutLE16(&bulk[text.size() + 5], o.terminalCondition);
    return record.Flush(&stream->written, bulk.data(), static_cast<int64_t>(bulk.size()));
}

object* ReadModelRecord(workIOFile* file, const RecordHeader& header) {
    if (ErrorPending()) return nullptr;
    const int version = file->GetVersion();
    auto made = std::make_unique<Model>();
    Model& model = *made;
    diskBuffer record(header, file);
    if (ErrorPending()) return nullptr;
    record.ReadShort();
    const int32_t length = record.ReadInt();
    if (ErrorPending()) return nullptr;
    // The text and its NUL must lie in the bulk.
    if (length < 0 || static_cast<int64_t>(length) + 1 > header.bulk) {
        SetErrorWithChars(kErrorRecordOverrun, "", "- a model's text length");
        return nullptr;
    }
    ModelSolveSpec& o = model.options;
    if (version >= kScenariosVersion) {
        std::unique_ptr<object> messages(record.ReadObjectRecord());
        if (ErrorPending()) return nullptr;
        if (auto* text = dynamic_cast<TextObject*>(messages.get()); text && text->Text()) model.log.SetText(text->Text());
        for (int* value : {&o.stochastic, &o.stopOnMissing, &o.dynamic, &o.extendedSearch, &o.interactions,
                           &o.structural, &o.solver})
            *value = record.ReadShort();
        const int flags = record.ReadShort();
        // Each flag is two bytes of the prefix: a count beyond what it
        // holds is a damaged record.
        if (flags < 0 || flags > record.Remaining() / 2) {
            SetErrorWithChars(kErrorRecordOverrun, "", "- a model's tracking flags");
            return nullptr;
        }
        for (int i = 0; i < flags; ++i) {
            const int value = record.ReadShort();
            if (i < 9) o.track[i] = value;
        }
        o.trackAll = record.ReadShort();
        o.maxIterations = record.ReadInt();
        o.convergence = record.ReadDouble();
        for (std::string* item : {&o.solveSample, &o.tracedList, &o.trackedList, &o.innovationSample})
            *item = record.ReadStringRecord();
        o.tailProbability = record.ReadDouble();
        if (version < kConfidenceVersion) o.tailProbability = 1 - o.tailProbability;
        o.failureFraction = record.ReadDouble();
        o.covarianceMultiplier = record.ReadDouble();
        for (int* value : {&o.fullSampleQuantiles, &o.diagonalCovariance, &o.scaleToInnovationSD, &o.coefficientUncertainty})
            *value = record.ReadShort();
        o.repetitions = record.ReadInt();
        for (int* value : {&o.digitsOn, &o.significantDigits, &o.zeroOn}) *value = record.ReadShort();
        o.zeroThreshold = record.ReadDouble();
        const int n = record.ReadShort();
        if (ErrorPending()) return nullptr;
        if (n < 0 || static_cast<int64_t>(n) * 76 > record.Remaining()) {
            SetErrorWithChars(kErrorRecordOverrun, "", "- a model's scenario count");
            return nullptr;
        }
        model.scenarios.Clear();
        std::vector<Scenario*> read;
        Scenario* alternate = nullptr;
        for (int i = 0; i < n && !ErrorPending(); ++i) {
            const std::string name = record.ReadStringRecord();
            const std::string suffix = record.ReadStringRecord();
            auto scenario = std::make_unique<Scenario>(name, suffix);
            scenario->overrides = record.ReadStringRecord();
            scenario->excludes = record.ReadStringRecord();
            const int protection = record.ReadShort();
            const int role = record.ReadShort();
            scenario->writeProtected = protection == 2 ? 0 : protection;
            scenario->builtIn = protection == 2 || i < 2 ? 1 : 0;
            Scenario* kept = model.scenarios.Append(std::move(scenario));
            if (role == 1) model.scenarios.active = kept;
            else if (role == 2) alternate = kept;
            read.push_back(kept);
        }
        if (ErrorPending()) return nullptr;
        if (!model.scenarios.active) model.scenarios.active = model.scenarios.At(n > 1 ? 1 : 0);
        model.scenarios.alternate = alternate ? alternate : model.scenarios.active;
        if (version >= kMessagesVersion) {
            o.detailedMessages = record.ReadShort();
            o.initExcludedFromActuals = record.ReadShort();
        }
        if (version >= kSolverVersion) {
            for (int* value : {&o.analyticDerivatives, &o.minimumFeedbackOrder, &o.bootstrap, &o.replacePage})
                *value = record.ReadShort();
            o.repetitionPage = record.ReadStringRecord();
            for (Scenario* scenario : read) scenario->excludeWhereActuals = record.ReadByte() ? 1 : 0;
        }
        if (ErrorPending()) return nullptr;
        if (model.scenarios.Count() == 0) {
            // A record without scenarios still gets the two built-in ones.
            ScenarioList defaults(true);
            defaults.CopyTo(model.scenarios);
        }
    }
    std::vector<unsigned char> bulk;
    if (!LoadRecordBytes(file, header, header.PrefixLength(), header.bulk, &bulk)) return nullptr;
    std::string text(reinterpret_cast<const char*>(bulk.data()), static_cast<size_t>(length));
    // The text ends at its first NUL, whatever the length says.
    text.resize(std::strlen(text.c_str()));
    model.SetText(text.c_str());
    if (version < kKeywordLinesVersion) model.MoveKeywordLinesOut();
    const size_t trailer = static_cast<size_t>(length) + 1;
    if (version >= kWorkfileVersion && bulk.size() >= trailer + kTrailerBytes) {
        o.startFromActuals = GetLE16(&bulk[trailer]);
        o.bothDirections = GetLE16(&bulk[trailer + 2]);
        o.terminalCondition = GetLE16(&bulk[trailer + 4]);
    }
    model.ResetSolveState();
    return made.release();
}

void RegisterModelRecord() { RegisterRecordTypeReader(kRecordModel, ReadModelRecord); }
