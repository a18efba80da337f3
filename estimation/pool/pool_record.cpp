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
// The effects record (type 73) carries the GLS weights and random-effects
// components a pool keeps for ITER=NONE and its test pools: N and T
// (int32 each), the headers of the cross-section and period label texts,
// the state and dimension (int16 each), the headers of the components and
// thetas (vectors of 3), in state 0 the headers of the cross-section and
// period thetas, the group variances, the group weights (vectors) and the
// SUR covariance (symmetric), then the headers of the instrument weighting
// matrix and of the two effects specifications. A pool keeps no labels,
// instrument weighting or effects specifications there (their headers are
// empty) and no vector part: its effects are in its coefficients. A pool
// without kept weights writes an empty header in place of the record.
//
// The sample count is stored in 16 bits, read sign-extended: a count that
// does not fit (above 32,767) is written as -1, the unknown count, rather
// than as a wrapped, wrong number. Every count read is bounded by the
// bytes of the prefix that remain.
#include "estimation/pool/pool_record.h"

#include <memory>
#include <string>

#include "core/files/disk_buffer.h"
#include "core/files/work_io_file.h"
#include "core/text/current_error.h"
#include "estimation/equation/core/equation_record.h"
#include "estimation/panel/panel_transform_spec.h"
#include "estimation/pool/pool.h"
#include "matrix/objects/matrix_objects.h"
#include "workfile/file/object_factory.h"

namespace {

constexpr int kVersionSeriesList = 800014;
constexpr int kVersionSampleCount = 800019;
constexpr int kVersionEstimationIdentifiers = 800435;
constexpr int kVersionGroups = 800458;
constexpr int kHeaderBytes = 18;

bool Damaged(const char* detail) {
    SetErrorWithChars(kErrorRecordOverrun, "", detail);
    return false;
}

constexpr int kEffectsRecord = 73;
constexpr int kEffectsPrefixBytes = 228;

// A vector record of the elements, none for an empty member.
RecordHeader AppendVector(diskBuffer& record, const double* values, int stride, int n) {
    if (n <= 0 || !values) {
        record.AppendRecordRef(RecordHeader());
        return RecordHeader();
    }
    Vector stored(n, 0, 1);
    for (int i = 0; i < n; ++i) stored.Data()[i] = values[static_cast<ptrdiff_t>(i) * stride];
    return record.AppendObjectRecord(&stored);
}

RecordHeader AppendVector(diskBuffer& record, const RealVector& v) {
    return AppendVector(record, v.data, v.stride, v.length);
}

RecordHeader WriteEffectsRecord(workIOFile* file, const Pool& pool) {
    if (ErrorPending() || !pool.keptWeights) return RecordHeader();
    const RandomEffectsComponents& kept = *pool.keptWeights;
    diskBuffer record(file, kEffectsRecord, kEffectsPrefixBytes);
    record.AppendInt(pool.effectsCrossSections);
    record.AppendInt(pool.effectsPeriods);
    record.AppendRecordRef(RecordHeader());
    record.AppendRecordRef(RecordHeader());
    record.AppendShort(static_cast<int16_t>(kept.status));
    record.AppendShort(static_cast<int16_t>(kept.dimension));
    AppendVector(record, kept.components, 1, 3);
    AppendVector(record, kept.theta, 1, 3);
    if (kept.status == 0) {
        AppendVector(record, kept.crossThetas);
        AppendVector(record, kept.periodThetas);
        AppendVector(record, kept.groupVariances);
        AppendVector(record, kept.weights);
        const int n = kept.surCovariance.order;
        if (n > 0 && kept.surCovariance.data) {
            TriangularMatrix sur(n);
            for (int j = 0; j < n; ++j)
                for (int i = j; i < n; ++i) *sur.At(i, j) = *kept.surCovariance.At(i, j);
            record.AppendObjectRecord(&sur);
        } else {
            record.AppendRecordRef(RecordHeader());
        }
    }
    for (int i = 0; i < 3; ++i) record.AppendRecordRef(RecordHeader());
    RecordHeader header;
    if (ErrorPending() || !record.Flush(&header, nullptr, 0)) return RecordHeader();
    return header;
}

// The elements of a vector sub-record into the member; a member that is
// absent stays empty. False with the error pending (a record of another
// kind is damaged).
bool ReadVectorInto(diskBuffer& record, RealVector& target, double* fixed, int fixedLength) {
    std::unique_ptr<object> part(record.ReadObjectRecord());
    if (ErrorPending()) return false;
    if (!part) return true;
    auto* stored = dynamic_cast<Vector*>(part.get());
    if (!stored) {
        Damaged("- a pool's weights record holds no vector");
        return false;
    }
    const int n = stored->GetLength();
    if (fixed) {
        for (int i = 0; i < fixedLength && i < n; ++i) fixed[i] = stored->Data()[i];
        return true;
    }
    if (!target.Allocate(n)) return false;
    for (int i = 0; i < n; ++i) target[i] = stored->Data()[i];
    return true;
}

std::shared_ptr<const RandomEffectsComponents> ReadEffectsRecord(workIOFile* file, const RecordHeader& header,
                                                                 Pool& pool) {
    if (ErrorPending() || header.IsEmpty()) return nullptr;
    diskBuffer record(header, file);
    auto kept = std::make_shared<RandomEffectsComponents>();
    const int n = record.ReadInt();
    const int t = record.ReadInt();
    record.ReadRecordHeader();
    record.ReadRecordHeader();
    kept->status = record.ReadShort();
    kept->dimension = record.ReadShort();
    if (ErrorPending()) return nullptr;
    RealVector unused;
    if (!ReadVectorInto(record, unused, kept->components, 3) || !ReadVectorInto(record, unused, kept->theta, 3))
        return nullptr;
    if (kept->status == 0) {
        if (!ReadVectorInto(record, kept->crossThetas, nullptr, 0) ||
            !ReadVectorInto(record, kept->periodThetas, nullptr, 0) ||
            !ReadVectorInto(record, kept->groupVariances, nullptr, 0) ||
            !ReadVectorInto(record, kept->weights, nullptr, 0))
            return nullptr;
        std::unique_ptr<object> part(record.ReadObjectRecord());
        if (ErrorPending()) return nullptr;
        if (auto* sur = dynamic_cast<TriangularMatrix*>(part.get())) {
            const int order = sur->Order();
            if (!kept->surCovariance.Allocate(order)) return nullptr;
            for (int j = 0; j < order; ++j)
                for (int i = j; i < order; ++i) *kept->surCovariance.At(i, j) = *sur->At(i, j);
        } else if (part) {
            Damaged("- a pool's weights record holds no symmetric matrix");
            return nullptr;
        }
    }
    if (ErrorPending()) return nullptr;
    // The estimation's counts, which kept weights must fit to be reused.
    pool.effectsCrossSections = n;
    pool.effectsPeriods = t;
    return kept;
}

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
    record.AppendRecordRef(WriteEffectsRecord(file, *this));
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
        if (pool->optionFormatStamp >= Pool::kLegacyFormatLimit) {
            const RecordHeader effects = record.ReadRecordHeader();
            if (ErrorPending()) return nullptr;
            pool->keptWeights = ReadEffectsRecord(file, effects, *pool);
        }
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
