// A page of 6 undated observations holding XUS, XJP and XUK (with missing
// values) and pools made on it; the writer and reader of pool records.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/files/object_record_access.h"
#include "core/files/work_io_file.h"
#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/text/current_error.h"
#include "data/data_startup.h"
#include "data/samples/sample_page_access.h"
#include "data/series/series.h"
#include "estimation/pool/pool.h"
#include "estimation/pool/pool_record.h"
#include "expr/expr_startup.h"
#include "support/scoped_home.h"
#include "support/scoped_hook.h"
#include "workfile/file/object_factory.h"
#include "workfile/pages/page_creation.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"
#include "workfile/workfile_startup.h"

// Each test starts on its own page and ends with every open workbook deleted, so nothing it
// created reaches the next one. For record tests, Written turns an object into file bytes and
// fills in the header, PatchVersion may alter the version in those bytes, and Read needs both the
// bytes and that same header to find the record. The hooks are members, so they exist before SetUp
// runs and outlive TearDown.
class PoolTest : public ::testing::Test {
protected:
    static constexpr int kRows = 6;
    void SetUp() override {
        ClearError();
        StartData();
        StartWorkfile();
        StartExpr();
        RegisterRecordHooks();
        RegisterPoolRecords();
        CreateUndatedPage(nullptr, kRows, nullptr, nullptr);
        // A failed assertion leaves only this function: a derived SetUp that called it still goes
        // on to its own AddSeries calls.
        ASSERT_FALSE(ErrorPending());
        // XUS and XJP both miss row 1 and XUK misses rows 2 and 3, so a US JP pool loses one row,
        // while all three series are complete only in rows 0, 4 and 5.
        const double us[kRows] = {1, NA, 3, 4, 5, 6};
        const double jp[kRows] = {2, NA, 1, 8, 5, 0.5};
        const double uk[kRows] = {4, 6, NA, NA, 5, 1};
        AddSeries("XUS", us);
        AddSeries("XJP", jp);
        AddSeries("XUK", uk);
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
    }
    void TearDown() override {
        ClearError();
        while (OpenWorkbookCount() > 0) delete OpenWorkbookAt(OpenWorkbookCount() - 1);
        SetCurrentWorkfile(nullptr);
        ClearError();
    }
    static workfile* Page() { return ActivePageOf(GetCurrentWorkfile()); }
    // Null means either that the name is absent or that the object found is not a series.
    static series* Series(const char* name) { return dynamic_cast<series*>(Page()->FindObject(name, 0, false)); }
    // The pointer carries no length, so the array must hold at least kRows values.
    static void AddSeries(const char* name, const double* values) {
        auto* s = new series(name, 1, 1, kSeriesStored);
        for (int i = 0; i < kRows; ++i) s->SetValue(i, values[i]);
        Page()->AddObject(s);
    }

    // The bytes of a file holding the object's record.
    std::vector<unsigned char> Written(object& stored, RecordHeader* header) {
        // Repeated calls in a test reuse this path; earlier results stay usable because the bytes
        // are returned as a copy.
        const std::string path = home_.Root() + "/pool.wf1";
        workIOFile file;
        EXPECT_TRUE(file.CreateForWrite(path, 1, false));
        EXPECT_TRUE(WriteObjectRecord(&file, &stored, header)) << ErrorCode();
        file.SetLastPage(true);
        EXPECT_TRUE(file.EndPage());
        EXPECT_TRUE(file.Finish(false));
        std::vector<unsigned char> bytes;
        FILE* in = std::fopen(path.c_str(), "rb");
        // The character is kept as an int so that a 0xFF byte is not taken for EOF.
        for (int c = std::fgetc(in); c != EOF; c = std::fgetc(in)) bytes.push_back(static_cast<unsigned char>(c));
        std::fclose(in);
        return bytes;
    }
    // The file's version set to 800000 + minor.
    static void PatchVersion(std::vector<unsigned char>& bytes, int minor) {
        // Minor 457 is stored as the words 8 and 457, giving 800457. The patch overwrites four
        // bytes in place, so positions in the header stay valid.
        PutLE16(&bytes[34], 8);
        PutLE16(&bytes[36], minor);
    }
    // Taking the bytes by value lets a caller patch and read one image several times. A refused
    // record comes back as null, with the error left pending for the caller to check.
    static std::unique_ptr<Pool> Read(std::vector<unsigned char> bytes, const RecordHeader& header) {
        workIOFile reading;
        EXPECT_TRUE(reading.OpenForReadFromBytes("pool.wf1", std::move(bytes)));
        std::unique_ptr<object> built(ReadObject(&reading, header, nullptr));
        return std::unique_ptr<Pool>(dynamic_cast<Pool*>(built.release()));
    }

private:
    ScopedHome home_;
    ScopedHook<RegisterCurrentPageAccess, GetCurrentPageAccess> pageHook_{GetCurrentPageAccess()};
    ScopedHook<RegisterDataPageAccess, GetDataPageAccess> sampleHook_{GetDataPageAccess()};
    ScopedHook<RegisterObjectRecordAccess, GetObjectRecordAccess> factoryHook_{GetObjectRecordAccess()};
};
