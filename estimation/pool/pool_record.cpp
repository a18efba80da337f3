// The pool's workfile record, type 64 (38 for a legacy pool), and its
// reader.
//
// Prefix, 650 + 18 G bytes for G groups: the equation part as a reference
// to its own equation record; the identifier text (string); the effects
// case and the weighting type (16-bit; a legacy pool writes its old
// effects code and weighting flags there); the series list text (string,
// from version 800015 on); the sample count and balanced flag (16-bit,
// from 800020); the estimation identifier text (string, from 800435;
// older files: the identifiers); the group count (16-bit) and one string
// "name members" per group, then the reference of the effects record (both
// from 800458). A record older than 800458, or of a legacy pool, is
// converted to the current specification after reading.
//
// The sample count is stored in 16 bits, read sign-extended: a count that
// does not fit (above 32,767) is written as -1, the unknown count, rather
// than as a wrapped, wrong number. Every count read is bounded by the
// bytes of the prefix that remain.
#include "estimation/pool/pool_record.h"

#include <memory>
#include <string>

#include "core/text/current_error.h"
#include "estimation/equation/equation_record.h"
#include "estimation/pool/pool.h"
#include "workfile/file/disk_buffer.h"
#include "workfile/file/object_factory.h"
#include "workfile/file/work_io_file.h"

namespace {

constexpr int kVersionSeriesList = 800014;
constexpr int kVersionSampleCount = 800019;
constexpr int kVersionEstimationIdentifiers = 800435;
constexpr int kVersionGroups = 800458;
constexpr int kHeaderBytes = 18;

int16_t SampleCountBits(int count) {
    return static_cast<int16_t>(count >= -1 && count <= 32767 ? count : -1);
}

// The legacy pool's old fields stand in the current ones while it is
// written, and go back afterwards whatever happens.
class LegacyStandIn {
public:
    explicit LegacyStandIn(Pool& pool) : pool_(pool), active_(pool.optionFormatStamp < Pool::kLegacyFormatLimit) {
        if (!active_) return;
        fine_ = pool.fineMethod;
        coarse_ = pool.coarseMethod;
        specification_ = pool.specification;
        options_ = pool.options;
        effects_ = pool.effectsCase;
        weighting_ = pool.weightingType;
        pool.fineMethod = pool.coarseMethod = pool.legacyMethod;
        pool.specification = pool.legacySpecification;
        for (int i = 0; i < Pool::kLegacyOptionCount; ++i) pool.options.items[i] = pool.legacyOptions[i];
        pool.effectsCase = pool.legacyEffectsCode;
        pool.weightingType = pool.legacyWeightingFlags;
    }
    ~LegacyStandIn() {
        if (!active_) return;
        pool_.fineMethod = fine_;
        pool_.coarseMethod = coarse_;
        pool_.specification = specification_;
        pool_.options = options_;
        pool_.effectsCase = effects_;
        pool_.weightingType = weighting_;
    }
    LegacyStandIn(const LegacyStandIn&) = delete;
    LegacyStandIn& operator=(const LegacyStandIn&) = delete;

private:
    Pool& pool_;
    bool active_;
    int fine_ = 0, coarse_ = 0, effects_ = 0, weighting_ = 0;
    std::string specification_;
    EquationOptions options_;
};

bool Damaged(const char* detail) {
    SetErrorWithChars(kErrorRecordOverrun, "", detail);
    return false;
}

}  // namespace

int PoolPrefixBytes(int groupCount) { return 650 + kHeaderBytes * groupCount; }

int Pool::Write(diskBuffer* stream, void* /*context*/) {
    if (ErrorPending() || !stream || !stream->File()) return 0;
    workIOFile* file = stream->File();
    if (groups.size() > 32767) {
        SetErrorWithChars(kErrorRecordOverrun, GetNameChars(), "- a pool keeps at most 32,767 groups");
        return 0;
    }
    const int groupCount = static_cast<int>(groups.size());
    LegacyStandIn standIn(*this);
    const int recordType = optionFormatStamp < kLegacyFormatLimit ? kPoolRecordLegacy : kPoolRecord;
    // The equation part goes as an equation record of its own, written by
    // the equation's writer.
    diskBuffer equationSink(diskBuffer::Sink{}, file);
    Equation::Write(&equationSink, nullptr);
    if (ErrorPending()) return 0;
    diskBuffer record(file, recordType, PoolPrefixBytes(groupCount));
    record.AppendRecordRef(equationSink.written);
    record.AppendStringRecord(identifierText);
    record.AppendShort(static_cast<int16_t>(effectsCase));
    record.AppendShort(static_cast<int16_t>(weightingType));
    record.AppendStringRecord(seriesListText);
    record.AppendShort(SampleCountBits(sampleCount));
    record.AppendShort(static_cast<int16_t>(balanced));
    record.AppendStringRecord(estimationIdentifierText);
    record.AppendShort(static_cast<int16_t>(groupCount));
    for (const PoolGroupDef& group : groups) record.AppendStringRecord(group.name + " " + group.members);
    // No effects record: pool estimation does not make one yet.
    record.AppendRecordRef(RecordHeader());
    if (ErrorPending()) return 0;
    return record.Flush(&stream->written, nullptr, 0);
}

object* ReadPoolRecord(workIOFile* file, const RecordHeader& header) {
    if (ErrorPending()) return nullptr;
    const int version = file->GetVersion();
    diskBuffer record(header, file);
    const RecordHeader equationHeader = record.ReadRecordHeader();
    if (ErrorPending()) return nullptr;
    auto pool = std::make_unique<Pool>();
    if (!equationHeader.IsEmpty()) {
        std::unique_ptr<object> part(ReadEquationRecord(file, equationHeader));
        auto* equation = dynamic_cast<Equation*>(part.get());
        if (ErrorPending()) return nullptr;
        if (!equation) {
            Damaged("- a pool's equation part is no equation");
            return nullptr;
        }
        equation->Duplicate(pool.get());
    }
    pool->identifierText = record.ReadStringRecord();
    pool->effectsCase = record.ReadShort();
    pool->weightingType = record.ReadShort();
    if (version > kVersionSeriesList) pool->seriesListText = record.ReadStringRecord();
    if (version > kVersionSampleCount) {
        pool->sampleCount = record.ReadShort();
        pool->balanced = record.ReadShort();
    } else {
        pool->sampleCount = -1;
        pool->balanced = 0;
    }
    if (version >= kVersionEstimationIdentifiers) pool->estimationIdentifierText = record.ReadStringRecord();
    else pool->estimationIdentifierText = pool->identifierText;
    if (ErrorPending()) return nullptr;
    if (version >= kVersionGroups) {
        const int groupCount = record.ReadShort();
        if (ErrorPending()) return nullptr;
        if (groupCount < 0 || static_cast<int64_t>(groupCount) * kHeaderBytes > record.Remaining()) {
            Damaged("- a pool record's group count is damaged");
            return nullptr;
        }
        for (int i = 0; i < groupCount && !ErrorPending(); ++i) pool->AddGroupFromText(record.ReadStringRecord());
        // The effects record is not kept by this build; the estimates of a
        // pool are made again by estimating it.
        if (pool->optionFormatStamp >= Pool::kLegacyFormatLimit) record.ReadRecordHeader();
    }
    if (ErrorPending()) return nullptr;
    if (version < kVersionGroups || pool->optionFormatStamp < Pool::kLegacyFormatLimit) pool->ConvertLegacy();
    if (ErrorPending()) return nullptr;
    return pool.release();
}

void RegisterPoolRecords() {
    RegisterRecordTypeReader(kPoolRecordLegacy, ReadPoolRecord);
    RegisterRecordTypeReader(kPoolRecord, ReadPoolRecord);
}
