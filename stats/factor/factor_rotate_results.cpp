// The rotation results and their record (type 111).
#include "stats/factor/factor_rotate_results.h"

#include "core/files/disk_buffer.h"
#include "core/files/work_io_file.h"
#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "matrix/dense/lapack_blas.h"

namespace {

// Keeps the outcome of one factor rotation, derives loadings and factor correlations from it, and
// moves it to and from a disk record. Reset and SetStarts give the matrices and per-start arrays
// their size and starting values, and CopyFrom and Read first empty the object through Clear.
// Write stores the matrices and arrays as records of their own and puts references to them in the
// main record, which Read follows after the plain fields. Failures travel through the shared
// pending error, which the matrix methods and the record methods test before going on.
constexpr int kRecordRotation = 111;

void Identity(RealMatrix& t, int m) {
    if (!t.Allocate(m, m)) return;
    t.Fill(0);
    for (int j = 0; j < m; ++j) t(j, j) = 1;
}

template <class View>
RecordHeader WriteView(workIOFile* file, const View& view) {
    // The view goes out as its own record at once, and the header returned here is what the caller
    // embeds in the main record as a reference.
    diskBuffer sink(diskBuffer::Sink{}, file);
    view.WriteRecord(&sink);
    return sink.written;
}

template <class View>
bool ReadView(workIOFile* file, const RecordHeader& header, View& view) {
    // An empty header means that nothing was stored, which counts as success and leaves the view
    // as it was. Read relies on this and clears the object first, so such a view stays empty.
    if (header.IsEmpty()) return true;
    diskBuffer whole(diskBuffer::Whole{}, header, file);
    return view.ReadRecord(&whole);
}

}  // namespace

FactorRotateResults::FactorRotateResults(int m) : initialObjective(NA) { Clear(m); }

void FactorRotateResults::Reset(int m) {
    // The history is deliberately left alone here, since it describes the chain of rotations
    // rather than the latest one; Clear is the variant that drops it too.
    rotated = rotationTime = oblique = 0;
    Identity(rotation, m);
    Identity(initial, m);
    startObjectives = RealVector();
    startMeasures = RealVector();
    startIterations = IntVector();
    initialObjective = NA;
    bestStart = -1;
    notes.clear();
}

void FactorRotateResults::Clear(int m) {
    Reset(m);
    history.clear();
}

void FactorRotateResults::SetStarts(int g) {
    if (!startObjectives.Allocate(g) || !startMeasures.Allocate(g) || !startIterations.Allocate(g)) return;
    // Starts not yet run are recognisable by a missing objective and measure and by zero
    // iterations. A later caller fills in the entries by index, from 0 to g - 1.
    startObjectives.Fill(NA);
    startMeasures.Fill(NA);
    for (int i = 0; i < g; ++i) startIterations[i] = 0;
    initialObjective = NA;
    bestStart = -1;
}

void FactorRotateResults::AppendHistory(const std::string& text) {
    // The limit matches the one Read applies to the stored count, so a longer list could be
    // written but not read back.
    if (static_cast<int>(history.size()) >= kMaxTexts) {
        SetError(kErrorTooManyRotations);
        return;
    }
    history.push_back(text);
}

void FactorRotateResults::AppendNote(const std::string& text) {
    if (static_cast<int>(notes.size()) < kMaxTexts) notes.push_back(text);
}

void FactorRotateResults::CopyFrom(const FactorRotateResults& other) {
    // The target is emptied before anything is taken from the source, so the source must be a
    // different object; the assignment operator tests for that before calling.
    Clear(0);
    Reset(other.FactorCount());
    rotated = other.rotated;
    rotationTime = other.rotationTime;
    oblique = other.oblique;
    if (other.FactorCount() > 0) {
        rotation.CopyFrom(other.rotation);
        initial.CopyFrom(other.initial);
    }
    initialObjective = other.initialObjective;
    bestStart = other.bestStart;
    // The per-start arrays are copied for a rotated source. Otherwise they stay empty, as Reset
    // left them.
    if (other.rotated) {
        SetStarts(other.startObjectives.length);
        startObjectives.CopyFrom(other.startObjectives);
        startMeasures.CopyFrom(other.startMeasures);
        for (int i = 0; i < other.startIterations.length; ++i) startIterations[i] = other.startIterations[i];
        // SetStarts has just set these two back to NA and -1, so they have to be assigned again
        // after it.
        initialObjective = other.initialObjective;
        bestStart = other.bestStart;
    }
    history = other.history;
    notes = other.notes;
}

// Inverts T by LU factorisation and transposes the result. For T with rows (1, 0.6) and (0, 0.8)
// the inverse has rows (1, -0.75) and (0, 1.25), so the returned matrix has rows (1, 0) and
// (-0.75, 1.25).
RealMatrix FactorRotateResults::LoadingRotationMatrix() const {
    const int m = FactorCount();
    RealMatrix out;
    Identity(out, m);
    if (!rotated || m == 0 || ErrorPending()) return out;
    // LAPACK overwrites its input with the factors and then with the inverse, so it works on a
    // clone and the stored rotation is untouched.
    RealMatrix inv = rotation.Clone();
    std::vector<int> pivots(static_cast<size_t>(m));
    int info = 0, lwork = 64 * m;
    std::vector<double> work(static_cast<size_t>(lwork));
    dgetrf_(&m, &m, inv.data, &inv.ld, pivots.data(), &info);
    if (info == 0) dgetri_(&m, inv.data, &inv.ld, pivots.data(), work.data(), &lwork, &info);
    // A nonzero info, such as an exactly zero pivot, means there is no usable inverse. The caller
    // gets the identity with the error pending, so it must test the error and not the matrix.
    if (info != 0) {
        SetError(kErrorNearSingular);
        return out;
    }
    for (int j = 0; j < m; ++j)
        for (int i = 0; i < m; ++i) out(i, j) = inv(j, i);
    return out;
}

PackedSymMatrix FactorRotateResults::FactorCorrelation() const {
    const int m = FactorCount();
    PackedSymMatrix out;
    if (!out.Allocate(m)) return out;
    // Only the lower triangle is filled, as the packed symmetric form needs. Each entry is the dot
    // product of two columns of T: columns (1, 0) and (0.6, 0.8) give a correlation of 0.6 and
    // diagonal entries of 1.
    for (int j = 0; j < m; ++j)
        for (int i = j; i < m; ++i) {
            double sum = i == j ? 1.0 : 0.0;
            if (rotated && oblique) {
                sum = 0;
                for (int k = 0; k < m; ++k) sum += rotation(k, i) * rotation(k, j);
            }
            *out.At(i, j) = sum;
        }
    return out;
}

RealMatrix FactorRotateResults::RotatedLoadings(const RealMatrix& a) const {
    // A factor count that differs from the columns of the loadings is treated like an unrotated
    // result, so the product below has matching dimensions.
    if (!rotated || FactorCount() != a.columns) return a.Clone();
    // For an orthogonal T the transposed inverse is T itself, so the inversion is needed for the
    // oblique case alone.
    const RealMatrix right = oblique ? LoadingRotationMatrix() : rotation;
    RealMatrix l;
    if (ErrorPending() || !l.Allocate(a.rows, a.columns)) return l;
    RealMatrix::Multiply(l, a, right, 1, 0);
    return l;
}

RecordHeader FactorRotateResults::Write(workIOFile* file) const {
    RecordHeader header;
    if (ErrorPending() || !file) return header;
    const int n = static_cast<int>(history.size()), k = static_cast<int>(notes.size());
    diskBuffer record(file, kRecordRotation, 18 * (k + n) + 112);
    // The order and width of these fields are the record format. Read takes them back in the same
    // sequence, so a change here needs the same change there.
    record.AppendShort(static_cast<int16_t>(rotated));
    record.AppendInt(rotationTime);
    record.AppendShort(static_cast<int16_t>(oblique));
    record.AppendRecordRef(WriteView(file, rotation));
    record.AppendShort(static_cast<int16_t>(bestStart));
    record.AppendRecordRef(WriteView(file, startObjectives));
    record.AppendRecordRef(WriteView(file, startMeasures));
    record.AppendRecordRef(WriteView(file, startIterations));
    record.AppendRecordRef(WriteView(file, initial));
    record.AppendDouble(initialObjective);
    record.AppendShort(static_cast<int16_t>(n));
    for (const std::string& text : history) record.AppendStringRecord(text);
    record.AppendShort(static_cast<int16_t>(k));
    for (const std::string& text : notes) record.AppendStringRecord(text);
    // The main record is flushed last, after the records it refers to. If one of them failed, the
    // empty header is returned and no main record points at incomplete data.
    if (ErrorPending()) return header;
    record.Flush(&header, nullptr, 0);
    return header;
}

bool FactorRotateResults::Read(workIOFile* file, const RecordHeader& header) {
    if (ErrorPending()) return false;
    Clear(0);
    diskBuffer record(header, file);
    rotated = record.ReadShort();
    rotationTime = record.ReadInt();
    oblique = record.ReadShort();
    // The references are just collected here; the records behind them are loaded at the end, once
    // the main record has been read and its counts accepted.
    const RecordHeader tHeader = record.ReadRecordHeader();
    bestStart = record.ReadShort();
    const RecordHeader objectivesHeader = record.ReadRecordHeader(), measuresHeader = record.ReadRecordHeader(),
                       iterationsHeader = record.ReadRecordHeader(), t0Header = record.ReadRecordHeader();
    initialObjective = record.ReadDouble();
    const int n = record.ReadShort();
    // The error is tested before the count is used, because a failed read gives no meaningful
    // number. The count is a signed short, so negative values are refused as well.
    if (ErrorPending()) return false;
    if (n < 0 || n > kMaxTexts) {
        SetErrorWithChars(kErrorRecordOverrun, "", "- a rotation record holds too many previous rotations");
        return false;
    }
    for (int i = 0; i < n && !ErrorPending(); ++i) history.push_back(record.ReadStringRecord());
    const int k = record.ReadShort();
    if (ErrorPending()) return false;
    if (k < 0 || k > kMaxTexts) {
        SetErrorWithChars(kErrorRecordOverrun, "", "- a rotation record holds too many notes");
        return false;
    }
    for (int i = 0; i < k && !ErrorPending(); ++i) notes.push_back(record.ReadStringRecord());
    if (ErrorPending()) return false;
    // Loading stops at the first view that fails. The object may then be partly filled, so a
    // caller should not use it after a false return.
    if (!ReadView(file, tHeader, rotation) || !ReadView(file, objectivesHeader, startObjectives) ||
        !ReadView(file, measuresHeader, startMeasures) || !ReadView(file, iterationsHeader, startIterations) ||
        !ReadView(file, t0Header, initial))
        return false;
    return !ErrorPending();
}
