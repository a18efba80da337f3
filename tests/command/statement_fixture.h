// A fixture for tests of statements: a page of one observation current, one
// executor's statement road (scanner, parser, evaluator and variables), and
// the parse tree of a line written as an S-expression.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "command/program/statement_context.h"
#include "support/test_page.h"

class nobject;

class StatementTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The tree of a line: numbers as numbers (NA for NA), texts quoted,
    // names by name (a target marked "=", a declaration code after ":"),
    // members as (member NAME children), other nodes as (type children) with
    // the operator character or the type number. A failed parse gives
    // "error N".
    std::string Tree(const char* line);
    // Parses and evaluates a line; the error code it leaves (cleared).
    int Run(const char* line);
    // The value of a scalar object or control variable; NA when none.
    double Number(const char* name);
    nobject* Find(const char* name) { return page_->Find(name); }
    // Element (row, column), 0-based, of a matrix object; NA when none.
    double At(const char* name, int row, int column);
    // The text of a string variable; "<none>" when it has none.
    std::string Text(const char* name);

    std::optional<TestPage> page_;
    StatementContext context_{257};
};
