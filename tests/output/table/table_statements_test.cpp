// SETCELL, SETLINE and SETCOLWIDTH on dense and fixed tables.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "command/eval/functions/function_table.h"
#include "command/keyword_tables.h"
#include "core/text/current_error.h"
#include "matrix/objects/matrix_objects.h"
#include "output/table/dense_table.h"
#include "output/table/table_statements.h"

namespace {

// Calls the SETCELL, SETLINE and SETCOLWIDTH procedures by id through CallFunction and checks the
// outcome on the table itself and in the pending error. Run packs its arguments into one list in
// call order, with the table first. Statement rows and columns count from 1 and the row comes
// first, while the accessors used for checking count from 0 and take the column first. The pending
// error outlives a call, so it is cleared around each test and between expected failures inside
// one.
class TableStatementsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearError();
        RegisterTableStatements();
    }
    void TearDown() override { ClearError(); }

    template <typename... Values>
    static FunctionValue Run(int id, Values&&... values) {
        // The argument block holds only a pointer into this vector, so the vector has to stay
        // alive and unresized until CallFunction returns.
        std::vector<FunctionValue> list;
        (list.push_back(std::forward<Values>(values)), ...);
        FunctionArguments args;
        args.values = list.data();
        args.count = static_cast<int>(list.size());
        return CallFunction(id, args);
    }
    static FunctionValue Num(double x) { return FunctionValue::Number(x); }
    static FunctionValue Txt(const char* s) { return FunctionValue::Text(s); }
    static FunctionValue Use(nobject* o) { return FunctionValue::Borrowed(o); }
};

// The displayed text without the padding of its column.
std::string Shown(Table& t, int column, int row) {
    // Works on a copy, so trimming leaves the table's own text as it was. The cell must already
    // have a text, because the pointer is dereferenced without a check.
    vstring text = *t.GetCellText(column, row, 0);
    text.Trim();
    return text.c_str();
}

TEST_F(TableStatementsTest, SetCellGrowsADenseTableAndStoresTheFormat) {
    DenseTable t(2, 2, 100, 0);
    // Row 2, column 3 of a 2 by 2 table: only the columns have to grow, and the value lands at
    // column index 2, row index 1.
    FunctionValue result = Run(kProcedureSetcell, Use(&t), Num(2), Num(3), Num(1.2345), Num(3));
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_EQ(result.object, &t);  // the table's own value comes back
    EXPECT_EQ(t.GetColumnCount(), 3);
    EXPECT_EQ(t.GetRowCount(), 2);
    // Three decimals of 1.2345 (stored as 1.23449999...): 1.234.
    EXPECT_EQ(Shown(t, 2, 1), "1.234");
    // The same decimals through the specification alone (10.3) and through
    // other whole formats as digit counts.
    const struct {
        double format;
        const char* shown;
    } formats[] = {{10.3, "1.234"}, {2, "1.23"}, {5, "1.23450"}};
    for (const auto& f : formats) {
        // A new table for each format, so a text left by the previous pass cannot satisfy the
        // check.
        DenseTable u(1, 1, 100, 0);
        Run(kProcedureSetcell, Use(&u), Num(1), Num(1), Num(1.2345), Num(f.format));
        EXPECT_EQ(Shown(u, 0, 0), f.shown) << f.format;
    }
}

TEST_F(TableStatementsTest, FormatAndJustificationComeInEitherOrder) {
    DenseTable a(1, 1, 100, 0), b(1, 1, 100, 0);
    Run(kProcedureSetcell, Use(&a), Num(1), Num(1), Num(5.5), Num(2), Txt("r"));
    Run(kProcedureSetcell, Use(&b), Num(1), Num(1), Num(5.5), Txt("r"), Num(2));
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_EQ(a.GetCell(0, 0)->GetJustification(), 2);
    EXPECT_EQ(b.GetCell(0, 0)->GetJustification(), 2);
    EXPECT_EQ(a.GetCell(0, 0)->GetNumberFormat(), b.GetCell(0, 0)->GetNumberFormat());
    EXPECT_EQ(Shown(a, 0, 0), Shown(b, 0, 0));
    // Texts take a justification too; its first letter counts, any case.
    Run(kProcedureSetcell, Use(&a), Num(1), Num(1), Txt("abc"), Txt("Centre"));
    EXPECT_EQ(Shown(a, 0, 0), "abc");
    EXPECT_EQ(a.GetCell(0, 0)->GetJustification(), 4);
    // The cell still holds justification 4 from the call before, so reading 0 afterwards shows
    // that "l" replaced it.
    Run(kProcedureSetcell, Use(&a), Num(1), Num(1), Txt("left"), Txt("l"));
    EXPECT_EQ(a.GetCell(0, 0)->GetJustification(), 0);
}

TEST_F(TableStatementsTest, ErrorsLeaveTheTableUnchanged) {
    std::unique_ptr<Matrix> m(new Matrix(1, 1));
    struct Case {
        const char* what;
        // A function rather than a ready list, because the arguments must borrow the table that
        // the loop creates anew for each case.
        std::vector<FunctionValue> (*arguments)(DenseTable&, Matrix&);
        int id;
        int code;
    } cases[] = {
        {"matrix value", [](DenseTable& t, Matrix& x) {
             std::vector<FunctionValue> v;
             v.push_back(Use(&t)); v.push_back(Num(1)); v.push_back(Num(1)); v.push_back(Use(&x));
             return v; }, kProcedureSetcell, kErrorTableValueKind},
        {"matrix table", [](DenseTable&, Matrix& x) {
             std::vector<FunctionValue> v;
             v.push_back(Use(&x)); v.push_back(Num(1)); v.push_back(Num(1)); v.push_back(Num(1));
             return v; }, kProcedureSetcell, kErrorNotATable},
        {"bad justification", [](DenseTable& t, Matrix&) {
             std::vector<FunctionValue> v;
             // The value 9 is acceptable and only "q" is wrong, so the cell staying empty shows
             // that nothing is stored when a later argument fails.
             v.push_back(Use(&t)); v.push_back(Num(1)); v.push_back(Num(1)); v.push_back(Num(9)); v.push_back(Txt("q"));
             return v; }, kProcedureSetcell, kErrorInvalidJustification},
        {"row 0 of SETLINE", [](DenseTable& t, Matrix&) {
             std::vector<FunctionValue> v;
             v.push_back(Use(&t)); v.push_back(Num(0));
             return v; }, kProcedureSetline, kErrorTablePositiveIndex},
        {"negative width", [](DenseTable& t, Matrix&) {
             std::vector<FunctionValue> v;
             v.push_back(Use(&t)); v.push_back(Num(1)); v.push_back(Num(-1));
             return v; }, kProcedureSetcolwidth, kErrorTablePositiveIndex},
        {"SETLINE of a matrix", [](DenseTable&, Matrix& x) {
             // A matrix given to SETLINE reports a different code from a matrix given to SETCELL
             // above.
             std::vector<FunctionValue> v;
             v.push_back(Use(&x));
             return v; }, kProcedureSetline, kErrorSentToFunction},
    };
    for (Case& c : cases) {
        // Without this, a case that raised no error could pass on the code left by the one before.
        ClearError();
        DenseTable t(1, 1, 100, 0);
        std::vector<FunctionValue> args = c.arguments(t, *m);
        FunctionArguments list;
        list.values = args.data();
        list.count = static_cast<int>(args.size());
        CallFunction(c.id, list);
        EXPECT_EQ(ErrorCode(), c.code) << c.what;
        // An empty cell and width 100 are the state the constructor left.
        EXPECT_TRUE(t.GetCell(0, 0)->IsEmpty()) << c.what;
        EXPECT_EQ(t.GetColumnWidth(0), 100) << c.what;
    }
    ClearError();
    // The mismatch names the table type.
    Run(kProcedureSetline, Use(m.get()));
    EXPECT_STREQ(GetErrorMessage().c_str(), "Matrix sent to function which operates on a table");
}

TEST_F(TableStatementsTest, FixedTablesRefuseCellsOutside) {
    Table fixed(2, 2, 100, 0, 0);
    Run(kProcedureSetcell, Use(&fixed), Num(5), Num(1), Num(1));
    EXPECT_EQ(ErrorCode(), kErrorNotValidIndex);
    EXPECT_EQ(fixed.GetRowCount(), 2);
    ClearError();
    Run(kProcedureSetcolwidth, Use(&fixed), Num(3), Num(12));
    EXPECT_EQ(ErrorCode(), kErrorNotValidIndex);
    ClearError();
    // A negative row given to SETCELL reports the same code as one past the end, whereas row 0 of
    // SETLINE has a code of its own.
    Run(kProcedureSetcell, Use(&fixed), Num(-1), Num(1), Num(1));
    EXPECT_EQ(ErrorCode(), kErrorNotValidIndex);
}

TEST_F(TableStatementsTest, SetLineAndSetColumnWidth) {
    DenseTable t(3, 2, 100, 0);
    // Width 12 is stored as 120, ten units for each one given, in column index 1.
    Run(kProcedureSetcolwidth, Use(&t), Num(2), Num(12));
    EXPECT_EQ(t.GetColumnWidth(1), 120);
    Run(kProcedureSetline, Use(&t), Num(4));
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_EQ(t.GetRowCount(), 4);  // a dense table grows to the rule's row
    EXPECT_EQ(t.GetRowStyle(3) & kRowRule, kRowRule);
    // Row index 2 was also added by the growth from two rows to four, yet only the named row gets
    // the rule.
    EXPECT_EQ(t.GetRowStyle(2) & kRowRule, 0);
}

}  // namespace
