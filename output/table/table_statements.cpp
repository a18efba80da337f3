// SETCELL, SETLINE and SETCOLWIDTH: the table statement procedures.
#include "output/table/table_statements.h"

#include <cmath>

#include "command/eval/functions/argument_checks.h"
#include "command/eval/functions/function_table.h"
#include "command/keyword_tables.h"
#include "core/objects/program_objects_access.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "output/table/table.h"

namespace {

// The justification word's flag: its first letter, any case: R right (2),
// L left (0), C centre (4); any other letter is error 109.
int JustificationOf(const vstring& text) {
    switch (text.IsEmpty() ? 0 : text[0]) {
    case 'R':
    case 'r': return 2;
    case 'L':
    case 'l': return 0;
    case 'C':
    case 'c': return 4;
    default: SetErrorWithText(kErrorInvalidJustification, vstring(), text); return 4;
    }
}

// The shown pane of the table repaints itself; without a window nothing.
void RefreshPane(Table& table) {
    TBaseWindow* window = table.GetWindow();
    if (window) RefreshObjectWindow(window, 1);
}

// Argument i, required: error 214 naming its 1-based position.
bool RequireArgument(const FunctionArguments& args, int i) {
    if (args.Has(i)) return true;
    vstring subject("Required argument ");
    subject.AppendIndex(i + 1);
    SetErrorWithText(kErrorArgumentMissing, subject, vstring());
    return false;
}

Table* TableOf(const FunctionValue& value) {
    if (!value.IsObject() || value.TypeCode() != kTypeTable) return nullptr;
    return static_cast<Table*>(value.object);
}

// The table of SETLINE and SETCOLWIDTH: anything else is reported as sent
// to a function which operates on a table.
Table* RequireTable(const FunctionValue& value) {
    Table* table = TableOf(value);
    if (!table) ReportTypeMismatch('(', value.TypeCode(), kTypeTable, "", "");
    return table;
}

}  // namespace

FunctionValue SetCellStatement(int, FunctionArguments& args) {
    if (!RequireArgument(args, 1) || !RequireArgument(args, 2)) return {};
    const int row = IntegerArgument(args, 1, 0) - 1;
    const int column = IntegerArgument(args, 2, 0) - 1;
    if (!RequireArgument(args, 0) || !RequireArgument(args, 3)) return {};
    if (ErrorPending()) return {};
    Table* table = TableOf(args[0]);
    if (!table) {
        SetError(kErrorNotATable);
        return {};
    }
    const FunctionValue& value = args[3];
    const bool isNumber = IsScalarValue(value);
    if (!isNumber && !value.IsText()) {
        SetError(kErrorTableValueKind);
        return {};
    }
    const double number = isNumber ? ToNumber(value) : NA;
    // Format and justification may come in either order; a later one of a
    // kind overrides an earlier one.
    double format = 0;
    int justification = -1;
    for (int i = 4; i < args.count && i < 6; ++i) {
        if (!args.Has(i)) continue;
        const FunctionValue& option = args[i];
        if (IsScalarValue(option)) format = ToNumber(option);
        else if (option.IsText()) justification = JustificationOf(option.text);
        else SetError(kErrorInvalidArgument);
        if (ErrorPending()) return {};
    }
    if (!table->CheckCell(column, row, 1)) return {};
    if (isNumber) {
        if (justification >= 0) {
            table->SetNumberSpecAndFlags(column, row, number, format, static_cast<uint32_t>(justification));
        } else {
            table->SetNumberSpec(column, row, number, static_cast<float>(format));
            // A whole format (x 100 divisible by 100) is also a digit count.
            const double hundredths = std::floor(format * 100);
            if (std::fmod(hundredths, 100) == 0) table->SetCellDigits(column, row, static_cast<int>(format));
        }
    } else if (justification >= 0) {
        table->SetTextAndFlags(column, row, value.text, static_cast<uint32_t>(justification));
    } else {
        table->SetText(column, row, value.text);
    }
    table->MarkModified();
    return std::move(args[0]);
}

FunctionValue SetLineStatement(int, FunctionArguments& args) {
    Table* table = RequireTable(args[0]);
    if (!table) return {};
    const int row = IntegerArgument(args, 1, 1) - 1;
    if (ErrorPending()) return {};
    if (row < 0) {
        SetError(kErrorTablePositiveIndex);
        return {};
    }
    // A dense table grows to the row; a fixed one reports the cell.
    if (!table->CheckCell(0, row, 1)) return {};
    table->SetRowRule(row);
    table->MarkModified();
    RefreshPane(*table);
    return {};
}

FunctionValue SetColumnWidthStatement(int, FunctionArguments& args) {
    Table* table = RequireTable(args[0]);
    if (!table) return {};
    const int column = IntegerArgument(args, 1, 1) - 1;
    const int width = IntegerArgument(args, 2, 0);
    if (ErrorPending()) return {};
    if (column < 0 || width < 0) {
        SetError(kErrorTablePositiveIndex);
        return {};
    }
    if (!table->CheckCell(column, 0, 1)) return {};
    // Widths are kept in tenths of a character in 16 bits.
    const int tenths = width > 3276 ? 32767 : width * 10;
    table->SetColumnWidth(column, tenths);
    table->MarkModified();
    RefreshPane(*table);
    return {};
}

void RegisterTableStatements() {
    RegisterFunctionBody(kProcedureSetcell, 1, 6, SetCellStatement);
    RegisterFunctionBody(kProcedureSetline, 1, 2, SetLineStatement);
    RegisterFunctionBody(kProcedureSetcolwidth, 1, 3, SetColumnWidthStatement);
}
