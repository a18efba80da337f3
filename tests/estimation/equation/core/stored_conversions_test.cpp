// What the equation record does to texts and options of older forms: the
// ARCH option items between the legacy letters and the keywords (and the
// record type they decide), the MA backcast option of files before MA
// backcasting was a choice, the estimation sample of a backcast, and the
// estimation text of censored and ordered equations.
#include <string>
#include <vector>

#include "core/files/disk_buffer.h"
#include "core/files/object_record_access.h"
#include "core/files/record_layout.h"
#include "core/files/work_io_file.h"
#include "estimation/equation/core/equation_record.h"
#include "support/scoped_home.h"
#include "workfile/file/object_factory.h"
#include "../equation_fixture.h"

namespace {

using Items = std::vector<std::string>;

EquationOptions OptionsOf(const Items& items) {
    EquationOptions options;
    for (size_t i = 0; i < items.size(); ++i) options.items[i] = items[i];
    return options;
}

Items ItemsOf(const EquationOptions& options) {
    Items items;
    for (const std::string& item : options.items)
        if (!item.empty()) items.push_back(item);
    return items;
}

// An unnamed ARCH equation (normal errors, options of the current form)
// with the given items.
std::unique_ptr<Equation> Arch(const Items& items, int fine = 38, int stamp = 6000) {
    auto eq = std::make_unique<Equation>();
    eq->fineMethod = fine;
    eq->coarseMethod = 5;
    eq->options = OptionsOf(items);
    eq->optionFormatStamp = stamp;
    return eq;
}

TEST(ArchStoredOptions, UpgradeAndDowngrade) {
    struct Case {
        Items from, upgraded;
    } upgrades[] = {
        {{"1", "1", "E"}, {"1", "1", "EGARCH"}},
        {{"A", "X"}, {"CGARCH", "THRSH=1", "X"}},
        {{"T", "C", "V", "M", "B"}, {"THRSH=1", "CGARCH", "ARCHM=VAR", "ARCHM=SD", "B"}},
    };
    for (const Case& c : upgrades) {
        auto eq = Arch(c.from);
        eq->UpgradeArchOptions();
        EXPECT_EQ(ItemsOf(eq->options), c.upgraded) << c.from[0];
    }
    // No item is dropped: empty places close up first, and an "A" in a
    // full list, which has no room for its second item, stays "A" (it
    // reads the same).
    Items gaps{"A", "", "K1"};
    for (int i = 3; i < kEquationOptionCount; ++i) gaps.push_back("K" + std::to_string(i - 1));
    auto spaced = Arch(gaps);
    spaced->UpgradeArchOptions();
    EXPECT_EQ(spaced->options.items[1], "THRSH=1");
    EXPECT_EQ(spaced->options.items[19], "K18");
    Items full{"A"};
    for (int i = 1; i < kEquationOptionCount; ++i) full.push_back("K" + std::to_string(i));
    auto eq = Arch(full);
    eq->UpgradeArchOptions();
    EXPECT_EQ(eq->options.items[0], "A");
    EXPECT_EQ(eq->options.items[19], "K19");
    int asymmetric = 1, threshold = 0, garch = 1, arch = 1, kind = 0;
    EXPECT_EQ(eq->ReadArchOptionsFromText(asymmetric, threshold, garch, arch, kind), 2);
    EXPECT_EQ(threshold, 1);

    struct Down {
        Items from, downgraded;
    } downgrades[] = {
        {{"CGARCH", "THRSH=1"}, {"A"}},
        {{"1", "1", "EGARCH", "ASY=1", "ARCHM=SD", "TDIST=5", "B"}, {"1", "1", "E", "M", "B"}},
        {{"THRSH=1", "ARCHM=VAR", "ARCHM=LOG"}, {"T", "V"}},
        {{"TARCH", "PARCH", "NGARCH", "PARCH=2"}, {"T"}},
    };
    for (const Down& c : downgrades) {
        auto arch = Arch(c.from);
        arch->DowngradeArchOptions();
        EXPECT_EQ(ItemsOf(arch->options), c.downgraded) << c.from[0];
        EXPECT_EQ(arch->fineMethod, 5);
    }

    auto strip = Arch({"BACKCAST=0.7", "Z", "backcast = 1", "INTEGRATED"});
    strip->StripBackcastOptions();
    EXPECT_EQ(ItemsOf(strip->options), (Items{"Z", "INTEGRATED"}));
    strip->RestoreZeroBackcastOption();
    EXPECT_EQ(ItemsOf(strip->options), (Items{"Z", "INTEGRATED", "BACKCAST = 1"}));
}

TEST(ArchStoredOptions, WhatFitsALegacyRecord) {
    struct Case {
        Items items;
        int fine, stamp;
        bool backcast, legacy;
    } cases[] = {
        {{"1", "1"}, 38, 6000, true, true},
        {{"1", "1", "BACKCAST=0.7"}, 38, 6000, true, true},
        {{"1", "1", "BACKCAST=0.5"}, 38, 6000, false, false},
        {{"1", "1", "Z"}, 38, 6000, false, false},
        {{"1", "1", "Z", "BACKCAST=1"}, 38, 6000, true, true},
        {{"1", "1", "BACKCAST=1"}, 38, 6000, false, false},
        {{"1", "1", "VT"}, 38, 6000, false, false},
        {{"1", "1", "INTEGRATED"}, 38, 6000, false, false},
        {{"1", "1", "TDIST"}, 39, 6000, true, false},
        {{"1", "1", "EGARCH", "ASY=2"}, 38, 6000, true, false},
        {{"1", "1", "EGARCH", "ASY=1"}, 38, 6000, true, true},
        {{"1", "1", "THRSH=2"}, 38, 6000, true, false},
        {{"1", "1", "ARCHM=LOG"}, 38, 6000, true, false},
        {{"1", "1", "CGARCH", "ARCHM=SD"}, 38, 6000, true, true},
        {{"1", "1", "PARCH"}, 38, 6000, true, false},
        {{"1", "1", "PARCH"}, 38, 4000, true, true},  // options of the old form fit by definition
    };
    for (const Case& c : cases) {
        auto eq = Arch(c.items, c.fine, c.stamp);
        EXPECT_EQ(eq->ArchOptionsFitLegacyBackcast(), c.backcast) << c.items.back();
        EXPECT_EQ(eq->ArchFitsLegacyRecord(), c.legacy) << c.items.back() << " " << c.stamp;
    }
}

class StoredConversionTest : public EquationTest {
protected:
    void SetUp() override {
        EquationTest::SetUp();
        RegisterRecordHooks();
        RegisterEquationRecords();
    }
    // An estimated equation of the page data, then made what the test asks.
    static std::unique_ptr<Equation> Estimated() {
        auto eq = std::make_unique<Equation>();
        const std::string sample("1 40");
        eq->SetSpecAndEstimate(1, "Y C X", nullptr, nullptr, &sample);
        EXPECT_FALSE(ErrorPending()) << ErrorCode();
        return eq;
    }
    // Writes the equation's record into a file of the current version and
    // reads it back as a file of the given version would be read: the
    // header's type, the option items the record holds, and the equation.
    std::unique_ptr<Equation> WriteAndRead(Equation& eq, int minorVersion, RecordHeader* written,
                                           Items* stored) {
        const std::string path = home_.Root() + "/eq.wf1";
        {
            workIOFile file;
            EXPECT_TRUE(file.CreateForWrite(path, 1, false));
            EXPECT_TRUE(WriteObjectRecord(&file, &eq, written)) << ErrorCode();
            file.SetLastPage(true);
            EXPECT_TRUE(file.EndPage());
            EXPECT_TRUE(file.Finish(false));
        }
        std::vector<unsigned char> bytes;
        {
            workIOFile file;
            EXPECT_TRUE(file.OpenForRead(path));
            EXPECT_TRUE(LoadRecordBytes(&file, *written, 0, written->PrefixLength(), &bytes));
            stored->clear();
            const int count = GetLE32(&bytes[168]);
            for (int i = 0; i < count; ++i)
                stored->push_back(ReadStringRecordText(&file, GetRecordHeader(&bytes[172 + 18 * i])));
        }
        FILE* in = std::fopen(path.c_str(), "rb");
        std::vector<unsigned char> whole;
        for (int c = std::fgetc(in); c != EOF; c = std::fgetc(in)) whole.push_back(static_cast<unsigned char>(c));
        std::fclose(in);
        PutLE16(&whole[36], minorVersion);
        workIOFile reading;
        EXPECT_TRUE(reading.OpenForReadFromBytes(path, whole)) << ErrorCode();
        object* read = ReadEquationRecord(&reading, *written);
        EXPECT_NE(read, nullptr) << ErrorCode() << " " << CurrentError().detail.c_str();
        return std::unique_ptr<Equation>(dynamic_cast<Equation*>(read));
    }

private:
    ScopedHome home_;
    ScopedHook<RegisterObjectRecordAccess, GetObjectRecordAccess> factoryHook_{GetObjectRecordAccess()};
};

// The record type follows the options: 19 when they fit the legacy form
// (written in its letters), 75 when only the backcast fits (written
// without the backcast items), 102 otherwise (written as they are). The
// equation keeps its own items and method through the write, and reading
// gives the keywords and the weight of "Z" back.
TEST_F(StoredConversionTest, ArchRecordTypesAndTheirOptions) {
    struct Case {
        Items items;
        int type;
        Items stored, read;
        int fineRead;
    } cases[] = {
        {{"1", "1", "EGARCH", "ASY=1", "Z", "BACKCAST=1"}, 19, {"1", "1", "E", "Z"},
         {"1", "1", "EGARCH", "Z", "BACKCAST = 1"}, 38},
        {{"1", "1", "PARCH", "Z", "BACKCAST=1"}, 75, {"1", "1", "PARCH", "Z"}, {"1", "1", "PARCH", "Z", "BACKCAST = 1"}, 38},
        {{"1", "1", "BACKCAST=0.5"}, 102, {"1", "1", "BACKCAST=0.5"}, {"1", "1", "BACKCAST=0.5"}, 38},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Equation> eq = Estimated();
        eq->fineMethod = 38;
        eq->coarseMethod = 5;
        eq->options = OptionsOf(c.items);
        RecordHeader header;
        Items stored;
        std::unique_ptr<Equation> read = WriteAndRead(*eq, kWorkfileVersionMinor, &header, &stored);
        EXPECT_EQ(header.type, c.type) << c.items[2];
        EXPECT_EQ(stored, c.stored) << c.items[2];
        EXPECT_EQ(ItemsOf(eq->options), c.items);
        EXPECT_EQ(eq->fineMethod, 38);
        ASSERT_TRUE(read);
        EXPECT_EQ(ItemsOf(read->options), c.read) << c.items[2];
        EXPECT_EQ(read->coarseMethod, 5);
        EXPECT_EQ(read->fineMethod, c.fineRead) << c.items[2];
    }
}

// Before MA backcasting was a choice every MA term was backcast: the
// forecasting text of such a file gets the option with the first word of
// the estimation sample. A current file keeps its text, and the estimation
// sample that the writer leaves out of a backcast comes back.
TEST_F(StoredConversionTest, MaBackcastTexts) {
    std::unique_ptr<Equation> eq = Estimated();
    eq->estimationEquation = "Y = C(1)*X + [MA(1)=C(2)]";
    eq->forecastingIsEstimation = true;
    RecordHeader header;
    Items stored;
    std::unique_ptr<Equation> old = WriteAndRead(*eq, 9, &header, &stored);  // version 8.00009
    ASSERT_TRUE(old);
    EXPECT_EQ(old->ForecastingEquationText(), "Y = C(1)*X + [MA(1)=C(2),BACKCAST=1]");
    std::unique_ptr<Equation> current = WriteAndRead(*eq, kWorkfileVersionMinor, &header, &stored);
    ASSERT_TRUE(current);
    EXPECT_EQ(current->ForecastingEquationText(), "Y = C(1)*X + [MA(1)=C(2)]");

    eq->estimationEquation = "Y = C(1)*X + [MA(1)=C(2),BACKCAST=1,ESTSMPL=\"1 40\"]";
    std::unique_ptr<Equation> sampled = WriteAndRead(*eq, kWorkfileVersionMinor, &header, &stored);
    ASSERT_TRUE(sampled);
    EXPECT_EQ(sampled->ForecastingEquationText(), eq->estimationEquation);
}

// Censored and ordered equations stored with one text get their
// estimation text back: the dependent variable, " = " and the right side
// of the forecasting text's first block.
TEST_F(StoredConversionTest, CensoredEstimationTextIsRebuilt) {
    std::unique_ptr<Equation> eq = Estimated();
    eq->fineMethod = 27;
    eq->coarseMethod = 12;
    eq->estimationEquation = "I_Y =  C(1) + C(2)*X \r\n\r\nSCALE = C(3)";
    eq->forecastingIsEstimation = true;
    RecordHeader header;
    Items stored;
    std::unique_ptr<Equation> read = WriteAndRead(*eq, kWorkfileVersionMinor, &header, &stored);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->coarseMethod, 12);
    EXPECT_EQ(read->EstimationEquationText(), "Y = C(1) + C(2)*X");
    EXPECT_EQ(read->ForecastingEquationText(), eq->estimationEquation);
}

// Binary and count equations stored with one text, their probability or
// mean, get the index back as their estimation text; a text without the
// distribution's call stays as it was.
TEST_F(StoredConversionTest, BinaryAndCountIndexFormsAreRebuilt) {
    const struct {
        int coarse, fine;
        const char* stored;
        const char* estimation;
    } cases[] = {
        {15, 4, "Y = 1-@CNORM(-(C(1) + C(2)*X))", "Y = C(1) + C(2)*X"},
        {15, 3, "Y = 1-@CLOGISTIC(-(C(1) + C(2)*(X+Z)))", "Y = C(1) + C(2)*(X+Z)"},
        {15, 26, "Y = 1-@CEXTREME(-(C(1)*X))", "Y = C(1)*X"},
        {14, 33, "Y = @EXP(C(1) + C(2)*LOG(X))", "Y = C(1) + C(2)*LOG(X)"},
        {15, 4, "Y = C(1) + C(2)*X", "Y = C(1) + C(2)*X"},
    };
    for (const auto& c : cases) {
        std::unique_ptr<Equation> eq = Estimated();
        eq->coarseMethod = c.coarse;
        eq->fineMethod = c.fine;
        eq->estimationEquation = c.stored;
        eq->forecastingIsEstimation = true;
        RecordHeader header;
        Items stored;
        std::unique_ptr<Equation> read = WriteAndRead(*eq, kWorkfileVersionMinor, &header, &stored);
        ASSERT_TRUE(read) << c.stored;
        EXPECT_EQ(read->EstimationEquationText(), c.estimation) << c.stored;
        EXPECT_EQ(read->ForecastingEquationText(), c.stored);
    }
}

}  // namespace
