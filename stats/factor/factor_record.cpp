// The results record (type 110): field by field as the prefix lists them,
// the vectors and matrices as dense-array sub-records, the texts as string
// and command records, and the rotation record (type 111) as a sub-record.
#include <cstring>
#include <memory>

#include "core/files/disk_buffer.h"
#include "core/files/work_io_file.h"
#include "core/numbers/na.h"
#include "core/text/command.h"
#include "core/text/current_error.h"
#include "stats/factor/factor_results.h"

namespace {

// The view writes itself through a sink buffer of its own, and the sink's header becomes the
// reference. That lets Write call this while its own record is half filled, since the two buffers
// are separate.
template <class View>
RecordHeader WriteView(workIOFile* file, const View& view) {
    diskBuffer sink(diskBuffer::Sink{}, file);
    view.WriteRecord(&sink);
    return sink.written;
}

// An empty reference counts as success and leaves the view untouched, so absence has to be told
// from the header, as Read does for its has-flags.
template <class View>
bool ReadView(workIOFile* file, const RecordHeader& header, View& view) {
    if (header.IsEmpty()) return true;
    diskBuffer whole(diskBuffer::Whole{}, header, file);
    return view.ReadRecord(&whole);
}

// The values are copied into a RealVector because that type supplies WriteRecord. A failed
// allocation returns an empty reference.
RecordHeader WriteVector(workIOFile* file, const std::vector<double>& values) {
    RealVector view;
    if (!view.Allocate(static_cast<int64_t>(values.size()))) return RecordHeader();
    for (size_t i = 0; i < values.size(); ++i) view[static_cast<int>(i)] = values[i];
    return WriteView(file, view);
}

// On a failed read the vector keeps its old content; otherwise it is replaced and takes the length
// of the view.
bool ReadVector(workIOFile* file, const RecordHeader& header, std::vector<double>& values) {
    RealVector view;
    if (!ReadView(file, header, view)) return false;
    values.assign(static_cast<size_t>(view.length), NA);
    for (int i = 0; i < view.length; ++i) values[static_cast<size_t>(i)] = view[i];
    return true;
}

// The text is passed as a C string, so it would end at an embedded null character.
RecordHeader WriteCommand(workIOFile* file, const std::string& text) {
    command stored(text.c_str());
    diskBuffer sink(diskBuffer::Sink{}, file);
    stored.Write(&sink, nullptr);
    return sink.written;
}

}  // namespace

// The order of the appends is the record layout, and Read takes the fields back in the same order.
// A field added or moved here must be added or moved there too.
RecordHeader FactorEstResults::Write(workIOFile* file) const {
    RecordHeader header;
    if (ErrorPending() || !file) return header;
    const int noteCount = static_cast<int>(notes.size());
    // The size grows by 18 for each note: 3 notes give 18 * 3 + 291 = 345, and the limit of 10
    // gives 471.
    diskBuffer record(file, 110, 18 * noteCount + 291);
    record.AppendShort(static_cast<int16_t>(formatWord));
    // Just the low byte is kept. An unset code of -1 becomes 255 here and turns back into -1
    // through the int8_t cast in Read.
    record.AppendByte(static_cast<uint8_t>(statistic & 0xff));
    record.AppendByte(static_cast<uint8_t>(covarianceMethod & 0xff));
    record.AppendRecordRef(WriteView(file, covariance));
    // An absent part still appends an empty reference, so that the fields behind it keep their
    // places.
    record.AppendRecordRef(hasMoments ? WriteVector(file, means) : RecordHeader());
    record.AppendRecordRef(hasMoments ? WriteVector(file, variances) : RecordHeader());
    record.AppendDouble(observations);
    record.AppendShort(static_cast<int16_t>(conditioningCount));
    record.AppendRecordRef(WriteView(file, pairwiseCounts));
    record.AppendRecordRef(hasConditioning ? WriteView(file, conditioningBlock) : RecordHeader());
    record.AppendRecordRef(hasSecondExtra ? WriteView(file, secondExtra) : RecordHeader());
    record.AppendRecordRef(hasVariableNames ? WriteCommand(file, variableNames) : RecordHeader());
    record.AppendByte(static_cast<uint8_t>(method & 0xff));
    record.AppendInt(estimationTime);
    record.AppendRecordRef(WriteView(file, initialUniqueness));
    record.AppendRecordRef(WriteView(file, uniqueness));
    record.AppendRecordRef(WriteView(file, independenceUniqueness));
    record.AppendRecordRef(WriteView(file, loadings));
    record.AppendRecordRef(WriteView(file, objectives));
    record.AppendRecordRef(WriteView(file, rowAdjustment));
    // The count goes ahead of the note strings because Read needs it to know how many to take
    // before the factor names reference.
    record.AppendShort(static_cast<int16_t>(noteCount));
    for (const std::string& note : notes) record.AppendStringRecord(note);
    record.AppendRecordRef(hasFactorNames ? WriteCommand(file, factorNames) : RecordHeader());
    // An object never rotated keeps an empty reference, as before rotation.
    const bool keepRotation = rotation.rotated || !rotation.history.empty();
    record.AppendRecordRef(keepRotation ? rotation.Write(file) : RecordHeader());
    // A sub-record may have failed along the way. Returning before the flush hands back the header
    // still empty, so the caller gets no reference to a half-built record.
    if (ErrorPending()) return header;
    record.Flush(&header, nullptr, 0);
    return header;
}

// The object is emptied first and then filled, so a false return can leave it partly filled and
// the caller should not use it.
bool FactorEstResults::Read(workIOFile* file, const RecordHeader& header) {
    if (ErrorPending()) return false;
    ResizeVariables(0, false);
    ResizeLoadings(0);
    Reset();
    hasConditioning = hasSecondExtra = false;
    diskBuffer record(header, file);
    formatWord = record.ReadShort();
    // The signed cast restores negative codes; without it an unset -1 would come back as 255.
    statistic = static_cast<int8_t>(record.ReadByte());
    covarianceMethod = static_cast<int8_t>(record.ReadByte());
    // The references are collected first and followed later, once the fixed part has been read
    // without error. The declarators are initialised from left to right, which keeps the record
    // order.
    const RecordHeader sHeader = record.ReadRecordHeader(), meansHeader = record.ReadRecordHeader(),
                       variancesHeader = record.ReadRecordHeader();
    observations = record.ReadDouble();
    conditioningCount = record.ReadShort();
    const RecordHeader pairHeader = record.ReadRecordHeader(), conditioningHeader = record.ReadRecordHeader(),
                       extraHeader = record.ReadRecordHeader(), namesHeader = record.ReadRecordHeader();
    method = static_cast<int8_t>(record.ReadByte());
    estimationTime = record.ReadInt();
    // Slots 0 to 2 are the initial, final and independence uniquenesses, 3 the loadings, 4 the
    // objectives and 5 the row adjustment, in the order Write appends them.
    RecordHeader vectors[6];
    for (RecordHeader& item : vectors) item = record.ReadRecordHeader();
    const int noteCount = record.ReadShort();
    if (ErrorPending()) return false;
    // The count is checked before it drives the loop: 10 passes, while 11 or a negative short
    // stops the read with an error.
    if (noteCount < 0 || noteCount > kMaxNotes) {
        SetErrorWithChars(kErrorRecordOverrun, "", "- a factor record holds too many notes");
        return false;
    }
    for (int i = 0; i < noteCount && !ErrorPending(); ++i) notes.push_back(record.ReadStringRecord());
    const RecordHeader factorNamesHeader = record.ReadRecordHeader(), rotationHeader = record.ReadRecordHeader();
    if (ErrorPending()) return false;
    if (!ReadView(file, sHeader, covariance) || !ReadView(file, pairHeader, pairwiseCounts)) return false;
    // No flag is stored for the moments; a non-empty means reference is what says they exist.
    hasMoments = !meansHeader.IsEmpty();
    if (!ReadVector(file, meansHeader, means) || !ReadVector(file, variancesHeader, variances)) return false;
    hasConditioning = !conditioningHeader.IsEmpty();
    hasSecondExtra = !extraHeader.IsEmpty();
    if (!ReadView(file, conditioningHeader, conditioningBlock) || !ReadView(file, extraHeader, secondExtra)) return false;
    RealVector* targets[] = {&initialUniqueness, &uniqueness, &independenceUniqueness};
    for (int i = 0; i < 3; ++i)
        if (!ReadView(file, vectors[i], *targets[i])) return false;
    if (!ReadView(file, vectors[3], loadings) || !ReadView(file, vectors[4], objectives) ||
        !ReadView(file, vectors[5], rowAdjustment))
        return false;
    hasVariableNames = !namesHeader.IsEmpty();
    if (hasVariableNames) variableNames = ReadStringRecordText(file, namesHeader);
    hasFactorNames = !factorNamesHeader.IsEmpty();
    if (hasFactorNames) factorNames = ReadStringRecordText(file, factorNamesHeader);
    // The factor count is the column count of the loadings, so this has to follow the read of the
    // loadings; earlier it would still be 0.
    rotation.Clear(FactorCount());
    if (!rotationHeader.IsEmpty() && !rotation.Read(file, rotationHeader)) return false;
    return !ErrorPending();
}
