// The statement parser: reads the tokens of one line from the scanner and
// builds its parse tree by the grammar of the statement language.
#pragma once

class MyScan;
class ParseNode;

// The deepest nesting of parentheses and one-operand operators a statement
// may have, as deep as the parser's stack of 150 states allows.
constexpr int kParserStackLimit = 150;

class mp_parse {
public:
    // Parses one line from the scanner (whose input is set and which is
    // reset). 0 and the tree, owned by the caller, for an accepted line;
    // 1 and null for a failure, with the error pending: 14 for a syntax
    // error or too deep a nesting ("Parser stack overflow"), or the
    // scanner's own error, or 4 when memory ran out.
    int Parse(MyScan& scanner, ParseNode** tree);
    // The same for a line that is one expression (an IF condition, a FOR
    // bound): "=" in it compares.
    int ParseExpression(MyScan& scanner, ParseNode** tree);

private:
    int Run(MyScan& scanner, ParseNode** tree, bool expression);
};
