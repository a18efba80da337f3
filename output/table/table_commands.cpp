// The object commands of tables: the TABLE words, the views a table shows
// and the procedures, as the command language reaches them through the
// object's one command operation.
#include <cctype>
#include <memory>

#include "command/command_processor.h"
#include "core/objects/option_list.h"
#include "core/objects/text_object.h"
#include "core/text/current_error.h"
#include "output/output_front_end_access.h"
#include "output/table/table.h"
#include "output/table/table_procedures.h"

namespace {

constexpr int kViewTable = 0;
constexpr int kViewGridLines = 9;
constexpr int kViewCellFormats = 12;
constexpr int kViewCommentMarks = 13;
constexpr int kViewText = 14;

}  // namespace

int Table::ViewCodeFromWord(const char* word) {
    const int code = word && *word ? FindTableProcedure(word) : -1;
    return code >= 0 ? code : nobject::ViewCodeFromWord(word);
}

viewObject* Table::MakeView(int viewCode, int) {
    switch (viewCode) {
        case kViewGridLines: SetGridLines(!GetGridLines()); return this;
        case kViewTable: return this;
        case kViewCommentMarks: SetCommentMarks(!GetCommentMarks()); return this;
        case kViewCellFormats:
            // The sheet edits the table in its window and makes no view.
            if (GetOutputFrontEndAccess().EditTableCellFormats) GetOutputFrontEndAccess().EditTableCellFormats(this);
            else SetErrorWithChars(kErrorNotAvailableYet, "Table Options", "");
            return nullptr;
        case kViewText: return ToText(-1, -1, -1, -1, 1);
        default: return nullptr;
    }
}

viewObject* Table::RunProc(int* code, const OptionList& options, const vstring& arguments) {
    if (*code < kTableProcComment || *code > kTableProcTitle) {
        if (*code == kTableProcSetElem) return nullptr;
        return RunCommonProc(code, options, arguments);
    }
    // The command being run keeps the text as typed; a caller that hands
    // over its own text has it taken as typed.
    vstring typed(arguments);
    if (InCommand()) {
        const CommandProcessor& processor = TheCommandProcessor();
        if (vstring(processor.arguments).EqualsChars(arguments.c_str())) typed = processor.typedArguments;
    }
    vstring upperOptions[OptionList::kMaxOptions];
    for (int i = 0; i < options.count; ++i) {
        upperOptions[i] = options.items[i];
        upperOptions[i].ToUpper();
    }
    // The procedures take the argument text upper-cased outside double
    // quotes, as the command processor hands it on.
    vstring upperArguments;
    upperArguments.AssignUpperOutsideQuotes(typed.c_str());
    ExecuteTableProcedure(*this, *code, upperOptions, options.count, upperArguments, typed);
    return nullptr;
}
