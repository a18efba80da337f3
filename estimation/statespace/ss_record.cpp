// Record 49 of a state-space object and its reader.
//
// Prefix, in order (little-endian): the text object's 16-bit word, the
// text length L (32-bit), the signal-name, state-name and sample texts
// (string records), nobs (32-bit), nused, npartial, n, m, nevar, ndiffuse,
// the duplicate-signal and expression-signal flags and estimated (16-bit
// each), the estimation time (32-bit), the message count c and the option
// count 20 (16-bit each), c message and 20 option string records, the log
// likelihood (double), six object records (statistics, residual
// covariance, initial state and variance, final state and variance), the
// coefficient-name text, k (16-bit) and two object records (coefficients,
// coefficient covariance). The bulk holds the text and its NUL.
#include "estimation/statespace/ss_record.h"

#include <algorithm>
#include <climits>
#include <memory>

#include "core/files/disk_buffer.h"
#include "core/files/work_io_file.h"
#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "estimation/statespace/ss_handler.h"
#include "estimation/statespace/state_space.h"
#include "matrix/objects/matrix_objects.h"
#include "workfile/file/object_factory.h"

namespace {

// Stores a StateSpace object in a workfile record and builds a new object from one. Write appends
// the prefix fields in a fixed order and ReadStateSpaceRecord takes them back in that same order,
// so a change to one needs the same change in the other. Matrices go through WriteMatrix and
// ReadMatrix as object records of their own, and the prefix keeps their headers. The version 3
// layout has its own reader, which keeps the options and a few texts. Failures travel through the
// shared pending error.
constexpr int kRecordStateSpace = 49;
constexpr int kRecordStateSpaceOld = 42;
constexpr int kCurrentLayoutVersion = 800022;
constexpr int kCoefficientCheckVersion = 800438;
// Bytes that one string record or object record takes in the prefix. Write sizes its buffer with
// it and ReadStrings bounds counts by it.
constexpr int kRef = 18;

std::string JoinNames(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += name + " ";
    return text;
}

// Cuts the text at blanks and drops empty words, so the trailing blank that JoinNames leaves adds
// no name: "Y1 Y2 " gives Y1 and Y2.
std::vector<std::string> SplitNames(const std::string& text) {
    std::vector<std::string> names;
    std::string word;
    for (char c : text) {
        if (c == ' ') {
            if (!word.empty()) names.push_back(word);
            word.clear();
        } else {
            word.push_back(c);
        }
    }
    if (!word.empty()) names.push_back(word);
    return names;
}

// A count stored in 16 bits: held at the largest value rather than wrapped.
int16_t Short(int value) { return static_cast<int16_t>(std::clamp(value, 0, static_cast<int>(INT16_MAX))); }

// Writes one matrix as its own object record and returns the header by which the prefix refers to
// it. Kind 1 is a symmetric matrix, kind 2 a single column, any other value a full matrix. An
// absent matrix, or an error already pending, gives a default header and writes nothing.
RecordHeader WriteMatrix(workIOFile* file, const SSMatrix& values, int kind) {
    RecordHeader header;
    if (!values.Present() || ErrorPending()) return header;
    if (kind == 1) {
        TriangularMatrix stored(values.rows);
        if (ErrorPending()) return header;
        // Just the lower triangle is stored, so the matrix has to be square and symmetric: for 3
        // rows, 6 elements are written, and ReadMatrix mirrors them.
        for (int i = 0; i < values.rows; ++i)
            for (int j = 0; j <= i; ++j) *stored.At(i, j) = values(i, j);
        WriteObjectRecord(file, &stored, &header);
    } else if (kind == 2) {
        Vector stored(values.rows, 0, 1);
        if (ErrorPending()) return header;
        for (int i = 0; i < values.rows; ++i) *stored.ElementAt(0, i) = values(i, 0);
        WriteObjectRecord(file, &stored, &header);
    } else {
        // The stored matrix takes the column first, in the constructor and in ElementAt, while
        // SSMatrix takes the row first; ReadMatrix swaps the indices back.
        Matrix stored(values.columns, values.rows);
        if (ErrorPending()) return header;
        for (int i = 0; i < values.rows; ++i)
            for (int j = 0; j < values.columns; ++j) *stored.ElementAt(j, i) = values(i, j);
        WriteObjectRecord(file, &stored, &header);
    }
    return header;
}

// Refills values from the record the header refers to. The target is cleared first, so an empty
// header succeeds and leaves no old numbers behind. When the result is false, an error is pending.
bool ReadMatrix(workIOFile* file, const RecordHeader& header, SSMatrix* values) {
    values->Clear();
    if (header.IsEmpty()) return true;
    std::unique_ptr<object> built(ReadObject(file, header, nullptr));
    if (ErrorPending()) return false;
    if (auto* symmetric = dynamic_cast<TriangularMatrix*>(built.get())) {
        const int n = symmetric->Order();
        values->Reset(n, n, NA);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j <= i; ++j) (*values)(i, j) = (*values)(j, i) = *symmetric->At(i, j);
        return true;
    }
    auto* matrix = dynamic_cast<Matrix*>(built.get());
    if (!matrix) {
        SetErrorWithChars(kErrorRecordOverrun, "", "- a state space result is no matrix");
        return false;
    }
    const int rows = matrix->GetRowCount(), columns = matrix->GetColumnCount();
    values->Reset(rows, columns, NA);
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns; ++j) (*values)(i, j) = *matrix->ElementAt(j, i);
    return true;
}

// The repeated string records of a count, bounded by what the prefix can
// hold; keep of them are kept.
bool ReadStrings(diskBuffer& record, int count, int keep, std::vector<std::string>* out) {
    // Checked before the loop so that a damaged count cannot drive it: with 100 bytes left, at
    // most 100 / 18 = 5 records are accepted.
    if (count < 0 || count > record.Remaining() / kRef) {
        SetErrorWithChars(kErrorRecordOverrun, "", "- a state space record's count runs past the record");
        return false;
    }
    for (int i = 0; i < count && !ErrorPending(); ++i) {
        std::string text = record.ReadStringRecord();
        // Strings past keep are still read, since the cursor has to stand after the last one for
        // the next field.
        if (i < keep) out->push_back(text);
    }
    return !ErrorPending();
}

// Reads the version 3 prefix by position. Many values are read just to move the cursor, and
// dropping one such read would shift the fields after it. The caller translates the specification
// and clears the estimates afterwards.
void ReadVersion3(diskBuffer& record, workIOFile* file, StateSpace& ss) {
    std::string parameterNames = record.ReadStringRecord();
    const std::string equationNames = record.ReadStringRecord();
    ss.sampleText = record.ReadStringRecord();
    RecordHeader discarded[4];
    for (RecordHeader& item : discarded) item = record.ReadRecordHeader();
    ss.textWord = record.ReadShort();
    const int32_t length = record.ReadInt();
    (void)length;
    record.ReadShort();  // estimates valid
    record.ReadShort();  // number of parameters
    record.ReadInt();    // estimation time
    record.ReadInt();    // observations
    record.ReadShort();
    const int lines = record.ReadShort();
    int optionCount = record.ReadShort();
    // A first short of 20 or more is held at 20; a smaller one is passed over and the next short
    // is the count. Shorts 3 and 20 give 20 options, and so does a first short of 25.
    if (optionCount < 20) optionCount = record.ReadShort();
    else optionCount = 20;
    if (ErrorPending()) return;
    std::vector<std::string> information, optionTexts;
    if (!ReadStrings(record, lines, 0, &information)) return;
    if (!ReadStrings(record, optionCount, StateSpace::kOptionCount, &optionTexts)) return;
    for (size_t i = 0; i < optionTexts.size(); ++i) ss.options[i] = optionTexts[i];
    record.ReadShort();
    record.ReadRecordHeader();
    record.ReadRecordHeader();
    record.ReadShort();
    record.ReadShort();
    for (int i = 0; i < 4; ++i) record.ReadRecordHeader();
    record.ReadShort();  // diffuse priors
    for (int i = 0; i < 3; ++i) record.ReadStringRecord();
    record.ReadShort();
    // This later list replaces the parameter names read at the start and is the one that becomes
    // coefficientNames.
    parameterNames = record.ReadStringRecord();
    record.ReadShort();
    record.ReadShort();
    (void)file;
    (void)equationNames;
    ss.coefficientNames = SplitNames(parameterNames);
}

}  // namespace

// Returns what Flush returns, or 0 when it stops before that. The matrix records go to the file
// while the prefix is being filled, since the prefix needs their headers; the prefix itself goes
// out last, with the text as its bulk.
int StateSpace::Write(diskBuffer* stream, void* /*context*/) {
    if (ErrorPending() || !stream || !stream->File()) return 0;
    if (!CommitEdits()) {
        SetError(kErrorSilent);
        return 0;
    }
    workIOFile* file = stream->File();
    const int c = std::min(static_cast<int>(messages.size()), kMaxMessages);
    // One term for each group of fields appended below, in the same order. With 20 options and no
    // messages it comes to 622 bytes, and each message adds 18; a new field needs its size added
    // here.
    const int capacity = 2 + 4 + 3 * kRef + 4 + 9 * 2 + 4 + 2 + 2 + (c + kOptionCount) * kRef + 8 + 6 * kRef + kRef + 2 + 2 * kRef;
    diskBuffer record(file, kRecordStateSpace, capacity);
    record.AppendShort(textWord);
    record.AppendInt(static_cast<int32_t>(text.size()));
    record.AppendStringRecord(JoinNames(signalNames));
    record.AppendStringRecord(JoinNames(stateNames));
    record.AppendStringRecord(sampleText);
    record.AppendInt(nobs);
    for (int value : {nused, npartial, n, m, nevar, ndiffuse, duplicateSignal, expressionSignal, estimated})
        record.AppendShort(Short(value));
    record.AppendInt(static_cast<int32_t>(estimationTime));
    record.AppendShort(static_cast<int16_t>(c));
    record.AppendShort(static_cast<int16_t>(kOptionCount));
    for (int i = 0; i < c; ++i) record.AppendStringRecord(messages[static_cast<size_t>(i)]);
    for (const std::string& option : options) record.AppendStringRecord(option);
    record.AppendDouble(logLikelihood);
    record.AppendRecordRef(WriteMatrix(file, statistics, 0));
    record.AppendRecordRef(WriteMatrix(file, residualCovariance, 1));
    record.AppendRecordRef(WriteMatrix(file, initialState, 2));
    record.AppendRecordRef(WriteMatrix(file, initialStateVariance, 1));
    record.AppendRecordRef(WriteMatrix(file, finalState, 2));
    record.AppendRecordRef(WriteMatrix(file, finalStateVariance, 1));
    record.AppendStringRecord(JoinNames(coefficientNames));
    record.AppendShort(Short(k));
    record.AppendRecordRef(WriteMatrix(file, coefficients, 2));
    record.AppendRecordRef(WriteMatrix(file, coefficientCovariance, 1));
    // A matrix that failed to write leaves an error pending, and the prefix that would refer to it
    // is then not flushed.
    if (ErrorPending()) return 0;
    std::string bulk = text;
    bulk.push_back('\0');
    return record.Flush(&stream->written, bulk.data(), static_cast<int64_t>(bulk.size()));
}

// Serves both record types. The unique_ptr frees the half-built object on each early return; on
// success the caller owns the result.
object* ReadStateSpaceRecord(workIOFile* file, const RecordHeader& header) {
    if (ErrorPending()) return nullptr;
    const int version = file->GetVersion();
    auto made = std::make_unique<StateSpace>();
    StateSpace& ss = *made;
    diskBuffer record(header, file);
    if (ErrorPending()) return nullptr;
    const bool old = header.type == kRecordStateSpaceOld && version < kCurrentLayoutVersion;
    if (old) {
        ReadVersion3(record, file, ss);
    } else {
        ss.textWord = record.ReadShort();
        record.ReadInt();
        ss.signalNames = SplitNames(record.ReadStringRecord());
        ss.stateNames = SplitNames(record.ReadStringRecord());
        ss.sampleText = record.ReadStringRecord();
        ss.nobs = record.ReadInt();
        int* shorts[] = {&ss.nused, &ss.npartial, &ss.n, &ss.m, &ss.nevar, &ss.ndiffuse, &ss.duplicateSignal,
                         &ss.expressionSignal, &ss.estimated};
        for (int* value : shorts) *value = record.ReadShort();
        ss.estimationTime = static_cast<uint32_t>(record.ReadInt());
        const int messageCount = record.ReadShort();
        const int optionCount = record.ReadShort();
        if (ErrorPending()) return nullptr;
        if (!ReadStrings(record, messageCount, StateSpace::kMaxMessages, &ss.messages)) return nullptr;
        std::vector<std::string> optionTexts;
        if (!ReadStrings(record, std::min(std::max(optionCount, 0), StateSpace::kOptionCount), StateSpace::kOptionCount,
                         &optionTexts))
            return nullptr;
        for (size_t i = 0; i < optionTexts.size(); ++i) ss.options[i] = optionTexts[i];
        ss.logLikelihood = record.ReadDouble();
        RecordHeader matrices[6];
        for (RecordHeader& item : matrices) item = record.ReadRecordHeader();
        ss.coefficientNames = SplitNames(record.ReadStringRecord());
        ss.k = record.ReadShort();
        RecordHeader coefficientRecords[2];
        for (RecordHeader& item : coefficientRecords) item = record.ReadRecordHeader();
        if (ErrorPending()) return nullptr;
        SSMatrix* targets[] = {&ss.statistics, &ss.residualCovariance, &ss.initialState, &ss.initialStateVariance,
                               &ss.finalState, &ss.finalStateVariance};
        for (int i = 0; i < 6; ++i)
            if (!ReadMatrix(file, matrices[i], targets[i])) return nullptr;
        if (!ReadMatrix(file, coefficientRecords[0], &ss.coefficients) ||
            !ReadMatrix(file, coefficientRecords[1], &ss.coefficientCovariance))
            return nullptr;
        // These two lists are not in the record and are rebuilt the way the scan builds them:
        // state SV1 gives SV1(-1), and states SV1 and SV2 with signal Y give the equations SV1,
        // SV2, Y.
        for (const std::string& name : ss.stateNames) ss.laggedStateNames.push_back(name + "(-1)");
        ss.equationNames = ss.stateNames;
        ss.equationNames.insert(ss.equationNames.end(), ss.signalNames.begin(), ss.signalNames.end());
    }
    // The text: the bulk, L + 1 bytes with its NUL.
    std::vector<unsigned char> bulk;
    if (header.bulk > 0 && !LoadRecordBytes(file, header, header.PrefixLength(), header.bulk, &bulk)) return nullptr;
    if (ErrorPending()) return nullptr;
    std::string text(bulk.begin(), bulk.end());
    // The text ends at the first NUL of the bulk, not at the length read from the prefix. A record
    // without bulk gives an empty text.
    const size_t nul = text.find('\0');
    if (nul != std::string::npos) text.resize(nul);
    ss.text = text;
    if (old) {
        ss.text = TranslateVersion3Spec(ss.text);
        ss.ClearEstimates();
    } else if (ss.estimated && version <= kCoefficientCheckVersion) {
        // An older file's estimates stand only while the specification
        // still compiles to as many coefficients.
        StateSpace copy;
        copy.CopyFrom(ss);
        {
            SSHandler handler(copy, true);
            // The compile works on a copy, so ss stays as it was read. A compile that fails leaves
            // the estimates standing; one that succeeds with another count, say 5 against a stored
            // k of 4, clears them.
            if (!ErrorPending() && handler.k != ss.k) ss.ClearEstimates();
        }
        // No error was pending before the compile, so the one dropped here is its own. Without
        // this, a specification that no longer compiles would leave an error pending after a
        // successful load.
        ClearError();
    }
    return made.release();
}

void RegisterStateSpaceRecords() {
    RegisterRecordTypeReader(kRecordStateSpace, ReadStateSpaceRecord);
    RegisterRecordTypeReader(kRecordStateSpaceOld, ReadStateSpaceRecord);
}
