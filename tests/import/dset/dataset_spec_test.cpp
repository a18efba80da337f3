// Dataset specifications read from a command's text and options, the
// format lookup and the library's error report.
#include <gtest/gtest.h>

#include <string>

#include "core/files/file_types.h"
#include "core/settings/program_settings.h"
#include "import/dataset_spec.h"
#include "import/dset/dset.h"
#include "tests/import/import_fixture.h"

namespace {

class DatasetSpecTest : public ImportTest {
protected:
    // The options of a command as its 20 slots.
    DatasetSpec Parse(const char* text, std::initializer_list<const char*> options = {}) {
        vstring slots[DatasetSpec::kMaxOptions];
        int k = 0;
        for (const char* option : options) slots[k++] = option;
        ClearError();
        return DatasetSpec(vstring(text), slots);
    }
    std::string Detail() { return CurrentError().detail.c_str(); }
    std::string WorkingDirectory() { return GetProgramSettings().WorkingDirectory().c_str(); }
};

TEST_F(DatasetSpecTest, ClausesAndPathsAsTyped) {
    DatasetSpec spec = Parse("data.dta @keep a* b @drop b1");
    ASSERT_FALSE(ErrorPending()) << GetErrorMessage().c_str();
    EXPECT_EQ(spec.format, kDsFormatStata);
    EXPECT_STREQ(spec.keepList.c_str(), "A* B ");
    EXPECT_STREQ(spec.dropList.c_str(), "B1 ");
    EXPECT_STREQ(spec.sampleText.c_str(), "@all");
    EXPECT_EQ(spec.clausesGiven, 1);
    std::string directory = WorkingDirectory();
    if (!directory.empty() && directory.back() != '/') directory += '/';
    EXPECT_EQ(std::string(spec.path.c_str()), directory + "data.dta");

    spec = Parse("/data/x.dta @selectif x>3 and name=\"abc\"");
    EXPECT_STREQ(spec.path.c_str(), "/data/x.dta");
    EXPECT_STREQ(spec.selection.c_str(), "X>3 AND NAME=\"abc\" ");
    EXPECT_STREQ(spec.keepList.c_str(), "*");

    spec = Parse("/data/x.dta @KEEP @DROP X @keepmap m* @dropmap m2 @smpl 1 10");
    EXPECT_STREQ(spec.keepList.c_str(), "*");
    EXPECT_STREQ(spec.dropList.c_str(), "X ");
    EXPECT_STREQ(spec.keepMapList.c_str(), "M* ");
    EXPECT_STREQ(spec.dropMapList.c_str(), "M2 ");
    EXPECT_STREQ(spec.sampleText.c_str(), "1 10 ");

    spec = Parse("/data/x.dta");
    EXPECT_EQ(spec.clausesGiven, 0);
    EXPECT_STREQ(spec.table.c_str(), "");
}

TEST_F(DatasetSpecTest, TableWordsEndAtTheFirstClause) {
    DatasetSpec spec = Parse("/d/book.xlsx Sheet 1 @keep x", {"TYPE=excelxml"});
    EXPECT_EQ(spec.format, kDsFormatExcelXml);
    EXPECT_STREQ(spec.table.c_str(), "Sheet 1");
    EXPECT_STREQ(spec.keepList.c_str(), "X ");
    spec = Parse("/d/book.xlsx");
    EXPECT_STREQ(spec.table.c_str(), "<data table>");
    spec = Parse("prices \"select * from t\" @drop y", {"type=ODBC", "U=analyst", "P=s3cret"});
    EXPECT_EQ(spec.format, kDsFormatOdbc);
    EXPECT_STREQ(spec.path.c_str(), "prices");  // not a file: no folder put in front
    EXPECT_STREQ(spec.table.c_str(), "select * from t");
    EXPECT_STREQ(spec.userName.c_str(), "analyst");
    EXPECT_STREQ(spec.password.c_str(), "s3cret");
}

TEST_F(DatasetSpecTest, Options) {
    DatasetSpec spec = Parse("/d/x.sav", {"TIMEOUT=5", "mode=create", "WF=\"my wf\"", "page=p1", "NOMAPVAL",
                                          "maptype=2", "S=host", "unknown=1"});
    EXPECT_EQ(spec.firstTimeout, 5);
    EXPECT_EQ(spec.secondTimeout, 5);
    EXPECT_EQ(spec.overwrite, 0);
    EXPECT_STREQ(spec.workfileName.c_str(), "\"my wf\"");
    EXPECT_STREQ(spec.pageName.c_str(), "p1");
    EXPECT_EQ(spec.writeLabels, 0);
    EXPECT_EQ(spec.mapType, 0);
    EXPECT_STREQ(spec.server.c_str(), "host");
    spec = Parse("/d/x.sav", {"TIMEOUT=2*3", "MAPVAL"});
    EXPECT_EQ(spec.firstTimeout, 6);
    EXPECT_EQ(spec.writeLabels, 1);
    // An unknown type leaves no format: the file name is not asked.
    spec = Parse("/d/x.sav", {"TYPE=nosuch"});
    EXPECT_EQ(spec.format, -1);
    EXPECT_EQ(FindDatasetFormat("STATA"), kDsFormatStata);
    EXPECT_EQ(FindDatasetFormat("nosuch"), -1);
}

TEST_F(DatasetSpecTest, SyntaxErrorsNameTheirCause) {
    Parse("/d/x.dta junk @keep a", {"P=s3cret"});
    EXPECT_EQ(ErrorCode(), kErrorSyntax);
    EXPECT_EQ(Detail(), ": 'junk' is not a valid @-keyword");
    EXPECT_EQ(std::string(GetErrorMessage().c_str()).find("s3cret"), std::string::npos);
    Parse("/d/x.dta @selectif a>1 @keep b @selectif c<2");
    EXPECT_EQ(ErrorCode(), kErrorSyntax);
    EXPECT_EQ(Detail(), ": expression contains multiple @SELECTIF statements");
    ClearError();
}

TEST_F(DatasetSpecTest, WritePathAndLibraryErrors) {
    DatasetSpec spec;
    spec.CheckWritePath();
    EXPECT_EQ(ErrorCode(), kErrorFileOpen);
    EXPECT_EQ(Detail(), "with illegal name ''");
    ClearError();
    spec.path = "/d/out.xlsx";
    spec.CheckWritePath();
    EXPECT_EQ(spec.format, kDsFormatExcelXml);

    EXPECT_EQ(ReportDatasetError(0), 1);
    DsDataset* dataset = nullptr;
    DsOpenDataset(&dataset, kDsFormatExcel, "/d/out.xls", 1, 1, "", "", "", 10, 30, nullptr);
    EXPECT_EQ(ReportDatasetError(DsGetErrno()), 0);
    EXPECT_EQ(ErrorCode(), kErrorDatasetLibrary);
    EXPECT_EQ(Detail(), "The Excel 97-2003 file format is not writable");
    ClearError();
}

TEST_F(DatasetSpecTest, OpenCommandsKnowTheLibrarysFormats) {
    // The open commands see a Stata file as a foreign dataset and hand it
    // to the library, which reads its bytes (these are no Stata file).
    Write("x.dta", "not really");
    EXPECT_EQ(Run("wfopen " + PathOf("x.dta")), kErrorDatasetLibrary);
    EXPECT_NE(message.find(PathOf("x.dta")), std::string::npos) << message;
    EXPECT_EQ(Run("wfopen(type=stata) " + PathOf("x")), kErrorDatasetLibrary);
    EXPECT_NE(message.find(PathOf("x.dta")), std::string::npos) << message;
}

TEST_F(DatasetSpecTest, AnUnknownTypeIsNotGuessedFromTheExtension) {
    Write("ds.csv", "a,b\n1,2\n3,4\n");
    // The extension alone chooses the text format ...
    DatasetSpec spec = Parse(PathOf("ds.csv").c_str());
    EXPECT_EQ(spec.format, kDsFormatText);
    // ... but a TYPE= the library does not know leaves no format, and the
    // open fails naming that type instead of reading the file as text.
    spec = Parse(PathOf("ds.csv").c_str(), {"TYPE=nosuchtype"});
    ASSERT_FALSE(ErrorPending()) << GetErrorMessage().c_str();
    EXPECT_EQ(spec.format, -1);
    EXPECT_STREQ(spec.typeName.c_str(), "nosuchtype");
    EXPECT_EQ(Run("wfopen " + PathOf("ds.csv")), 0) << message;
    EXPECT_EQ(Run("wfopen(type=nosuchtype) " + PathOf("ds.csv")), kErrorDatasetLibrary);
    EXPECT_NE(message.find("Unknown dataset type 'nosuchtype'"), std::string::npos) << message;
    // A type written as the format's extension still names the format.
    for (const char* type : {"TYPE=csv", "TYPE=txt"}) {
        spec = Parse(PathOf("ds.csv").c_str(), {type});
        EXPECT_EQ(spec.format, kDsFormatText) << type;
    }
    EXPECT_EQ(Run("wfopen(type=csv) " + PathOf("ds.csv")), 0) << message;
    EXPECT_EQ(Run("wfopen(type=txt) " + PathOf("ds.csv")), 0) << message;
}

TEST_F(DatasetSpecTest, FileTypesOfTheOpenAndSaveCommands) {
    struct Case {
        const char* name;
        const char* option;
        bool asWorkfile;
        int type;
        int format;
    };
    const Case cases[] = {
        {"x.dta", "", true, kFileDataset, kDsFormatStata},
        {"x.xlsx", "", false, kFileDataset, kDsFormatExcelXml},
        {"x.txt", "", true, kFileDataset, kDsFormatText},
        {"x.txt", "", false, kFileText, -1},
        {"x", "type=SPSS", true, kFileDataset, kDsFormatSpss},
        {"x.wf1", "", true, kFileWorkfile, -1},
        // A type the library does not know is still a dataset of no
        // format, whatever the extension says.
        {"x.nosuch", "type=nosuch", true, kFileDataset, -1},
        {"ds.csv", "type=nosuchtype", true, kFileDataset, -1},
    };
    for (const Case& c : cases) {
        vstring options[kMaxOptions];
        options[0] = c.option;
        int format = -2;
        EXPECT_EQ(FileTypeFromArgument(&format, vstring(c.name), c.asWorkfile, options, nullptr), c.type) << c.name;
        EXPECT_EQ(format, c.format) << c.name;
    }
    // A dataset format with one extension gives it to a bare name; a source
    // that is no file is not made a path.
    struct Argument {
        const char* text;
        const char* option;
        const char* name;
    };
    const Argument arguments[] = {{"/d/x", "type=stata", "/d/x.dta"},
                                  {"/d/x", "type=html", "/d/x"},
                                  {"prices", "type=odbc", "prices"},
                                  {"/d/x", "type=sas", "/d/x.sas7bdat"},
                                  // The extension of more than four characters is seen.
                                  {"/d/x.sas7bdat", "", "/d/x.sas7bdat"}};
    for (const Argument& a : arguments) {
        vstring options[kMaxOptions];
        options[0] = a.option;
        vstring name, argument(a.text);
        int type = 0, format = -1;
        bool qualify = true;
        ASSERT_TRUE(ParseFileArgument(name, &type, &qualify, vstring(""), kFileCommandOpenWorkfile, &format, argument,
                                      options))
            << a.text;
        EXPECT_EQ(type, kFileDataset) << a.text;
        EXPECT_STREQ(name.c_str(), a.name) << a.text;
    }
}

}  // namespace
