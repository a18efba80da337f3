// The matrix window side: keyword table, the statistics view as text, view
// and procedure dispatch, and the spreadsheet display procedures.
#include "matrix/objects/matrix_window.h"

#include <gtest/gtest.h>

#include <string>

#include "core/numbers/na.h"
#include "core/objects/keyword_table.h"
#include "core/text/current_error.h"
#include "matrix/objects/matrix_objects.h"
#include "matrix/objects/matrix_statistics_table.h"
#include "support/scoped_hook.h"

namespace {

// Drives the window side of matrices through its entry points: keyword lookup, MatrixMakeView and
// MatrixRunProc for views, and MatrixDisplayProc for cell formats. Nothing is drawn; a registered
// hook stores the statistics text in this string, where a test can search it. View calls that fail
// return null, display procedures return 0, and both leave a code in the shared error state. The
// tests read that code and clear it before the next check.
std::string shownText;
// Takes the place of the real text window. It keeps its own copy of the text, which stays readable
// after the call, and returns null because there is no view object to hand over.
viewObject* ShowText(nvMatrix*, const char* text) {
    shownText = text;
    return nullptr;
}

// A test may register its own view access and leave it in place, as the statistics view test does;
// the hook member puts the earlier one back when the fixture is destroyed.
class MatrixWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearError();
    }
    void TearDown() override { ClearError(); }
    // The views each test registers are undone with the fixture.
    ScopedHook<RegisterMatrixViewAccess, GetMatrixViewAccess> restoreViews_{GetMatrixViewAccess()};
};

TEST_F(MatrixWindowTest, KeywordTable) {
    struct Case {
        const char* word;
        int code;
    } cases[] = {{"SHEET", 0},   {"STATS", 4},      {"EIGEN", 8},    {"scatpairs", 78}, {"BP", 86},
                 {"CORR", 91},   {"COVARIANCE", 92}, {"FILL", 203},  {"SETJUSTIFICATION", 204},
                 {"SETWIDTH", 207}, {"NOSUCH", -1}};
    // SHEET has code 0, a valid result, so an unknown word must give -1. The lower-case scatpairs
    // shows that a word need not be typed in capitals.
    for (const Case& c : cases) EXPECT_EQ(LookupKeyword(kMatrixKeywordTable, c.word), c.code) << c.word;
}

TEST_F(MatrixWindowTest, StatisticsTableAgreesWithR) {
    // The constructor takes columns before rows, and ElementAt likewise takes the column first:
    // this is 5 rows by 2 columns.
    Matrix m(2, 5);
    const double first[5] = {1, 2, 4, 8, 16}, second[5] = {3, NA, 5, 7, 9};
    for (int row = 0; row < 5; ++row) {
        *m.ElementAt(0, row) = first[row];
        *m.ElementAt(1, row) = second[row];
    }
    MatrixStatisticsTable table;
    ASSERT_TRUE(BuildMatrixStatisticsTable(m, table));
    // Row 2 of the cells holds the column headings, cell 0 of a row its label, and cells 1 and up
    // the matrix columns.
    ASSERT_EQ(table.cells.size(), 18u);
    EXPECT_EQ(table.cells[2][1], "C1");
    EXPECT_EQ(table.cells[2][2], "C2");
    EXPECT_EQ(table.cells[11][0], " Jarque-Bera");
    EXPECT_EQ(table.cells[17][0], " Observations");
    // R, x = c(1,2,4,8,16): mean, median, sd, moment-ratio skewness and
    // kurtosis, n/6 (S^2 + (K-3)^2/4), pchisq(JB, 2, lower = FALSE), sum of
    // squared deviations.
    struct Row {
        // Index into the cells of the table. Rows 5 and 6 are the maximum and the minimum, 16 and
        // 1.
        int row;
        double expected;
        // The cells are text that is parsed back, so the tolerances allow for digits lost in
        // printing; the count in row 17 must match exactly.
        double tolerance;
    } rows[] = {{3, 6.2, 1e-6},          {4, 4, 1e-6},          {5, 16, 1e-6},
                {6, 1, 1e-6},            {7, 6.0991802728, 1e-5}, {8, 0.8890481348, 1e-5},
                {9, 2.3259408602, 1e-5}, {11, 0.7533295975, 1e-5}, {12, 0.686146, 1e-6},
                {14, 31, 1e-6},          {15, 148.8, 1e-4},     {17, 5, 0}};
    // The standard deviation divides by n - 1: 148.8 / 4 = 37.2, whose root is 6.0992. Jarque-Bera
    // is 5/6 * (0.8890^2 + 0.6741^2 / 4) = 0.7533.
    for (const Row& r : rows) EXPECT_NEAR(std::stod(table.cells[r.row][1]), r.expected, r.tolerance) << r.row;
    // Column 1 still counts 5 observations, so a missing value is dropped for its own column and
    // not for the whole row.
    EXPECT_EQ(table.cells[17][2], "4");  // the missing row is skipped
    std::string text = MatrixStatisticsTableText(table);
    EXPECT_NE(text.find(" Jarque-Bera"), std::string::npos);
    EXPECT_NE(text.find("C1"), std::string::npos);
}

TEST_F(MatrixWindowTest, StatsViewOfASymmetricMatrixUsesTheFullMatrix) {
    TriangularMatrix s(3);
    double lower[6] = {1, 2, 3, 4, 5, 6};
    int k = 0;
    // Starting i at j stays within the stored lower triangle and fills it as columns (1, 2, 3),
    // (4, 5), (6).
    for (int j = 0; j < 3; ++j)
        for (int i = j; i < 3; ++i) *s.At(i, j) = lower[k++];
    MatrixViewAccess access;
    access.ShowStatisticsText = ShowText;
    RegisterMatrixViewAccess(access);
    MatrixMakeView(s, kMatrixViewStats, 0);
    // A heading C3 shows that the registered hook was reached and that the text covers all three
    // columns.
    EXPECT_NE(shownText.find("C3"), std::string::npos);
    MatrixStatisticsTable table;
    ASSERT_TRUE(BuildMatrixStatisticsTable(s, table));
    // Column 0 of the full matrix is (1, 2, 3): sum 6; column 2 (3, 5, 6).
    EXPECT_EQ(std::stod(table.cells[14][1]), 6.0);
    // This column tells the full matrix from the stored triangle: 3 + 5 + 6 = 14, whereas the
    // stored part alone would sum to 6.
    EXPECT_EQ(std::stod(table.cells[14][3]), 14.0);
}

TEST_F(MatrixWindowTest, EigenViewOnlyForSymmetricMatrices) {
    Matrix m(2, 2);
    // The type is refused with its own code, different from the one a symmetric matrix gets for
    // the same view in the next test.
    EXPECT_EQ(MatrixMakeView(m, kMatrixViewEigen, 0), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorNotForThisType);
}

TEST_F(MatrixWindowTest, ViewsWithoutTheirLayerAreNotAvailableYet) {
    // The statistics and graph views of matrices have no layer yet: each
    // says so by name instead of making nothing in silence.
    struct Case {
        int code;
        const char* arguments;
        const char* subject;
    } cases[] = {{kMatrixViewPrincipalComponents, "", "Principal components"},
                 {kMatrixViewCorrelation, "", "The correlation view"},
                 {kMatrixViewCovariance, "", "The covariance view"},
                 {kMatrixViewCovariance, "PAIRWISE", "The covariance analysis"},
                 {kMatrixViewLine, "", "Graphs"}};
    for (const Case& c : cases) {
        TriangularMatrix s(2);
        // MatrixRunProc takes the code by address, so it gets a local copy and the case table
        // stays as it is.
        int code = c.code;
        EXPECT_EQ(MatrixRunProc(s, &code, "", c.arguments), nullptr) << c.subject;
        EXPECT_EQ(ErrorCode(), kErrorNotAvailableYet) << c.subject;
        // The subject depends on the arguments as well as the code: covariance with PAIRWISE is
        // reported as the analysis, without it as the view.
        EXPECT_STREQ(CurrentError().subject.c_str(), c.subject);
        ClearError();
    }
    TriangularMatrix s(2);
    // A symmetric matrix passes the type check, so here the error is about the view's
    // availability.
    EXPECT_EQ(MatrixMakeView(s, kMatrixViewEigen, 0), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorNotAvailableYet);
}

TEST_F(MatrixWindowTest, ColumnWidth) {
    struct Case {
        const char* argument;
        int error;
        int width;  // tenths, when accepted
    } cases[] = {{"0", 0, 0},        {"200", 0, 2000}, {"12.34", 0, 123}, {"200.5", kErrorInvalidColumnWidth, -1},
                 {"-1", kErrorInvalidColumnWidth, -1},   {"NA", kErrorInvalidColumnWidth, -1}, {"wide", kErrorInvalidColumnWidth, -1}};
    for (const Case& c : cases) {
        Matrix m(1, 1);
        // 77 is a marker that no case produces, so a refused width can be seen to leave the format
        // alone.
        m.cellFormat.width = 77;
        MatrixDisplayProc(m, kMatrixProcSetWidth, "", c.argument);
        EXPECT_EQ(ErrorCode(), c.error) << c.argument;
        // Accepted widths are stored in tenths, and what lies beyond a tenth is lost: 12.34
        // becomes 123. The limit of 200 is itself allowed, while 200.5 is refused. For refused
        // input the marker is expected, and the -1 in the table is not used.
        EXPECT_EQ(m.cellFormat.width, c.error ? 77 : c.width) << c.argument;
        ClearError();
    }
    Matrix m(1, 1);
    m.cellFormat.width = 77;
    // The width 10 would be valid; the unexpected X alone makes the call fail, and the width must
    // stay as it was.
    MatrixDisplayProc(m, kMatrixProcSetWidth, "X", "10");
    EXPECT_EQ(ErrorCode(), kErrorUnnecessaryArguments);
    EXPECT_STREQ(CurrentError().detail.c_str(), "X, specified");
    EXPECT_EQ(m.cellFormat.width, 77);
}

TEST_F(MatrixWindowTest, JustificationIndentationAndFormat) {
    Matrix m(1, 1);
    struct Case {
        const char* word;
        int justification;
    } cases[] = {{"C", 4}, {"LEFT", 0}, {"R", 2}, {"AUTO", 1}};
    for (const Case& c : cases) {
        // Single letters and whole words are both accepted, and 1 is returned on success.
        EXPECT_EQ(MatrixDisplayProc(m, kMatrixProcSetJust, "", c.word), 1);
        EXPECT_EQ(m.cellFormat.justification, c.justification);
    }
    EXPECT_EQ(MatrixDisplayProc(m, kMatrixProcSetJust, "", "MIDDLE"), 0);
    EXPECT_EQ(ErrorCode(), kErrorInvalidJustification);
    EXPECT_STREQ(CurrentError().detail.c_str(), "MIDDLE");
    // The value 1 is left from AUTO, the last case of the loop; reordering the cases would change
    // what is expected here.
    EXPECT_EQ(m.cellFormat.justification, 1);
    ClearError();

    // Indentation is kept in whole units, unlike the width: 12.7 is stored as 12. The refused 201
    // below must leave that 12 in place.
    EXPECT_EQ(MatrixDisplayProc(m, kMatrixProcSetIndent, "", "12.7"), 1);
    EXPECT_EQ(m.cellFormat.viewByte, 12);
    EXPECT_EQ(MatrixDisplayProc(m, kMatrixProcSetIndent, "", "201"), 0);
    EXPECT_EQ(ErrorCode(), kErrorInvalidIndentation);
    EXPECT_EQ(m.cellFormat.viewByte, 12);
    ClearError();

    // An empty format is an error and not a request for a default.
    EXPECT_EQ(MatrixDisplayProc(m, kMatrixProcSetFormat, "", ""), 0);
    EXPECT_EQ(ErrorCode(), kErrorInvalidDisplayFormat);
    ClearError();
    EXPECT_EQ(MatrixDisplayProc(m, kMatrixProcSetFormat, "", "F.3"), 1);
    EXPECT_EQ(m.cellFormat.part0.Mode(), DisplayFormat::kModeFixed);
    EXPECT_EQ(m.cellFormat.part0.Digits(), 3);
}

TEST_F(MatrixWindowTest, ColumnLabels) {
    Matrix one(1, 3), two(2, 3);
    one.SetNameText("M");
    // A single column is labelled with the name of its matrix; with two columns the label is C and
    // the column number counted from 1, so index 1 gives C2.
    EXPECT_STREQ(MatrixColumnLabel(one, 0, 1), "M");
    EXPECT_STREQ(MatrixColumnLabel(two, 1, 1), "C2");
    one.ClearName();
}

}  // namespace
