// The statement parser, by recursive descent over the grammar of the
// statement language. The operators bind, from loosest to tightest: OR;
// AND; the comparisons (one level); + and - with two operands; * and /;
// ^; NOT and the signs with one operand; indexing. Every two-operand
// operator groups from the left, ^ included, so 2^3^2 is (2^3)^2.
#include "command/parser/parser.h"

#include <algorithm>
#include <initializer_list>
#include <memory>

#include "command/keyword_tables.h"
#include "command/parser/parse_allocation.h"
#include "command/parser/parse_node.h"
#include "command/parser/program_variable.h"
#include "command/parser/scanner.h"
#include "core/text/current_error.h"

namespace {

using NodePtr = std::unique_ptr<ParseNode>;

class Parser {
public:
    explicit Parser(MyScan& scanner) : scanner_(scanner) {}

    NodePtr Line();
    // One expression and the end of the line: a condition or a bound.
    NodePtr ExpressionLine();
    bool Failed() const { return failed_; }

private:
    // The body, then the end of the line and of the input.
    NodePtr WholeLine(NodePtr (Parser::*body)());
    void Advance();
    bool Fail(const char* message);
    bool Expect(int token);
    NodePtr Statement();
    NodePtr Target();
    NodePtr Arguments();
    NodePtr Expression();
    NodePtr AndLevel();
    NodePtr Comparison();
    NodePtr Additive();
    NodePtr Multiplicative();
    NodePtr Power();
    NodePtr LeftGrouping(NodePtr (Parser::*operand)(), std::initializer_list<int> operators);
    NodePtr Unary();
    NodePtr Postfix();
    NodePtr Primary();
    NodePtr Member(ProgramVariable* object);
    bool Enter();

    NodePtr Make(int type, NodePtr a = nullptr, NodePtr b = nullptr, NodePtr c = nullptr, NodePtr d = nullptr);
    NodePtr Leaf(int type, ProgramVariable* symbol, int extra, int declaredType);
    NodePtr MakeMember(int type, ProgramVariable* member, NodePtr a, NodePtr b = nullptr, NodePtr c = nullptr);

    MyScan& scanner_;
    int token_ = -1;
    ScannerValue value_;
    bool failed_ = false;
    int depth_ = 0;
};

// One more level of nesting; false (and the overflow error) past the limit.
bool Parser::Enter() {
    if (++depth_ <= kParserStackLimit) return true;
    return Fail("Parser stack overflow");
}

void Parser::Advance() {
    token_ = scanner_.NextToken();
    value_ = TheScannerState().value;
    if (token_ == kTokenAborted) failed_ = true;
    else if (token_ < 0) token_ = kTokenEndOfInput;
}

bool Parser::Fail(const char* message) {
    if (!failed_) scanner_.Error(message);
    failed_ = true;
    return false;
}

bool Parser::Expect(int token) {
    if (failed_) return false;
    if (token_ != token) return Fail("Syntax error");
    Advance();
    return !failed_;
}

NodePtr Parser::Make(int type, NodePtr a, NodePtr b, NodePtr c, NodePtr d) {
    if (failed_) return nullptr;
    ParseNode* node = NewParseObject<ParseNode>(type);
    if (!node) {
        failed_ = true;
        return nullptr;
    }
    node->AddChild(a.release());
    node->AddChild(b.release());
    node->AddChild(c.release());
    node->AddChild(d.release());
    if (ErrorPending()) failed_ = true;
    return NodePtr(node);
}

NodePtr Parser::Leaf(int type, ProgramVariable* symbol, int extra, int declaredType) {
    if (failed_) return nullptr;
    ParseNode* node = NewParseObject<ParseNode>(type, symbol, extra, declaredType);
    if (!node) failed_ = true;
    return NodePtr(node);
}

NodePtr Parser::MakeMember(int type, ProgramVariable* member, NodePtr a, NodePtr b, NodePtr c) {
    if (failed_) return nullptr;
    ParseNode* node = NewParseObject<ParseNode>(type, member, nullptr, nullptr, nullptr);
    if (!node) {
        failed_ = true;
        return nullptr;
    }
    node->AddChild(a.release());
    node->AddChild(b.release());
    node->AddChild(c.release());
    if (ErrorPending()) failed_ = true;
    return NodePtr(node);
}

NodePtr Parser::Line() { return WholeLine(&Parser::Statement); }

NodePtr Parser::ExpressionLine() { return WholeLine(&Parser::Expression); }

NodePtr Parser::WholeLine(NodePtr (Parser::*body)()) {
    Advance();
    if (failed_) return nullptr;
    NodePtr parsed = (this->*body)();
    if (failed_ || !Expect(kTokenEndOfLine)) return nullptr;
    if (token_ != kTokenEndOfInput) {
        Fail("Syntax error");
        return nullptr;
    }
    return parsed;
}

NodePtr Parser::Statement() {
    int subCode = value_.integer;
    switch (token_) {
        case kTokenEndOfLine: return Make(kNodeEmpty);
        case kTokenCall: {
            Advance();
            if (token_ != kTokenName) {
                Fail("Syntax error");
                return nullptr;
            }
            NodePtr call = Leaf(subCode, value_.symbol, 0, 0);
            Advance();
            if (token_ == '(') {
                Advance();
                NodePtr arguments = Arguments();
                if (!Expect(')') || !call) return nullptr;
                call->AttachArguments(arguments.release());
                if (ErrorPending()) failed_ = true;
            }
            return call;
        }
        case kTokenWhile: {
            Advance();
            NodePtr condition = Expression();
            return Make(subCode, std::move(condition));
        }
        case kTokenIf: {
            Advance();
            NodePtr condition = Expression();
            if (!Expect(kTokenThen)) return nullptr;
            return Make(subCode, std::move(condition));
        }
        case kTokenFor: {
            Advance();
            if (token_ == kTokenString) {
                ProgramVariable* variables = value_.symbol;
                Advance();
                if (token_ != kTokenString) {
                    Fail("Syntax error");
                    return nullptr;
                }
                ProgramVariable* values = value_.symbol;
                Advance();
                return Make(subCode, Leaf(kNodeString, variables, 0, 0), Leaf(kNodeString, values, 0, 0));
            }
            if (token_ != kTokenName) {
                Fail("Syntax error");
                return nullptr;
            }
            ProgramVariable* counter = value_.symbol;
            counter->flags |= ProgramVariable::kHoldsNumber;
            NodePtr control = Leaf(kNodeName, counter, 0, 0);
            Advance();
            if (!Expect('=')) return nullptr;
            NodePtr start = Expression();
            if (!Expect(kTokenTo)) return nullptr;
            NodePtr end = Expression();
            NodePtr step;
            if (token_ == kTokenStep) {
                Advance();
                step = Expression();
            }
            return Make(subCode, std::move(control), std::move(start), std::move(end), std::move(step));
        }
        case kTokenFlowClose: Advance(); return Make(subCode);
        case kTokenShow: {
            Advance();
            NodePtr shown = Expression();
            return Make(kNodeDisplay, std::move(shown));
        }
        case kTokenStatementProcedure: {
            Advance();
            if (!Expect('(')) return nullptr;
            NodePtr arguments = Arguments();
            if (!Expect(')')) return nullptr;
            NodePtr procedure = Make(subCode);
            if (!procedure) return nullptr;
            procedure->AttachArguments(arguments.release());
            if (ErrorPending()) failed_ = true;
            return procedure;
        }
        case kTokenDeclaration:
        case kTokenName: {
            NodePtr target = Target();
            if (failed_) return nullptr;
            if (token_ == '=') {
                Advance();
                NodePtr assigned = Expression();
                return Make('=', std::move(target), std::move(assigned));
            }
            if (token_ == '(') {
                Advance();
                NodePtr row = Expression();
                NodePtr column;
                if (token_ == ',') {
                    Advance();
                    column = Expression();
                }
                if (!Expect(')') || !Expect('=')) return nullptr;
                NodePtr assigned = Expression();
                return Make('=', std::move(target), std::move(assigned), std::move(row), std::move(column));
            }
            return target;
        }
        default: Fail("Syntax error"); return nullptr;
    }
}

NodePtr Parser::Target() {
    if (token_ == kTokenName) {
        NodePtr leaf = Leaf(kNodeName, value_.symbol, 1, 0);
        Advance();
        return leaf;
    }
    int declaration = value_.integer;
    Advance();
    NodePtr rows, columns;
    if (token_ == '(') {
        Advance();
        rows = Expression();
        if (token_ == ',') {
            Advance();
            columns = Expression();
        }
        if (!Expect(')')) return nullptr;
    }
    if (failed_ || token_ != kTokenName) {
        Fail("Syntax error");
        return nullptr;
    }
    NodePtr leaf = Leaf(kNodeName, value_.symbol, 1, declaration);
    Advance();
    if (!rows) return leaf;
    return Make(kNodeSizedDeclaration, std::move(leaf), std::move(rows), std::move(columns));
}

// One expression, or a left-leaning chain of comma nodes.
NodePtr Parser::Arguments() {
    NodePtr list = Expression();
    while (!failed_ && token_ == ',') {
        Advance();
        NodePtr next = Expression();
        list = Make(kNodeArgumentComma, std::move(list), std::move(next));
    }
    return list;
}

// One level of left-grouping binary operators: operands of the next level
// joined by any of the level's operator tokens.
NodePtr Parser::LeftGrouping(NodePtr (Parser::*operand)(), std::initializer_list<int> operators) {
    NodePtr left = (this->*operand)();
    while (!failed_ && std::find(operators.begin(), operators.end(), token_) != operators.end()) {
        int op = token_;
        Advance();
        NodePtr right = (this->*operand)();
        left = Make(op, std::move(left), std::move(right));
    }
    return left;
}

NodePtr Parser::Expression() {
    if (failed_) return nullptr;
    return LeftGrouping(&Parser::AndLevel, {kTokenOr});
}

NodePtr Parser::AndLevel() { return LeftGrouping(&Parser::Comparison, {kTokenAnd}); }

NodePtr Parser::Comparison() {
    NodePtr left = Additive();
    for (;;) {
        if (failed_) return left;
        int op = token_;
        if (op == '=') op = kTokenEqual;
        else if (op < kTokenGreaterEqual || op > kTokenLess) return left;
        Advance();
        NodePtr right = Additive();
        left = Make(op, std::move(left), std::move(right));
    }
}

NodePtr Parser::Additive() { return LeftGrouping(&Parser::Multiplicative, {'+', '-'}); }

NodePtr Parser::Multiplicative() { return LeftGrouping(&Parser::Power, {'*', '/'}); }

NodePtr Parser::Power() { return LeftGrouping(&Parser::Unary, {'^'}); }

NodePtr Parser::Unary() {
    if (failed_) return nullptr;
    int op = token_;
    if (op != kTokenNot && op != '+' && op != '-') return Postfix();
    if (!Enter()) return nullptr;
    Advance();
    NodePtr operand = Unary();
    --depth_;
    if (op == '+') return operand;
    return Make(op == '-' ? static_cast<int>(kNodeNegate) : static_cast<int>(kTokenNot), std::move(operand));
}

NodePtr Parser::Postfix() {
    NodePtr indexed = Primary();
    while (!failed_ && token_ == '(') {
        if (!Enter()) return nullptr;
        Advance();
        NodePtr row = Expression();
        NodePtr column;
        if (token_ == ',') {
            Advance();
            column = Expression();
        }
        if (!Expect(')')) return nullptr;
        --depth_;
        indexed = Make(kNodeElement, std::move(indexed), std::move(row), std::move(column));
    }
    return indexed;
}

NodePtr Parser::Primary() {
    if (failed_) return nullptr;
    switch (token_) {
        case kTokenNumber: {
            double number = value_.number;
            Advance();
            if (failed_) return nullptr;
            ParseNode* leaf = NewParseObject<ParseNode>(kNodeNumber, number);
            if (!leaf) failed_ = true;
            return NodePtr(leaf);
        }
        case kTokenString: {
            NodePtr leaf = Leaf(kNodeString, value_.symbol, 0, 0);
            Advance();
            return leaf;
        }
        case kTokenName: {
            ProgramVariable* symbol = value_.symbol;
            Advance();
            if (token_ == '.') return Member(symbol);
            return Leaf(kNodeName, symbol, 0, 0);
        }
        case kTokenNumberMember:
        case kTokenMatrixMember: {
            int type = token_;
            NodePtr leaf = Leaf(type, value_.symbol, 0, 0);
            Advance();
            return leaf;
        }
        case kTokenFunctionNoArguments: {
            int function = value_.integer;
            Advance();
            return Make(function);
        }
        case kTokenFunction: {
            int function = value_.integer;
            Advance();
            if (!Expect('(') || !Enter()) return nullptr;
            NodePtr arguments = Arguments();
            if (!Expect(')')) return nullptr;
            --depth_;
            NodePtr call = Make(function);
            if (!call) return nullptr;
            call->AttachArguments(arguments.release());
            if (ErrorPending()) failed_ = true;
            return call;
        }
        case '(': {
            if (!Enter()) return nullptr;
            Advance();
            NodePtr inner = Expression();
            if (!Expect(')')) return nullptr;
            --depth_;
            return inner;
        }
        default: Fail("Syntax error"); return nullptr;
    }
}

// After "name.": the member forms of an object.
NodePtr Parser::Member(ProgramVariable* object) {
    Advance();
    int kind = token_;
    ProgramVariable* member = value_.symbol;
    if (kind != kTokenMember3 && kind != kTokenMatrixMember && kind != kTokenName && kind != kTokenNumberMember) {
        Fail("Syntax error");
        return nullptr;
    }
    Advance();
    NodePtr owner = Leaf(kNodeName, object, 0, 0);
    if (kind == kTokenMatrixMember) return MakeMember(kTokenMatrixMember, member, std::move(owner));
    NodePtr first, second;
    // A member no table knows is still the object's to answer (error 105
    // naming the member and the object when it has no such member).
    if ((kind == kTokenNumberMember || kind == kTokenName) && token_ != '(')
        return MakeMember(kTokenNumberMember, member, std::move(owner));
    if (!Expect('(') || !Enter()) return nullptr;
    first = Expression();
    if (kind == kTokenMember3) {
        if (!Expect(',')) return nullptr;
        second = Expression();
    }
    if (!Expect(')')) return nullptr;
    --depth_;
    return MakeMember(kind == kTokenMember3 ? static_cast<int>(kTokenMember3) : static_cast<int>(kTokenNumberMember), member, std::move(owner),
                      std::move(first), std::move(second));
}

}  // namespace

int mp_parse::Parse(MyScan& scanner, ParseNode** tree) { return Run(scanner, tree, false); }

int mp_parse::ParseExpression(MyScan& scanner, ParseNode** tree) { return Run(scanner, tree, true); }

int mp_parse::Run(MyScan& scanner, ParseNode** tree, bool expression) {
    *tree = nullptr;
    if (!scanner.Usable()) {
        if (!ErrorPending()) SetError(kErrorOutOfMemory);
        return 1;
    }
    Parser parser(scanner);
    NodePtr root = expression ? parser.ExpressionLine() : parser.Line();
    if (parser.Failed() || ErrorPending() || !root) {
        if (!ErrorPending()) SetError(kErrorSyntax);
        return 1;
    }
    *tree = root.release();
    return 0;
}
