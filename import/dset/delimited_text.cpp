// Delimited text read in place: the file is read whole into memory that the
// grid keeps, cut into records among threads on line boundaries (a quote
// that opens a cell may hold line breaks, so the boundaries follow the
// quotes), each cell's text left where it lies with its quotes undone in
// place, and its number read as it is cut.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>

#include "core/numbers/na.h"
#include "core/threads/share_out.h"
#include "import/ascii_file.h"
#include "import/dset/decimal_number.h"
#include "import/dset/dset_internal.h"

namespace dset {
namespace {

// One cell as the cutter found it: its text (blanks trimmed), whether any
// character was read, whether it ended its line, whether the input ended
// in it, and whether a quote that holds line breaks was still open there.
struct Field {
    const char* text = nullptr;
    uint32_t size = 0;
    bool had = false;
    bool lineEnded = false;
    bool ended = false;
    bool openQuote = false;
};

// Cuts the cells of [p, end) exactly as the text reader does for a
// rectangular read without comments whose delimiters do not run together:
// CR, LF and CR LF end a line; a delimiter right before a line end ends
// both the cell and the line; a quote that opens a cell (blanks before it
// aside) holds delimiters and line breaks, a doubled quote inside is one
// quote, and a quote opened inside a cell's text ends at the line. With
// kWrite the text of each cell is written over the bytes it was read from
// (never ahead of them: quotes and joined quotes only shorten it), so it
// needs no memory of its own; without, only the cell boundaries are found.
template <bool kWrite>
class FieldCutter {
public:
    FieldCutter(const bool* delimiter, const bool* special, unsigned char quote, char* begin, char* end)
        : delimiter_(delimiter), special_(special), quote_(quote), p_(begin), end_(end) {}

    bool AtEnd() const { return p_ == end_; }
    const char* Position() const { return p_; }

    // The common cell, a plain number ended by a delimiter, a line end or
    // the input's end, taken whole when it is one: the cell's field and its
    // value, as Next and the text reader's ParseCellValue give them. False,
    // with nothing taken, for any other cell (a sign '+', blanks, a quote,
    // a number out of range, one of the NA texts), which Next then cuts.
    // Only for delimiters none of which can be part of a number.
    bool NextNumber(std::string_view naText, std::string_view otherNaText, Field* field, double* value) {
        const unsigned char first = static_cast<unsigned char>(*p_);
        if (!((first >= '0' && first <= '9') || first == '-' || first == '.')) return false;
        double parsed = 0;
        const auto result = ReadDecimal(p_, end_, parsed);
        if (result.ec != std::errc() || result.ptr == p_ || IsMissing(parsed)) return false;
        char* q = p_ + (result.ptr - p_);
        const std::string_view text(p_, static_cast<size_t>(q - p_));
        if (text == naText || text == otherNaText) return false;
        Field cell;
        cell.text = p_;
        cell.size = static_cast<uint32_t>(text.size());
        cell.had = true;
        auto lineEnd = [&]() {
            if (q < end_ && *q == '\n') {
                ++q;
                return true;
            }
            if (q < end_ && *q == '\r') {
                ++q;
                if (q < end_ && *q == '\n') ++q;
                return true;
            }
            return false;
        };
        if (q == end_) {
            cell.ended = true;
        } else if (lineEnd()) {
            cell.lineEnded = true;
        } else if (delimiter_[static_cast<unsigned char>(*q)]) {
            // A delimiter right before a line end ends the line too.
            ++q;
            if (q == end_) cell.ended = true;
            else cell.lineEnded = lineEnd();
        } else {
            return false;
        }
        p_ = q;
        *field = cell;
        *value = parsed;
        return true;
    }

    Field Next() {
        char* out = p_;
        char* const start = out;
        bool had = false, lineEnded = false, inQuotes = false, quoteSeen = false, afterCell = false;
        bool opensCell = false, spansLines = false, ended = false, onlyBlanks = true;
        auto append = [&](char c) {
            if (kWrite) *out = c;
            ++out;
            if (c != ' ' && c != '\t') onlyBlanks = false;
        };
        for (;;) {
            if (!inQuotes && !afterCell) {
                char* q = p_;
                while (q < end_ && !special_[static_cast<unsigned char>(*q)]) ++q;
                if (q > p_) {
                    const size_t n = static_cast<size_t>(q - p_);
                    if (onlyBlanks)
                        for (const char* r = p_; r < q; ++r)
                            if (*r != ' ' && *r != '\t') {
                                onlyBlanks = false;
                                break;
                            }
                    if (kWrite && out != p_) std::memmove(out, p_, n);
                    out += n;
                    p_ = q;
                    had = true;
                }
            }
            // After a delimiter anything but a line end belongs to the next
            // cell.
            if (afterCell && p_ < end_ && *p_ != '\n' && *p_ != '\r') break;
            if (p_ == end_) {
                ended = true;
                break;
            }
            int c = static_cast<unsigned char>(*p_++);
            const char* lineBreak = "\n";
            if (c == '\r') {
                lineBreak = "\r";
                if (p_ < end_ && *p_ == '\n') {
                    ++p_;
                    lineBreak = "\r\n";
                }
                c = '\n';
            }
            if (afterCell) {
                lineEnded = true;  // only a line end gets here
                break;
            }
            if (inQuotes) {
                if (quoteSeen) {
                    quoteSeen = false;
                    if (c == quote_) {
                        append(static_cast<char>(c));
                        continue;
                    }
                    inQuotes = false;
                } else if (c == quote_) {
                    quoteSeen = true;
                    continue;
                } else if (c == '\n' && opensCell) {
                    for (const char* b = lineBreak; *b; ++b) append(*b);
                    spansLines = true;
                    continue;
                } else if (c == '\n') {
                    inQuotes = false;
                } else {
                    append(static_cast<char>(c));
                    continue;
                }
            }
            if (c == quote_) {
                inQuotes = true;
                opensCell = onlyBlanks;
                spansLines = false;
                had = true;
                continue;
            }
            if (delimiter_[c]) {
                if (c == '\n') {
                    lineEnded = true;
                    break;
                }
                afterCell = true;
                continue;
            }
            append(static_cast<char>(c));
            had = true;
        }
        if (quoteSeen) inQuotes = false;
        Field field;
        field.had = had;
        field.lineEnded = lineEnded;
        field.ended = ended;
        field.openQuote = ended && inQuotes && spansLines;
        const char* a = start;
        const char* b = out;
        while (a < b && (*a == ' ' || *a == '\t')) ++a;
        while (b > a && (b[-1] == ' ' || b[-1] == '\t')) --b;
        field.text = a;
        field.size = static_cast<uint32_t>(b - a);
        return field;
    }

private:
    const bool* delimiter_;
    const bool* special_;
    int quote_;
    char* p_;
    char* end_;
};

struct CutTables {
    bool delimiter[256] = {};
    bool special[256] = {};
    unsigned char quote = '"';
    // Whether FieldCutter::NextNumber may take plain numbers: no character
    // of a number is special, line ends are delimiters, and the reader
    // reads numbers without commas, parentheses or currency signs.
    bool plainNumbers = false;
};

// The records of [begin, end), which holds lines - 1 line feeds, into the
// chunk's own grid, rows from 0; the numbers are read as ParseCellValue and
// the NA text give them. False when a quote holding line breaks is still
// open at the end (the text reader then reports it). The grid takes room
// for a row a line, so the columns grow once, times scale: the first
// chunk's grid becomes the whole read's, and with room for the rows of the
// chunks after it they are appended to it without moving its own.
bool CutChunk(const CutTables& tables, char* begin, char* end, size_t lines, const AsciiFile& reader,
              const std::string& naText, double scale, ColumnGrid& grid, std::atomic<bool>& mixed) {
    grid.ReserveRows(static_cast<size_t>(static_cast<double>(lines) * scale) + 1);
    // As many columns as the first line has delimiters and one more (a
    // delimiter in quotes only adds room never used).
    if (const auto* lineFeed = static_cast<const char*>(std::memchr(begin, '\n', static_cast<size_t>(end - begin)))) {
        size_t fields = 1;
        for (const char* p = begin; p < lineFeed; ++p) fields += tables.delimiter[static_cast<unsigned char>(*p)] ? 1 : 0;
        grid.ReserveColumns(fields);
    }
    FieldCutter<true> cutter(tables.delimiter, tables.special, tables.quote, begin, end);
    const std::string_view readerNaText = reader.Options().naText;
    size_t row = 0, column = 0;
    while (!cutter.AtEnd()) {
        Field field;
        double number = NA;
        if (tables.plainNumbers && cutter.NextNumber(readerNaText, naText, &field, &number)) {
            grid.PutNumber(row, column, field.text, field.size, number);
        } else if (field = cutter.Next(); field.openQuote) {
            return false;
        } else if (field.had || !field.ended) {
            bool numeric = false;
            double value = NA;
            if (field.had) {
                const std::string_view text(field.text, field.size);
                numeric = reader.ParseCellValue(text, &value) || (!naText.empty() && text == naText);
                if (!numeric) value = NA;
            }
            grid.PutKept(row, column, field.text, field.size, !field.had, numeric, value);
        }
        if (field.lineEnded) {
            ++row;
            column = 0;
            // A lean grid whose table would take a number's text stops the
            // cut of every share: the file is cut again keeping every text.
            if (grid.Mixed()) mixed = true;
            if (mixed) return true;
        } else {
            ++column;
        }
    }
    return true;
}

// What one pass over a share of the file finds: a NUL byte, a quote, and
// how many line feeds.
struct ShareBytes {
    bool nul = false;
    bool quote = false;
    size_t lineFeeds = 0;
};

ShareBytes ScanShare(const char* p, size_t bytes, unsigned char quote) {
    ShareBytes found;
    size_t i = 0;
#if defined(__SSE2__)
    // Sixteen bytes at a time; the line feeds are counted in byte lanes,
    // summed before a lane can pass 255.
    const __m128i lineFeed = _mm_set1_epi8('\n'), zero = _mm_setzero_si128(),
                  quotes = _mm_set1_epi8(static_cast<char>(quote));
    __m128i nuls = zero, quoted = zero;
    while (bytes - i >= 16) {
        const size_t blocks = std::min<size_t>((bytes - i) / 16, 255);
        __m128i lanes = zero;
        for (size_t b = 0; b < blocks; ++b, i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(v, lineFeed));
            nuls = _mm_or_si128(nuls, _mm_cmpeq_epi8(v, zero));
            quoted = _mm_or_si128(quoted, _mm_cmpeq_epi8(v, quotes));
        }
        const __m128i sums = _mm_sad_epu8(lanes, zero);
        found.lineFeeds += static_cast<size_t>(_mm_cvtsi128_si32(sums)) +
                           static_cast<size_t>(_mm_cvtsi128_si32(_mm_unpackhi_epi64(sums, sums)));
    }
    found.nul = _mm_movemask_epi8(nuls) != 0;
    found.quote = _mm_movemask_epi8(quoted) != 0;
#endif
    for (; i < bytes; ++i) {
        const unsigned char c = static_cast<unsigned char>(p[i]);
        found.lineFeeds += c == '\n' ? 1 : 0;
        found.nul = found.nul || c == 0;
        found.quote = found.quote || c == quote;
    }
    return found;
}

// The whole file in memory: a private map of it, whose pages are those the
// system already holds for the file (no copy, and no fresh pages to clear,
// which is most of reading a large file), a page copied only where a cell's
// text is rewritten; else read into memory of its own, in parts parts at
// once. Null when it cannot be read (the text reader then reports why).
std::shared_ptr<char> ReadWholeFile(const std::string& path, size_t parts, size_t* size) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0) {
        ::close(fd);
        return nullptr;
    }
    const size_t bytes = static_cast<size_t>(info.st_size);
    // Mapped readable and filled at once, then made writable: filling a
    // writable private map would copy every page. (Threads that bring in a
    // share each are slower: the system fills the map of one file a page
    // at a time.)
    void* mapped = ::mmap(nullptr, bytes, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    if (mapped != MAP_FAILED && ::mprotect(mapped, bytes, PROT_READ | PROT_WRITE) == 0) {
        ::close(fd);
        *size = bytes;
        return std::shared_ptr<char>(static_cast<char*>(mapped), [bytes](char* start) { ::munmap(start, bytes); });
    }
    if (mapped != MAP_FAILED) ::munmap(mapped, bytes);
    std::shared_ptr<char> buffer(new char[bytes], std::default_delete<char[]>());
    parts = std::max<size_t>(1, std::min(parts, bytes));
    const size_t step = bytes / parts;
    std::atomic<bool> short_{false};
    ShareOut(parts, parts, [&](size_t k) {
        const size_t from = k * step;
        const size_t to = k + 1 == parts ? bytes : from + step;
        size_t got = from;
        while (got < to) {
            const ssize_t n = ::pread(fd, buffer.get() + got, to - got, static_cast<off_t>(got));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        if (got != to) short_ = true;
    });
    ::close(fd);
    if (short_) return nullptr;
    *size = bytes;
    return buffer;
}

}  // namespace

bool ReadDelimitedInPlace(const std::string& path, const AsciiFile& reader, const bool* delimiters, int quote,
                          const std::string& naText, ColumnGrid& grid, int threadLimit, size_t chunkBytes) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return false;
    const size_t expected = static_cast<size_t>(std::max<off_t>(info.st_size, 0));
    // Shares of at least chunkBytes, one a thread.
    const size_t shares = std::min<size_t>(
        {static_cast<size_t>(std::max(1, threadLimit)), static_cast<size_t>(UsableCores()),
         std::max<size_t>(1, expected / std::max<size_t>(chunkBytes, 1))});
    size_t size = 0;
    std::shared_ptr<char> buffer = ReadWholeFile(path, shares, &size);
    if (!buffer) return false;
    char* const begin = buffer.get();
    char* const end = begin + size;
    CutTables tables;
    for (int c = 0; c < 256; ++c) tables.delimiter[c] = tables.special[c] = delimiters[c];
    tables.quote = static_cast<unsigned char>(quote);
    tables.special[tables.quote] = true;
    const ForeignFileOptions& options = reader.Options();
    tables.plainNumbers = tables.delimiter[static_cast<unsigned char>('\n')] &&
                          tables.delimiter[static_cast<unsigned char>('\r')] && !options.allowCommas &&
                          !options.parenNegate && options.currencyChars.empty();
    for (const char* c = "0123456789.eE+-"; *c; ++c)
        if (tables.special[static_cast<unsigned char>(*c)]) tables.plainNumbers = false;

    size_t chunkCount = std::max<size_t>(1, std::min(shares, size));
    // A NUL byte takes the text reader's own way; a quote may hold line
    // breaks. Each thread looks through a share of its own for them.
    const size_t step = size / chunkCount;
    // The same pass counts the share's line feeds, of which each chunk
    // takes room for its rows.
    const size_t shareCount = chunkCount;
    std::vector<char> nul(shareCount, 0), quoted(shareCount, 0);
    std::vector<size_t> lineFeeds(shareCount + 1, 0);
    ShareOut(shareCount, shareCount, [&](size_t k) {
        char* from = begin + k * step;
        const size_t bytes = k + 1 == shareCount ? static_cast<size_t>(end - from) : step;
        const ShareBytes found = ScanShare(from, bytes, static_cast<unsigned char>(quote));
        nul[k] = found.nul ? 1 : 0;
        quoted[k] = found.quote ? 1 : 0;
        lineFeeds[k + 1] = found.lineFeeds;
    });
    for (size_t k = 0; k < shareCount; ++k) lineFeeds[k + 1] += lineFeeds[k];
    // The line feeds before a place in the file: those of the shares before
    // its own and of its share up to it (a chunk's bound lies a line past
    // a share's start, so that is short).
    auto lineFeedsBefore = [&](const char* at) {
        if (at == end) return lineFeeds[shareCount];
        const size_t share = std::min(static_cast<size_t>(at - begin) / step, shareCount - 1);
        size_t count = lineFeeds[share];
        for (const char* p = begin + share * step;
             (p = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(at - p))));
             ++p)
            ++count;
        return count;
    };
    for (char found : nul)
        if (found) return false;
    const bool anyQuote = std::find(quoted.begin(), quoted.end(), 1) != quoted.end();
    std::vector<char*> bounds{begin};
    if (chunkCount > 1) {
        if (!anyQuote) {
            // Without quotes every line end ends a record.
            for (size_t k = 1; k < chunkCount; ++k) {
                char* from = std::max(begin + k * step, bounds.back());
                auto* lf = static_cast<char*>(std::memchr(from, '\n', static_cast<size_t>(end - from)));
                if (!lf) break;
                if (lf + 1 < end && lf + 1 > bounds.back()) bounds.push_back(lf + 1);
            }
        } else {
            // A quote may hold line breaks: the records are found in order.
            FieldCutter<false> scan(tables.delimiter, tables.special, tables.quote, begin, end);
            size_t k = 1;
            while (k < chunkCount && !scan.AtEnd()) {
                const Field field = scan.Next();
                if (field.lineEnded && scan.Position() >= begin + k * step && !scan.AtEnd()) {
                    bounds.push_back(const_cast<char*>(scan.Position()));
                    while (k < chunkCount && begin + k * step <= scan.Position()) ++k;
                }
            }
        }
    }
    bounds.push_back(end);
    chunkCount = bounds.size() - 1;

    std::unique_ptr<ColumnGrid[]> chunks(new ColumnGrid[chunkCount]);
    for (size_t k = 0; k < chunkCount; ++k) chunks[k].SetLean(grid.Lean());
    std::vector<char> cut(chunkCount, 0);
    std::atomic<bool> outOfMemory{false}, mixed{false};
    ShareOut(chunkCount, chunkCount, [&](size_t k) {
        try {
            // The first chunk's share of the lines as its share of the bytes,
            // with an eighth to spare; room reserved and never used costs no
            // memory, only addresses.
            const double scale = k == 0 && chunkCount > 1
                                     ? 1.125 * static_cast<double>(size) / static_cast<double>(bounds[1] - begin)
                                     : 1.0;
            const size_t lines = 1 + lineFeedsBefore(bounds[k + 1]) - lineFeedsBefore(bounds[k]);
            cut[k] = CutChunk(tables, bounds[k], bounds[k + 1], lines, reader, naText, scale, chunks[k], mixed) ? 1 : 0;
        } catch (const std::bad_alloc&) {
            outOfMemory = true;
        }
    });
    if (outOfMemory) throw std::bad_alloc();
    for (char done : cut)
        if (!done) return false;
    if (mixed) {
        // Its cells and its copy of the file go before the file is mapped
        // again (the cut undid quotes in the copy).
        chunks.reset();
        buffer.reset();
        grid.SetLean(false);
        return ReadDelimitedInPlace(path, reader, delimiters, quote, naText, grid, threadLimit, chunkBytes);
    }
    grid.AdoptText(std::move(buffer));
    grid.AppendRows(chunks.get(), chunkCount);
    return true;
}

}  // namespace dset
