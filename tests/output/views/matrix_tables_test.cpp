// The spreadsheet views of matrices: headings, label rows, typed entries
// and kept widths of MatrixTable; labels and elements of LabeledMatrixTable.
#include <gtest/gtest.h>

#include <string>

#include "core/text/current_error.h"
#include "matrix/objects/matrix_objects.h"
#include "output/views/labeled_matrix_table.h"
#include "output/views/matrix_table.h"
#include "output/views/vstring_matrix_table.h"

namespace {

std::string Cell(Table& table, int column, int row) {
    cell* view = table.GetCell(column, row);
    return view ? view->GetText(0, "NA").c_str() : "<none>";
}

double Number(Table& table, int column, int row) {
    auto* number = dynamic_cast<numCell*>(table.GetCell(column, row));
    return number ? number->GetValue() : -12345;
}

// A 3 x 2 matrix with element (i, j) = 10 i + j.
void Fill(Matrix& m) {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j) *m.ElementAt(j, i) = 10 * i + j;
}

TEST(MatrixTableTest, HeadingsLabelRowsAndEntries) {
    Matrix m(2, 3);
    Fill(m);
    m.SetDescription("Moments");
    MatrixTable view(&m, nullptr);
    view.Rebuild();
    EXPECT_EQ(view.GetColumnCount(), 3);
    EXPECT_EQ(view.GetRowCount(), kFirstObservationRow + 3);
    EXPECT_EQ(Cell(view, 1, 0), "C1");
    EXPECT_EQ(Cell(view, 2, 0), "C2");
    EXPECT_EQ(Cell(view, 0, kFirstObservationRow), "R1");
    EXPECT_EQ(Cell(view, 0, kFirstObservationRow + 2), "R3");
    EXPECT_EQ(Number(view, 2, kFirstObservationRow + 2), 21);
    EXPECT_EQ(view.GetColumnWidth(0), 80);
    EXPECT_GE(view.GetDisplayColumnCount(), 5);
    // The description shows in the label view; empty entries are hidden.
    EXPECT_EQ(view.GetRowStyle(1), kRowSpanning);
    EXPECT_EQ(Cell(view, 1, 1), "Moments");
    EXPECT_EQ(view.GetRowStyle(3), kRowHidden);

    // In edit mode a label row takes the entry and a cell the number.
    m.SetFlagByte(0, kSheetEditMode);
    view.Rebuild();
    view.SetTextChars(1, 3, "Textbook");
    EXPECT_EQ(std::string(m.GetLabelField(2).c_str()), "Textbook");
    EXPECT_EQ(view.GetRowStyle(3), kRowSpanning);
    view.SetTextChars(1, kFirstObservationRow + 1, "7.5");
    EXPECT_EQ(*m.ElementAt(0, 1), 7.5);

    // Outside the label view every label row is hidden.
    m.SetFlagByte(0, kSheetLabelsOff);
    view.Rebuild();
    EXPECT_EQ(view.GetRowStyle(1), kRowHidden);
}

TEST(MatrixTableTest, WidthsAreKeptInTheDisplayRecord) {
    Matrix m(2, 3);
    {
        MatrixTable view(&m, nullptr);
        view.Rebuild();
        view.SetColumnWidth(0, 150);
        view.SetColumnWidth(2, 140);
    }
    MatrixTable again(&m, nullptr);
    again.Rebuild();
    EXPECT_EQ(again.GetColumnWidth(0), 150);
    EXPECT_EQ(again.GetColumnWidth(1), 140);
    EXPECT_EQ(again.GetColumnWidth(2), 140);
}

TEST(LabeledMatrixTableTest, LabelsAreTheWordsOfTheTexts) {
    Matrix m(2, 3);
    Fill(m);
    LabeledMatrixTable view(&m, "alpha beta gamma", "LOW HIGH", vstring("Bounds"));
    EXPECT_EQ(view.GetColumnCount(), 3);
    EXPECT_EQ(view.GetRowCount(), 4);
    EXPECT_EQ(Cell(view, 1, 0), "LOW");
    EXPECT_EQ(Cell(view, 2, 0), "HIGH");
    EXPECT_EQ(Cell(view, 0, 2), "beta");
    EXPECT_EQ(Cell(view, 0, 0), "");
    EXPECT_EQ(Number(view, 2, 3), 21);
    EXPECT_EQ(std::string(view.GetTitle().c_str()), "Bounds");
}

// A grid of texts: labels as in LabeledMatrixTable, every cell a text (a
// text that reads as a number stays one), and columns fitted to their
// longest text up to the maximum, never narrowed.
TEST(VStringMatrixTableTest, TextsLabelsAndFittedColumns) {
    VStringMatrixTable view(2, 3,
                            {"1/(1-C(1))", "0", "C(2)*Y", "-1", "0.5", "C(3)*@SQRT(X) + C(4)*LOG(Z) - C(5)*W^2"},
                            "EQ1 EQ2", "Y X Z", vstring("Jacobian Description"));
    EXPECT_EQ(view.GetColumnCount(), 4);
    EXPECT_EQ(view.GetRowCount(), 3);
    EXPECT_EQ(Cell(view, 0, 0), "");
    EXPECT_EQ(Cell(view, 3, 0), "Z");
    EXPECT_EQ(Cell(view, 0, 2), "EQ2");
    EXPECT_EQ(Cell(view, 1, 1), "1/(1-C(1))");
    EXPECT_EQ(Cell(view, 2, 2), "0.5");
    EXPECT_EQ(dynamic_cast<numCell*>(view.GetCell(2, 2)), nullptr) << "no numeric cells";
    EXPECT_EQ(view.GetCell(4, 1), nullptr);
    EXPECT_EQ(view.GetColumnKind(1), 1);
    EXPECT_EQ(std::string(view.GetTitle().c_str()), "Jacobian Description");

    view.SetColumnWidth(2, 200);
    view.AutoFitColumnWidths(350);
    const struct {
        int column;
        int width;
    } kWidths[] = {
        {0, 80},   // the label width already holds "EQ1"
        {1, 120},  // "1/(1-C(1))" is 10 characters: the 120 stays
        {2, 200},  // never narrowed
        {3, 350},  // 39 characters, cut at the maximum
    };
    for (const auto& c : kWidths) EXPECT_EQ(view.GetColumnWidth(c.column), c.width) << c.column;
}

}  // namespace
