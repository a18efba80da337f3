// Test support for the function table: a current page, matrix objects from
// row-major lists, and calls by identifier with the result checked.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

#include "command/eval/functions/function_table.h"
#include "command/keyword_tables.h"
#include "core/text/current_error.h"
#include "matrix/objects/matrix_objects.h"
#include "matrix/objects/scalar.h"
#include "support/test_page.h"
#include "tests/matrix/objects/matrix_test_support.h"

// A fixture with the command functions registered and a page of one
// observation current (the matrix functions that need a workfile find one).
class FunctionCallTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearError();
        RegisterCommandFunctions();
        page_.emplace(1);
    }
    void TearDown() override {
        page_.reset();
        ClearError();
    }

    // Matrices from rows: the matrix tests' helpers.
    static Matrix* MakeMatrix(int rows, int columns, std::initializer_list<double> rowMajor) {
        return ::MakeMatrix(rows, columns, rowMajor);
    }
    static TriangularMatrix* MakeSym(int n, std::initializer_list<double> rowMajor) {
        return MakeSymmetric(n, rowMajor);
    }
    static Vector* MakeVector(std::initializer_list<double> values, int columnFlag = 1) {
        auto* v = new Vector(static_cast<int>(values.size()), 0, columnFlag);
        int k = 0;
        for (double x : values) v->Data()[k++] = x;
        return v;
    }

    // Calls the function with the values (moved in) and returns the result.
    static FunctionValue Call(int id, std::vector<FunctionValue>& values) {
        FunctionArguments args;
        args.values = values.data();
        args.count = static_cast<int>(values.size());
        return CallFunction(id, args);
    }
    template <typename... Values>
    static FunctionValue CallWith(int id, Values&&... values) {
        std::vector<FunctionValue> list;
        (list.push_back(std::forward<Values>(values)), ...);
        return Call(id, list);
    }

    static FunctionValue Num(double x) { return FunctionValue::Number(x); }
    static FunctionValue Txt(const char* s) { return FunctionValue::Text(s); }
    static FunctionValue Own(nobject* o) { return FunctionValue::Owned(o); }
    static FunctionValue Use(nobject* o) { return FunctionValue::Borrowed(o); }

    // Element (row, column) of a matrix-library result, both 0-based.
    static double At(const FunctionValue& v, int row, int column) {
        auto* m = static_cast<nvMatrix*>(v.object);
        return *m->ElementAt(column, row);
    }

    std::optional<TestPage> page_;
};
