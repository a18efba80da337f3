// The stored forms of alpha series (records 66 and 74) and text arrays
// (record 100): the byte layout, the round trip and malformed bodies.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "data/series/alpha_records.h"
#include "data/series/alpha_series.h"
#include "support/series_test_page.h"
#include "support/memory_record.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Copying into a std::string makes the checks compare contents; two char pointers would be
// compared by address.
std::string Text(series& s, int i) { return s.GetText(i).c_str(); }

// Chooses whether the save in progress compresses, for one scope.
class ScopedSave {
public:
    explicit ScopedSave(bool compress) {
        OptionList options;
        options.Add("2");
        if (compress) options.Add("C");
        // Ends any save still in progress before the new options are read, and the destructor does
        // the same so that the choice does not reach the next block.
        EndSeriesSave();
        PrepareSeriesSaveFormat(&options);
    }
    ~ScopedSave() { EndSeriesSave(); }
};

TEST(AlphaRecords, PlainRecordLaysOutShapeWidthAndTexts) {
    SeriesTestPage page(3);
    seriesAlpha a(10);
    a.SetText(0, "ab", 0);
    a.SetText(2, "c", 0);
    Bytes body;
    ASSERT_EQ(WriteAlphaSeriesRecord(a, false, body), kRecordAlphaSeries);
    // Written narrowed to the longest text: width 2, the texts padded with
    // NUL, "ab" filling its element without one. The shape is one column of
    // three rows.
    const Bytes expected = {
        1, 0, 0, 0,  3, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0,  3, 0, 0, 0,  2, 0,
        'a', 'b',  0, 0,  'c', 0,
    };
    EXPECT_EQ(body, expected);
    // Writing narrows the series itself and not just the record: it was created with width 10.
    EXPECT_EQ(a.MaxLength(), 2);

    std::unique_ptr<seriesAlpha> back(ReadAlphaSeriesRecord(kRecordAlphaSeries, body.data(), body.size()));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->MaxLength(), 2);
    EXPECT_EQ(Text(*back, 0), "ab");
    EXPECT_EQ(Text(*back, 1), "");
    EXPECT_EQ(Text(*back, 2), "c");
    EXPECT_EQ(back->GetTypeCode(), 15);
}

TEST(AlphaRecords, EmptyTextsKeepWidthOneAndZeroWidthStaysZero) {
    SeriesTestPage page(2);
    seriesAlpha blank(40);
    Bytes body;
    ASSERT_EQ(WriteAlphaSeriesRecord(blank, false, body), kRecordAlphaSeries);
    // A series of empty texts is narrowed from 40 to 1, not to 0, so the body is the 22 bytes of
    // the prefix and one byte for each of the two texts.
    EXPECT_EQ(blank.MaxLength(), 1);
    EXPECT_EQ(body.size(), 22u + 2u);
    seriesAlpha none(0);
    // Compression is asked for here, but with width 0 there are no texts to pack, so the plain
    // record is written with its prefix alone.
    ASSERT_EQ(WriteAlphaSeriesRecord(none, true, body), kRecordAlphaSeries);
    EXPECT_EQ(body.size(), 22u);
    std::unique_ptr<seriesAlpha> back(ReadAlphaSeriesRecord(kRecordAlphaSeries, body.data(), body.size()));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->MaxLength(), 0);
    EXPECT_EQ(Text(*back, 1), "");
}

TEST(AlphaRecords, CompressedWhenTheSaveCompressesAndTheTextsRepeat) {
    SeriesTestPage page(12);
    seriesAlpha a(8);
    const char* names[] = {"north", "south", "east"};
    // Three names repeated over twelve observations, few enough distinct texts for compression to
    // be used.
    for (int i = 0; i < 12; ++i) a.SetText(i, names[i % 3], 0);
    MemoryRecord record;
    {
        // The write has to happen while this object lives, because its destructor ends the save.
        ScopedSave save(true);
        ASSERT_GT(a.Write(record.Sink(), nullptr), 0);
    }
    EXPECT_EQ(record.Type(), kRecordAlphaSeriesCompressed);
    // The plain record would hold 22 bytes and twelve texts of width 5, the length of "north" and
    // "south": 82 bytes in all.
    EXPECT_LT(record.Bytes().size(), 22u + 12u * 5u);
    const Bytes& written = record.Bytes();
    // The reader is told the record type and chooses the plain or compressed form by it, so the
    // type has to be kept with the bytes.
    std::unique_ptr<seriesAlpha> back(ReadAlphaSeriesRecord(record.Type(), written.data(), written.size()));
    ASSERT_TRUE(back);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(Text(*back, i), names[i % 3]) << i;

    // Every text different: more than half of them distinct, so the codec
    // refuses and the plain record is written.
    for (int i = 0; i < 12; ++i) a.SetText(i, std::to_string(i).c_str(), 0);
    {
        ScopedSave save(true);
        ASSERT_GT(a.Write(record.Sink(), nullptr), 0);
    }
    EXPECT_EQ(record.Type(), kRecordAlphaSeries);
    {
        ScopedSave save(false);
        // Equal texts would pack well, so the plain record here is due to the save not asking for
        // compression.
        for (int i = 0; i < 12; ++i) a.SetText(i, "same", 0);
        ASSERT_GT(a.Write(record.Sink(), nullptr), 0);
    }
    EXPECT_EQ(record.Type(), kRecordAlphaSeries);
}

// Each case spoils one thing in a good record of two texts of width 3, 22 + 6 = 28 bytes. All of
// them have to end in a null result and the same error, and never in a partly filled series.
TEST(AlphaRecords, MalformedBodiesAreRefused) {
    SeriesTestPage page(2);
    seriesAlpha a(3);
    a.SetText(0, "abc", 0);
    Bytes good;
    ASSERT_EQ(WriteAlphaSeriesRecord(a, false, good), kRecordAlphaSeries);
    struct Case {
        const char* what;
        int recordType;
        Bytes body;
    };
    Bytes shortBulk(good.begin(), good.end() - 1);
    Bytes wide = good;
    wide[20] = 0xE9;  // width 1001
    wide[21] = 0x03;
    // The count is changed in both places where it is stored, so the two still agree with each
    // other and not with the page.
    Bytes otherPage = good;
    otherPage[4] = 5;  // five observations on a page of two
    otherPage[16] = 5;
    Bytes badShape = good;
    badShape[0] = 2;  // 2 x 2 shape for 2 elements
    // The bytes are left as they were; what is wrong in this case is the record type given in the
    // table.
    Bytes badPacked = good;
    Bytes noWidth = good;
    noWidth[20] = 0;  // width 0 before the six bytes of texts
    Bytes longBulk = good;
    longBulk.push_back(0);
    const Case cases[] = {
        {"prefix cut", kRecordAlphaSeries, Bytes(good.begin(), good.begin() + 21)},
        {"texts cut", kRecordAlphaSeries, shortBulk},
        {"texts past the width", kRecordAlphaSeries, longBulk},
        {"a width of 0 before texts", kRecordAlphaSeries, noWidth},
        {"width above 1000", kRecordAlphaSeries, wide},
        {"another page length", kRecordAlphaSeries, otherPage},
        {"shape disagrees", kRecordAlphaSeries, badShape},
        {"plain texts read as compressed", kRecordAlphaSeriesCompressed, badPacked},
        {"not an alpha record", kRecordTextArray, good},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ReadAlphaSeriesRecord(c.recordType, c.body.data(), c.body.size()), nullptr);
        EXPECT_EQ(ErrorCode(), kErrorRecordOverrun);
        ClearError();
    }
}

TEST(AlphaRecords, TextArrayRoundTripAndLayout) {
    // Two texts of width 4. Unlike the series above, a text array needs no page.
    fstringArray array(2, 4);
    array.SetString(0, "wxyz", 0);
    array.SetString(1, "q", 0);
    MemoryRecord record;
    // The width and the count take six bytes and the texts 2 x 4, so the body is 14 bytes. "wxyz"
    // fills its element with no NUL after it, so a reader has to stop at the width.
    const Bytes expected = {4, 0, 2, 0, 0, 0, 'w', 'x', 'y', 'z', 'q', 0, 0, 0};
    // Write returns the length of the body in bytes, which is why it is compared with the size of
    // the expected bytes.
    ASSERT_EQ(array.Write(record.Sink(), nullptr), static_cast<int>(expected.size()));
    EXPECT_EQ(record.Type(), kRecordTextArray);
    EXPECT_EQ(record.Bytes(), expected);
    std::unique_ptr<fstringArray> back(ReadTextArrayRecord(record.Bytes().data(), record.Bytes().size()));
    ASSERT_TRUE(back);
    EXPECT_EQ(std::string(back->GetString(0).c_str()), "wxyz");
    EXPECT_EQ(std::string(back->GetString(1).c_str()), "q");

    // One byte short, the last text no longer fills its element, and the whole array is refused
    // even though the missing byte is padding.
    Bytes cut(expected.begin(), expected.end() - 1);
    EXPECT_EQ(ReadTextArrayRecord(cut.data(), cut.size()), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorRecordOverrun);
    ClearError();
}

}  // namespace
