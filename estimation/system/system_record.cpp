// The system's workfile record, type 37 (108 when estimated by ARCH), and
// its reader.
//
// Prefix, 18 (28 + N) + 70 bytes for type 37 and 18 (31 + N) + 70 for 108,
// N the note count: seven references (coefficient names, equation names,
// sample text, coefficient vector, coefficient covariance, residual
// covariance, per-equation statistics); the 16-bit word of the text part;
// the text length (32-bit); method, iteration mode, estimated flag and
// coefficient count (16-bit); the estimation time and total observations
// (32-bit); equation count, N and the option count 20 (16-bit); N note
// references; 20 option references; kernel, prewhitening, bandwidth method,
// fixed bandwidth, instrument count and moment columns (16-bit); the
// bandwidth used and J (doubles); the White flag (16-bit); the log
// likelihood (double); the estimated specification's reference; included
// observations and the balanced flag (16-bit); type 108 adds the ARCH
// text, presample and sample covariances. The bulk is the text and its
// NUL. A zero reference stands for an absent object.
//
// Counts stored in 16 bits (coefficients, equations, instruments, included
// observations) are written unsigned: up to 65,534 they read back exactly
// (40,000 observations are 40,000); a larger count, which no 16-bit field
// can hold, is written as 0xFFFF, which reads back as unknown (-1)
// rather than as a wrapped, wrong number.
#include <cstring>
#include <memory>

#include "core/files/disk_buffer.h"
#include "core/files/work_io_file.h"
#include "core/numbers/na.h"
#include "core/objects/text_object.h"
#include "core/text/current_error.h"
#include "estimation/system/system.h"
#include "estimation/system/system_record.h"
#include "matrix/objects/matrix_objects.h"
#include "workfile/file/object_factory.h"

namespace {

constexpr int kVersionGmmSettings = 800002;
constexpr int kVersionLogLikelihood = 800006;
constexpr int kVersionSpecCopy = 800016;
constexpr int kVersionIncludedObs = 800020;
constexpr int kVersionStatsMovedFirst = 800500;
constexpr int kVersionStatsMovedLast = 800551;
constexpr int kUnknownCount = 0xFFFF;

int16_t CountBits(int count) {
    const int stored = count >= 0 && count < kUnknownCount ? count : kUnknownCount;
    return static_cast<int16_t>(static_cast<uint16_t>(stored));
}

int CountFromBits(int16_t bits) {
    const int value = static_cast<uint16_t>(bits);
    return value == kUnknownCount ? -1 : value;
}

RecordHeader WriteVector(workIOFile* file, const std::vector<double>& values) {
    RecordHeader header;
    if (values.empty()) return header;
    Vector stored(static_cast<int>(values.size()), 0, 1);
    if (ErrorPending()) return header;
    for (size_t i = 0; i < values.size(); ++i) *stored.ElementAt(0, static_cast<int>(i)) = values[i];
    WriteObjectRecord(file, &stored, &header);
    return header;
}

RecordHeader WriteSymmetric(workIOFile* file, const std::vector<double>& values, int n) {
    RecordHeader header;
    if (values.empty() || n <= 0) return header;
    TriangularMatrix stored(n);
    if (ErrorPending()) return header;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j <= i; ++j) *stored.At(i, j) = values[static_cast<size_t>(i) * n + static_cast<size_t>(j)];
    WriteObjectRecord(file, &stored, &header);
    return header;
}

// A packed lower matrix of order n (column by column) as a full row-major
// one; empty stays empty.
std::vector<double> PackedToFull(const std::vector<double>& packed, int n) {
    if (packed.size() != static_cast<size_t>(n) * static_cast<size_t>(n + 1) / 2) return {};
    std::vector<double> full(static_cast<size_t>(n) * static_cast<size_t>(n));
    size_t k = 0;
    for (int j = 0; j < n; ++j)
        for (int i = j; i < n; ++i, ++k)
            full[static_cast<size_t>(i) * n + j] = full[static_cast<size_t>(j) * n + i] = packed[k];
    return full;
}

RecordHeader WriteStats(workIOFile* file, const std::vector<double>& values, int rows) {
    RecordHeader header;
    if (values.empty() || rows <= 0) return header;
    Matrix stored(kStatColumns, rows);
    if (ErrorPending()) return header;
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < kStatColumns; ++j)
            *stored.ElementAt(j, i) = values[static_cast<size_t>(i) * kStatColumns + static_cast<size_t>(j)];
    WriteObjectRecord(file, &stored, &header);
    return header;
}

RecordHeader WriteText(workIOFile* file, const std::string& text, bool present) {
    RecordHeader header;
    if (!present) return header;
    TextObject stored;
    stored.SetText(text.c_str());
    WriteObjectRecord(file, &stored, &header);
    return header;
}

// The object of a reference as row-major values: a vector, a symmetric
// matrix (both halves) or a matrix (rows x columns); false with the error
// pending (a reference to something else is error 502).
bool ReadValues(workIOFile* file, const RecordHeader& header, std::vector<double>* values, int* rows, int* columns) {
    values->clear();
    *rows = *columns = 0;
    if (header.IsEmpty()) return true;
    std::unique_ptr<object> built(ReadObject(file, header, nullptr));
    if (ErrorPending()) return false;
    if (auto* symmetric = dynamic_cast<TriangularMatrix*>(built.get())) {
        const int n = symmetric->Order();
        values->assign(static_cast<size_t>(n) * n, 0.0);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j <= i; ++j)
                (*values)[static_cast<size_t>(i) * n + j] = (*values)[static_cast<size_t>(j) * n + i] = *symmetric->At(i, j);
        *rows = *columns = n;
        return true;
    }
    auto* matrix = dynamic_cast<Matrix*>(built.get());
    if (!matrix) {
        SetErrorWithChars(kErrorRecordOverrun, "", "- a system's result is no matrix");
        return false;
    }
    *rows = matrix->GetRowCount();
    *columns = matrix->GetColumnCount();
    values->resize(static_cast<size_t>(*rows) * static_cast<size_t>(*columns));
    for (int i = 0; i < *rows; ++i)
        for (int j = 0; j < *columns; ++j) (*values)[static_cast<size_t>(i) * *columns + j] = *matrix->ElementAt(j, i);
    return true;
}

bool ReadText(workIOFile* file, const RecordHeader& header, std::string* text, bool* present) {
    text->clear();
    *present = false;
    if (header.IsEmpty()) return true;
    std::unique_ptr<object> built(ReadObject(file, header, nullptr));
    if (ErrorPending()) return false;
    if (auto* stored = dynamic_cast<TextObject*>(built.get())) {
        *text = stored->Text() ? stored->Text() : "";
        *present = true;
    }
    return true;
}

}  // namespace

int SystemPrefixBytes(int noteCount, bool arch) { return 18 * ((arch ? 31 : 28) + noteCount) + 70; }

int System::Write(diskBuffer* stream, void* /*context*/) {
    if (ErrorPending() || !stream || !stream->File()) return 0;
    workIOFile* file = stream->File();
    const SystemResults& r = results;
    const bool arch = methodCode == kSystemARCH;
    const int notes = static_cast<int>(r.notes.size());
    diskBuffer record(file, RecordType(), SystemPrefixBytes(notes, arch));
    record.AppendStringRecord(r.coefNames);
    record.AppendStringRecord(r.equationNames);
    record.AppendStringRecord(sampleText);
    record.AppendRecordRef(WriteVector(file, r.coefValues));
    record.AppendRecordRef(WriteSymmetric(file, r.coefCovariance, r.coefCount));
    record.AppendRecordRef(WriteSymmetric(file, r.residCovariance, r.equationCount));
    record.AppendRecordRef(WriteStats(file, r.equationStats, r.equationCount));
    const uint32_t length = Length();
    record.AppendShort(static_cast<int16_t>(textWord));
    record.AppendInt(static_cast<int32_t>(length));
    record.AppendShort(static_cast<int16_t>(methodCode));
    record.AppendShort(static_cast<int16_t>(iterationMode));
    record.AppendShort(static_cast<int16_t>(r.estimated));
    record.AppendShort(CountBits(r.coefCount));
    record.AppendInt(static_cast<int32_t>(r.estimationTime));
    record.AppendInt(r.totalObs);
    record.AppendShort(CountBits(r.equationCount));
    record.AppendShort(static_cast<int16_t>(notes));
    record.AppendShort(static_cast<int16_t>(kOptionCount));
    for (const std::string& note : r.notes) record.AppendStringRecord(note);
    for (const std::string& option : options) record.AppendStringRecord(option);
    record.AppendShort(static_cast<int16_t>(kernel));
    record.AppendShort(static_cast<int16_t>(prewhiten));
    record.AppendShort(static_cast<int16_t>(bandwidthMethod));
    record.AppendShort(static_cast<int16_t>(fixedBandwidth));
    record.AppendShort(CountBits(r.instrumentCount));
    record.AppendShort(static_cast<int16_t>(momentColumns));
    record.AppendDouble(r.bandwidth);
    record.AppendDouble(r.jStatistic);
    record.AppendShort(static_cast<int16_t>(whiteCovariance));
    record.AppendDouble(r.logLikelihood);
    record.AppendRecordRef(WriteText(file, r.specTextCopy, r.hasSpecTextCopy));
    record.AppendShort(CountBits(r.includedObs));
    record.AppendShort(static_cast<int16_t>(r.balanced));
    if (arch) {
        record.AppendStringRecord(archSpecText);
        record.AppendRecordRef(WriteSymmetric(file, PackedToFull(r.archPresampleCov, r.equationCount), r.equationCount));
        record.AppendRecordRef(WriteSymmetric(file, PackedToFull(r.archSampleCov, r.equationCount), r.equationCount));
    }
    if (ErrorPending()) return 0;
    std::vector<char> bulk(static_cast<size_t>(length) + 1, '\0');
    if (length > 0) std::memcpy(bulk.data(), Text(), length);
    return record.Flush(&stream->written, bulk.data(), static_cast<int64_t>(bulk.size()));
}

object* ReadSystemRecord(workIOFile* file, const RecordHeader& header) {
    if (ErrorPending()) return nullptr;
    const int version = file->GetVersion();
    const bool arch = header.type == 108;
    auto made = std::make_unique<System>(1, nullptr);
    System& system = *made;
    SystemResults& r = system.results;
    diskBuffer record(diskBuffer::Whole{}, header, file);
    r.coefNames = record.ReadStringRecord();
    r.equationNames = record.ReadStringRecord();
    system.sampleText = record.ReadStringRecord();
    RecordHeader matrices[4];
    RecordHeader archMatrices[2];
    for (RecordHeader& item : matrices) item = record.ReadRecordHeader();
    system.textWord = record.ReadShort();
    const int32_t length = record.ReadInt();
    system.methodCode = record.ReadShort();
    system.iterationMode = record.ReadShort();
    r.estimated = record.ReadShort();
    r.coefCount = CountFromBits(record.ReadShort());
    r.estimationTime = static_cast<uint32_t>(record.ReadInt());
    r.totalObs = record.ReadInt();
    r.equationCount = CountFromBits(record.ReadShort());
    const int notes = record.ReadShort();
    const int optionCount = record.ReadShort();
    if (ErrorPending()) return nullptr;
    // Counts beyond their slots come only from damaged files.
    if (notes < 0 || notes > System::kMaxNotes || optionCount < 0 || optionCount > System::kOptionCount ||
        length < 0 || r.coefCount < 0 || r.equationCount < 0) {
        SetErrorWithChars(kErrorRecordOverrun, "", "- a system record's counts are out of range");
        return nullptr;
    }
    for (int i = 0; i < notes; ++i) r.notes.push_back(record.ReadStringRecord());
    for (int i = 0; i < optionCount; ++i) system.options[i] = record.ReadStringRecord();
    if (version >= kVersionGmmSettings) {
        system.kernel = record.ReadShort();
        system.prewhiten = record.ReadShort();
        system.bandwidthMethod = record.ReadShort();
        system.fixedBandwidth = record.ReadShort();
        r.instrumentCount = CountFromBits(record.ReadShort());
        system.momentColumns = record.ReadShort();
        r.bandwidth = record.ReadDouble();
        r.jStatistic = record.ReadDouble();
        system.whiteCovariance = record.ReadShort();
    } else {
        r.bandwidth = 0.0;
        r.jStatistic = 0.0;
    }
    r.logLikelihood = version >= kVersionLogLikelihood ? record.ReadDouble() : NA;
    RecordHeader specCopy;
    if (version >= kVersionSpecCopy) specCopy = record.ReadRecordHeader();
    if (version >= kVersionIncludedObs) {
        r.includedObs = CountFromBits(record.ReadShort());
        r.balanced = record.ReadShort();
    } else {
        r.includedObs = -1;
        r.balanced = 0;
    }
    if (arch) {
        system.archSpecText = record.ReadStringRecord();
        archMatrices[0] = record.ReadRecordHeader();
        archMatrices[1] = record.ReadRecordHeader();
    }
    if (ErrorPending()) return nullptr;
    // The bulk: the text and its NUL, inside the record.
    const int prefix = header.PrefixLength();
    if (prefix < 0 || prefix > record.Capacity()) {
        SetErrorWithChars(kErrorRecordOverrun, "", "- a system's text starts outside its record");
        return nullptr;
    }
    record.SetCursor(prefix);
    if (static_cast<int64_t>(length) + 1 > static_cast<int64_t>(record.Remaining())) {
        SetErrorWithChars(kErrorRecordOverrun, "", "- a system's text runs past its record");
        return nullptr;
    }
    std::vector<char> text(static_cast<size_t>(length) + 1);
    if (!record.ReadBytes(text.data(), length + 1)) return nullptr;
    text[static_cast<size_t>(length)] = '\0';
    system.SetText(text.data());
    int rows = 0, columns = 0;
    if (!ReadValues(file, matrices[0], &r.coefValues, &rows, &columns) ||
        !ReadValues(file, matrices[1], &r.coefCovariance, &rows, &columns) ||
        !ReadValues(file, matrices[2], &r.residCovariance, &rows, &columns) ||
        !ReadValues(file, matrices[3], &r.equationStats, &rows, &columns))
        return nullptr;
    if (!r.equationStats.empty() && columns != kStatColumns) {
        SetErrorWithChars(kErrorRecordOverrun, "", "- a system's statistics have the wrong shape");
        return nullptr;
    }
    if (static_cast<int>(r.coefValues.size()) != r.coefCount && !r.coefValues.empty()) r.coefCount = static_cast<int>(r.coefValues.size());
    if (!r.equationStats.empty()) r.equationCount = rows;
    // An estimated system's views index its values and covariance by the
    // coefficient count: both must be there, whatever the count says.
    if (r.estimated && r.coefCount > 0 && (r.coefValues.empty() || r.coefCovariance.empty())) {
        SetErrorWithChars(kErrorRecordOverrun, "", "- an estimated system's coefficients are missing");
        return nullptr;
    }
    if (!r.coefCovariance.empty() && r.coefCovariance.size() != static_cast<size_t>(r.coefCount) * r.coefCount) {
        SetErrorWithChars(kErrorRecordOverrun, "", "- a system's covariance has the wrong order");
        return nullptr;
    }
    if (!r.residCovariance.empty() && r.residCovariance.size() != static_cast<size_t>(r.equationCount) * r.equationCount) {
        SetErrorWithChars(kErrorRecordOverrun, "", "- a system's residual covariance has the wrong order");
        return nullptr;
    }
    if (!r.equationStats.empty() && version >= kVersionStatsMovedFirst && version < kVersionStatsMovedLast)
        for (int i = 0; i < rows; ++i) {
            double* row = r.equationStats.data() + static_cast<size_t>(i) * kStatColumns;
            row[kStatDurbinWatson] = row[kStatFProbability];
            row[kStatFProbability] = NA;
        }
    if (!ReadText(file, specCopy, &r.specTextCopy, &r.hasSpecTextCopy)) return nullptr;
    // The backcast matrices of an ARCH estimation, kept packed.
    for (int a = 0; a < 2; ++a) {
        std::vector<double> full;
        if (!ReadValues(file, archMatrices[a], &full, &rows, &columns)) return nullptr;
        if (!full.empty() && (rows != r.equationCount || columns != r.equationCount)) {
            SetErrorWithChars(kErrorRecordOverrun, "", "- a system's ARCH covariance has the wrong order");
            return nullptr;
        }
        std::vector<double>& packed = a == 0 ? r.archPresampleCov : r.archSampleCov;
        packed.clear();
        for (int j = 0; j < rows; ++j)
            for (int i = j; i < rows; ++i) packed.push_back(full[static_cast<size_t>(i) * static_cast<size_t>(rows) + static_cast<size_t>(j)]);
    }
    if (!r.estimated)
        if (ObjectHeader* objectHeader = system.Header()) objectHeader->lastViewCode = 0;
    return made.release();
}

void RegisterSystemRecords() {
    RegisterRecordTypeReader(37, ReadSystemRecord);
    RegisterRecordTypeReader(108, ReadSystemRecord);
}
