// The statement fixture: a current page, a statement road and trees as text.
#include "statement_fixture.h"

#include <cstdio>

#include "command/eval/functions/function_table.h"
#include "command/parser/parse_node.h"
#include "command/parser/program_variable.h"
#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "matrix/objects/matrix_objects.h"
#include "matrix/objects/scalar.h"

namespace {

// Turns parsed lines and the state they leave into plain strings and numbers that tests can
// compare. Write recurses through a tree, and Tree and Run feed one line at a time to the shared
// context_. Both read the error code and then clear it, so a failure does not leak into the next
// line. Number, At and Text look up results by name afterwards.
std::string Write(const ParseNode& node) {
    char buffer[64];
    switch (node.type) {
        case kNodeNumber:
            if (IsMissing(node.number)) return "NA";
            std::snprintf(buffer, sizeof buffer, "%.15g", node.number);
            return buffer;
        case kNodeString: {
            std::string name = node.token->name.c_str();
            // Drops the first nine characters of the token name and its last one, so a
            // 14-character name yields 4. A name shorter than nine would make substr throw.
            return "\"" + name.substr(9, name.size() - 10) + "\"";
        }
        case kNodeName: {
            std::string text = node.token->name.c_str();
            if (node.extra) text += "=";
            if (node.subCode != kNodeName) text += ":" + std::to_string(node.subCode);
            return text;
        }
        default: break;
    }
    std::string text = "(";
    // Types 33 to 127 print as their character, so 61 gives "(=", while 259 prints in decimal.
    if (node.type < 128 && node.type > 32) text += static_cast<char>(node.type);
    else text += std::to_string(node.type);
    if (node.token) text += std::string(" ") + node.token->name.c_str();
    for (int i = 0; i < node.ChildCount(); ++i) text += " " + Write(*node.Child(i));
    return text + ")";
}

}  // namespace

void StatementTest::SetUp() {
    ClearError();
    RegisterCommandFunctions();
    page_.emplace(1);
}

void StatementTest::TearDown() {
    ClearError();
    page_.reset();
}

std::string StatementTest::Tree(const char* line) {
    ParseTree tree = context_.ParseLine(vstring(line));
    int code = ErrorCode();
    ClearError();
    if (!tree) return "error " + std::to_string(code);
    return Write(*tree);
}

int StatementTest::Run(const char* line) {
    context_.Run(vstring(line), nullptr);
    int code = ErrorCode();
    ClearError();
    return code;
}

double StatementTest::Number(const char* name) {
    // A control variable with a scalar value wins; otherwise the page is searched for a scalar
    // object.
    if (ProgramVariable* variable = context_.Variables().FindVariable(name))
        if (variable->ScalarValue()) return variable->ScalarValue()->GetValue();
    if (auto* scalar = dynamic_cast<Scalar*>(Find(name))) return scalar->GetValue();
    return NA;
}

double StatementTest::At(const char* name, int row, int column) {
    auto* m = dynamic_cast<nvMatrix*>(Find(name));
    // ElementAt takes the column first, so At("B", 0, 1) reads ElementAt(1, 0).
    return m ? *m->ElementAt(column, row) : NA;
}

std::string StatementTest::Text(const char* name) {
    ProgramVariable* v = context_.Variables().FindVariable(name);
    return v && v->TextValue() ? v->TextValue()->c_str() : "<none>";
}
