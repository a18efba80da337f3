// The buffered bytes, the cell store and the whole-file loops of the
// foreign-file readers and writers.
#include "import/foreign_file.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "core/text/specification_text.h"
#include "core/text/vstring.h"
#include "data/lists/var_list.h"
#include "core/objects/text_object.h"
#include "data/samples/sample.h"
#include "import/foreign_target.h"
#include "output/output_front_end_access.h"
#include "workfile/pages/workfile.h"

// Walks first to last once and fills both maps together, so each is the other's inverse. With 10
// to 14 and 12 excluded, included is {10, 11, 13, 14} and inverse {0, 1, -1, 2, 3}. Without a
// range, or with an empty one, both stay empty.
void FFsample::BuildMaps() {
    included.clear();
    inverse.clear();
    if (!range) return;
    first = range->first;
    last = range->last;
    if (last < first) return;
    inverse.assign(static_cast<size_t>(last - first + 1), -1);
    for (int obs = first; obs <= last; ++obs) {
        if (!range->IsIncluded(obs)) continue;
        inverse[static_cast<size_t>(obs - first)] = static_cast<int>(included.size());
        included.push_back(obs);
    }
}

// Swapping with empty vectors gives the memory back, which clear() would not. first and last stay
// set, so BuildMaps has to run again before RowOfObservation is asked.
void FFsample::FreeMaps() {
    std::vector<int>().swap(included);
    std::vector<int>().swap(inverse);
}

int FFsample::ObservationOfRow(long long k) const {
    if (k < 0 || k >= static_cast<long long>(included.size())) return first - 1;
    return included[static_cast<size_t>(k)];
}

// The bounds are tested before inverse is indexed by the distance from first. The maps must be
// built, since inverse is taken to cover the whole of first to last.
int FFsample::RowOfObservation(int observation) const {
    if (observation < first || observation > last) return -1;
    return inverse[static_cast<size_t>(observation - first)];
}

ForeignFile::ForeignFile(ForeignFileOptions& options, ForeignTarget& target) : options_(options), target_(target) {
    columns_ = target.Columns();
    // One flag per column, set by the cell store once the column has received a name or a value;
    // StoreName reads it to refuse late names.
    touched_.assign(static_cast<size_t>(columns_ > 0 ? columns_ : 0), 0);
    if (options.TargetIsGroup() || options.TargetIsPool()) {
        sample_ = std::make_unique<FFsample>();
        sample_->range = CurrentSampleCopy();
        if (sample_->range && !options.sampleText.empty())
            sample_->range->SetFromText(options.sampleText.c_str(), 0, false);
        if (sample_->range) {
            // BuildMaps fills only the maps' contents from the range; a sample without a range
            // keeps first 0 and last -1, and so no rows.
            sample_->first = sample_->range->first;
            sample_->last = sample_->range->last;
        }
        sample_->BuildMaps();
    }
}

ForeignFile::~ForeignFile() {
    if (file_) std::fclose(file_);
}

bool ForeignFile::OpenRead(const std::string& path) {
    path_ = path;
    file_ = std::fopen(path.c_str(), "rb");
    if (!file_) {
        SetErrorWithChars(kErrorFileOpen, "", path.c_str());
        return false;
    }
    return true;
}

bool ForeignFile::OpenWrite(const std::string& path) {
    path_ = path;
    replacement_ = std::make_unique<SaveReplacement>();
    if (!replacement_->Begin(path)) {
        // An error that Begin has already set is kept, as it may say more than the general one.
        if (!ErrorPending()) SetErrorWithChars(kErrorFileOpen, "", path.c_str());
        replacement_.reset();
        return false;
    }
    return true;
}

// Sends the buffer to the temporary file. With no write open the bytes are dropped, and the buffer
// is empty afterwards even when writing failed, so that the same bytes are not sent twice.
void ForeignFile::FlushOutput() {
    if (!replacement_ || output_.empty()) {
        output_.clear();
        return;
    }
    const int fd = replacement_->Descriptor();
    size_t written = 0;
    while (written < output_.size() && !ErrorPending()) {
        // write may take only part of the bytes, so the loop goes on from what was taken. An
        // interrupted call is repeated; a result of 0 counts as a failure, or the loop might not
        // end.
        const ssize_t n = ::write(fd, output_.data() + written, output_.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            SetErrorWithChars(kErrorFileWrite, path_.c_str(), "");
            break;
        }
        written += static_cast<size_t>(n);
    }
    output_.clear();
}

void ForeignFile::PutBytes(const char* bytes, size_t n) {
    output_.append(bytes, n);
    // The bytes are appended first, so the buffer can pass the block size by up to n before it is
    // flushed.
    if (output_.size() >= kOutputBlock) FlushOutput();
}

// The last partial block is still in memory and must be flushed before Commit. The flush can
// itself set an error, which is why the pending error is tested again after it. A second call
// returns false, as the replacement is gone by then.
bool ForeignFile::FinishWrite() {
    if (!replacement_) return false;
    if (!ErrorPending()) FlushOutput();
    if (ErrorPending()) {
        replacement_->Discard();
        replacement_.reset();
        return false;
    }
    const bool done = replacement_->Commit(false);
    replacement_.reset();
    return done;
}

size_t ForeignFile::ReadBlock(unsigned char* into, size_t n) {
    if (!file_) return 0;
    const size_t got = std::fread(into, 1, n, file_);
    // A short count alone is just the end of the file; ferror tells a failed read from it.
    if (got < n && std::ferror(file_)) SetErrorWithChars(kErrorFileRead, "", path_.c_str());
    return got;
}

bool ForeignFile::SeekSource(long long offset) { return file_ && std::fseek(file_, offset, SEEK_SET) == 0; }

// The position is saved and restored, because ReadAll asks for the size after BeginRead has
// already moved to the first byte.
long long ForeignFile::SourceSize() {
    if (!file_) return 0;
    const long here = std::ftell(file_);
    std::fseek(file_, 0, SEEK_END);
    const long size = std::ftell(file_);
    std::fseek(file_, here, SEEK_SET);
    return size < 0 ? 0 : size;
}

// Bytes left over from earlier reading are dropped first, as UnreadBytes counts them too. Size and
// seek go through the virtual methods, so a stream inside a file can supply its own. An offset
// past the end leaves nothing to read.
void ForeignFile::BeginRead(long long offset) {
    EmptyBuffer();
    remaining_ = SourceSize() - offset;
    if (remaining_ < 0) remaining_ = 0;
    SeekSource(offset);
}

void ForeignFile::BeginWrite(long long offset) {
    // The size is checked before the header, so a block that does not fit puts no bytes out.
    CheckSheetSize();
    if (ErrorPending()) return;
    if (offset == 0) WriteHeader();
}

// -1 at the end (error 49) or after a read error.
int ForeignFile::RefillAndGetChar() {
    if (remaining_ <= 0) {
        SetError(kErrorUnexpectedEnd);
        return -1;
    }
    // remaining_ counts only what is not yet in the buffer. With 20,000 bytes left the first call
    // asks for 16,384 and the next for the other 3,616.
    const size_t want = remaining_ < static_cast<long long>(kBufferSize) ? static_cast<size_t>(remaining_) : kBufferSize;
    const size_t got = ReadBlock(buffer_, want);
    if (ErrorPending()) return -1;
    if (got == 0) {
        // The source ended before the expected count; with remaining_ at 0 later calls stop at the
        // first test and do not read again.
        remaining_ = 0;
        SetError(kErrorUnexpectedEnd);
        return -1;
    }
    remaining_ -= static_cast<long long>(got);
    position_ = 0;
    valid_ = got;
    return buffer_[position_++];
}

// The result is 0 to 65,535: the bytes FF FF give 65,535, not -1, so a caller that needs a signed
// value must convert it. If only one byte is left it becomes the low half, the high half is 0 and
// the error is set.
int ForeignFile::ReadInt16() {
    if (position_ >= valid_ && remaining_ <= 0) {
        SetError(kErrorUnexpectedEnd);
        return 0;
    }
    const int low = GetChar();
    const int high = GetChar();
    return low | (high << 8);
}

// The halves are joined as unsigned numbers, so a high half from 0x8000 up does not overflow a
// signed shift. The bytes 78 56 34 12 give 0x12345678.
int32_t ForeignFile::ReadInt32() {
    const uint32_t low = static_cast<uint32_t>(ReadInt16());
    const uint32_t high = static_cast<uint32_t>(ReadInt16());
    return static_cast<int32_t>(low | (high << 16));
}

void ForeignFile::SkipBytes(long long n) {
    while (n > 0 && !ErrorPending()) {
        const long long inBuffer = static_cast<long long>(valid_ - position_);
        if (inBuffer > 0) {
            const long long step = n < inBuffer ? n : inBuffer;
            position_ += static_cast<size_t>(step);
            n -= step;
            continue;
        }
        if (remaining_ <= 0) return;
        // The buffer is used up but the source is not: GetChar refills it and takes one byte,
        // which is counted here. The rest is then skipped inside the new buffer.
        GetChar();
        --n;
    }
}

void ForeignFile::WriteDateLabel(int observation, const CellPosition& position) {
    auto* page = dynamic_cast<workfile*>(GetCurrentPage());
    // Without a workfile page the label is the observation's number counted from 1, so observation
    // 0 is written as "1".
    WriteText(page ? page->FormatObsLabel(observation) : std::to_string(observation + 1), position);
}

// --- the cell store ------------------------------------------------------------------

void ForeignFile::StoreNumber(double value, CellPosition position) {
    // The position is a copy, so mapping it does not change the caller's. IsDataCell must refuse
    // columns outside 0 to columns_ - 1, because touched_ is indexed by the column right after it.
    target_.MapReadPosition(position, *this);
    if (!target_.IsDataCell(position, *this)) return;
    touched_[static_cast<size_t>(position.column)] = 1;
    storedAnything_ = true;
    target_.StoreForeignValue(value, position);
}

void ForeignFile::StoreText(const std::string& text, CellPosition position) {
    target_.MapReadPosition(position, *this);
    if (!target_.IsDataCell(position, *this)) return;
    touched_[static_cast<size_t>(position.column)] = 1;
    storedAnything_ = true;
    target_.StoreForeignText(text, position);
}

// The name test uses the position as the file has it; StoreText does the mapping afterwards. Text
// in a name cell goes to StoreName and is not stored as data, even when StoreName ignores it.
void ForeignFile::StoreTextCell(const std::string& text, CellPosition position) {
    if (position.column < 0 || position.column >= columns_) return;
    if (target_.IsNameCell(position, *this)) {
        StoreName(text, position);
        return;
    }
    StoreText(text, position);
}

void ForeignFile::StoreCell(double value, const std::string& text, CellPosition position) {
    if (position.column < 0 || position.column >= columns_) return;
    if (target_.IsNameCell(position, *this)) {
        StoreName(text, position);
        return;
    }
    // Mapping comes after the name test and must happen once only, so this repeats the steps of
    // StoreNumber instead of calling it with a mapped position.
    target_.MapReadPosition(position, *this);
    if (!target_.IsDataCell(position, *this)) return;
    touched_[static_cast<size_t>(position.column)] = 1;
    storedAnything_ = true;
    target_.StoreForeignCell(value, text, position);
}

// A name counts only before any data of its column.
void ForeignFile::StoreName(const std::string& text, const CellPosition& position) {
    if (!options_.namesInFile || !options_.namesFromFile) return;
    if (position.column < 0 || position.column >= columns_) return;
    if (touched_[static_cast<size_t>(position.column)]) return;
    if (!target_.IsNameCell(position, *this)) return;
    // The name marks its column as well, so when several header lines hold text for one column,
    // the first one taken wins.
    touched_[static_cast<size_t>(position.column)] = 1;
    storedAnything_ = true;
    vstring name(text.c_str());
    name.Trim();
    name.MakeUpperAll();
    MakeLegalName(name, true);
    target_.StoreForeignName(name.c_str(), position, *this);
}

// --- the loops -----------------------------------------------------------------------

namespace {

// Progress steps of a count: a tenth, or a hundredth above the limit.
long long ProgressStep(long long total, long long limit) {
    // A total of 5,000 with a limit of 1,000,000 gives 500, and 2,000,000 gives 20,000. The result
    // is at least 1, since WriteAll divides by it and ReadAll lowers its threshold by it.
    const long long step = total > limit ? total / 100 : total / 10;
    return step < 1 ? 1 : step;
}

// The total must not be 0. The percentage is cut to a whole number: 2 of 3 shows 66%.
void ShowRemaining(const char* prefix, long long remaining, long long total) {
    const std::string text = std::string(prefix) + std::to_string(100 * remaining / total) + "% remaining";
    ShowStatusText(text.c_str());
}

}  // namespace

void ForeignFile::Report(const std::string& line) {
    // Does nothing without a report, so callers need not test for one.
    if (report_) report_->AppendLineChars(line.c_str());
}

void ForeignFile::WriteReportHeader() {
    const ForeignFileOptions& options = options_;
    Report("Report for read of file: " + path_);
    Report("Requested series to read: " + options.names);
    Report("Sample: " + options.sampleText);
    Report(options.byObservation ? "Orientation: by observation (Series in columns)"
                                 : "Orientation: by series (Series in rows)");
    const int lines = options.namesInFile;
    Report("Names expected " + std::to_string(lines) + " line" +
           (lines == 1 ? " before series data" : "s  before series data"));
    Report(options.namesFromFile ? "Names in file will be used if the offset is greater than zero"
                                 : "Names in file will be ignored");
    if (!options.sheetName.empty()) Report("Spreadsheet name:\t" + options.sheetName);
    if (options.TargetIsPool() && options.byCrossSection) Report("Pools grouped by cross section");
    Report(options.dateForm == 1   ? "Dates based on first day in period"
           : options.dateForm == 2 ? "Dates based on last day in period"
                                   : "Dates based on Ostrel date format");
}

void ForeignFile::ReadAll() {
    BeginRead(0);
    if (ErrorPending()) return;
    // Everything starts as NA, so cells the file does not supply end up missing. This waits until
    // BeginRead has succeeded, which leaves the target as it was when that fails.
    target_.FillForeignTargets(NA, *this);
    if (options_.report && !report_) {
        report_ = std::make_unique<TextObject>();
        report_->SetDisplayName("READ.LOG");
        WriteReportHeader();
    }
    long long total = SourceSize();
    if (total <= 0) total = 1;
    const long long step = ProgressStep(total, 1000000);
    long long threshold = total - step;
    while (!ErrorPending()) {
        // For 5,000 bytes the status first shows below 4,500 unread, then below 4,000 and so on.
        // At threshold 0 the test can no longer hold, so messages are not pumped after that.
        if (UnreadBytes() < threshold) {
            ShowRemaining("Reading file: ", UnreadBytes(), total);
            if (PumpMessages()) break;
            threshold -= step;
            if (threshold < 0) threshold = 0;
        }
        if (ReadAndStoreCell()) break;
    }
    // What is computed from the target follows the values read.
    if (!ErrorPending()) target_.RecalculateForeignDependents();
    ShowStatusText("");
    // The report outlives the transfer as an ordinary text window.
    if (report_) {
        SavedError keep;
        const OutputFrontEndAccess& windows = GetOutputFrontEndAccess();
        if (windows.ShowObjectView) {
            // Ownership passes to the window here. Without a front end to show it, the report is
            // deleted by the reset below.
            TextObject* text = report_.release();
            windows.ShowObjectView(text, text);
        }
        report_.reset();
    }
}

void ForeignFile::WriteAll() {
    BeginWrite(0);
    if (ErrorPending()) return;
    long long n = target_.CountForeignCells(*this);
    // A count of 0 becomes 1, which keeps the percentage's divisor above 0.
    if (n <= 0) n = 1;
    const long long step = ProgressStep(n, 500000);
    CellPosition position;
    for (long long i = 0; i < n && !ErrorPending(); ++i) {
        if (i > 0 && i % step == 0) {
            ShowRemaining("Writing file: ", n - i, n);
            if (PumpMessages()) break;
        }
        // The target decides the order: it turns the running index into a position. Positions that
        // are neither data nor label cells are passed over, though they count towards the
        // progress.
        target_.PositionOfCell(i, &position, *this);
        if (target_.IsDataCell(position, *this) || target_.IsLabelCell(position, *this))
            target_.WriteForeignCell(position, *this);
    }
    if (!ErrorPending()) WriteTrailer();
    ShowStatusText("");
}

// The shortest digits that read back come first: when they are 12 or
// fewer, the 12-digit rounding of the double is those digits (a decimal
// grid that coarse has no other point within half a unit of the last
// place), so the "%.12g" form reads back too and is the one written.
std::string FormatRoundTripNumber(double value) {
    char text[40];
    const auto shortest = std::to_chars(text, text + sizeof text, value);
    // Counts the significant digits: leading zeros do not count, and zeros count only once a later
    // nonzero digit follows. 100.5 has 4 and 1500 has 2. The exponent is not looked at.
    int digits = 0, pendingZeros = 0;
    bool leading = true;
    for (const char* p = text; p < shortest.ptr && *p != 'e'; ++p) {
        if (*p < '0' || *p > '9') continue;
        if (leading && *p == '0') continue;
        leading = false;
        if (*p == '0') {
            ++pendingZeros;
        } else {
            digits += pendingZeros + 1;
            pendingZeros = 0;
        }
    }
    if (digits > 12) return std::string(text, shortest.ptr);
    // The two forms can differ even for few digits: 100000 is "1e+05" in the shortest form but
    // "100000" here. 0.1 + 0.2 needs 17 digits and has already been returned as
    // 0.30000000000000004.
    const auto general = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 12);
    return std::string(text, general.ptr);
}
