// The fixture of the restructuring tests: a page of named columns, the
// questions recorded and answered, a program flag the test sets, and
// PAGESTRUCT run from its parsed request.
#pragma once

#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "../page_fixture.h"
#include "core/numbers/na.h"
#include "core/text/program_executor_access.h"
#include "workfile/restructure/page_restructure.h"

namespace restructuretest {

// 1 January of a year as a day number; Python 3:
// [date(y, 1, 1).toordinal() - 1 for y in range(1999, 2007)]
inline double Year(int y) {
    static const double kNewYear[] = {729754, 730119, 730485, 730850, 731215, 731580, 731946, 732311};
    return kNewYear[y - 1999];
}

class RestructureTest : public QuestionedWorkfileTest {
protected:
    void SetUp() override {
        QuestionedWorkfileTest::SetUp();
        inProgram = false;
        ProgramExecutorAccess state = GetProgramExecutorAccess();
        state.IsProgramRunning = [] { return inProgram; };
        program_.emplace(state);
    }
    void TearDown() override {
        program_.reset();
        QuestionedWorkfileTest::TearDown();
    }

    // An undated page of n observations.
    workfile* Page(int n) {
        NewWorkfile(kFrequencyUndated, "1", std::to_string(n).c_str());
        return Active();
    }
    series* Column(const char* name, const std::vector<double>& values) {
        auto* made = new series(kSeriesStored);
        for (size_t i = 0; i < values.size(); ++i) made->SetValue(static_cast<int>(i), values[i]);
        EXPECT_EQ(made->Rename(name, 1, 1), 1);
        return made;
    }
    std::vector<double> Values(const char* name) {
        series* column = Active()->FindSeries(name, false, false);
        std::vector<double> values;
        if (!column) return values;
        for (int i = 0; i < Active()->obsCount; ++i) values.push_back(column->Value(i));
        return values;
    }
    // The firms, years and values of x of the page, NA as -1.
    struct Row {
        int firm, year, x;
        bool operator==(const Row&) const = default;
        friend void PrintTo(const Row& row, std::ostream* out) {
            *out << "{" << row.firm << ", " << row.year << ", " << row.x << "}";
        }
    };
    std::vector<Row> Rows() {
        std::vector<Row> rows;
        std::vector<double> firm = Values("FIRM"), year = Values("YEAR"), x = Values("X");
        for (size_t i = 0; i < firm.size(); ++i) {
            int y = 0;
            for (int candidate = 1999; candidate <= 2006; ++candidate)
                if (year[i] == Year(candidate)) y = candidate;
            rows.push_back({static_cast<int>(firm[i]), y, IsNA(x[i]) ? -1 : static_cast<int>(x[i])});
        }
        return rows;
    }
    // PAGESTRUCT with the arguments and options already parsed.
    static int Run(const std::string& arguments, PageStructRequest request = PageStructRequest()) {
        request.arguments = arguments;
        return RunPageStruct(request);
    }
    static PageStructRequest Balanced(const char* letters) {
        PageStructRequest request;
        request.balance = letters;
        return request;
    }
    static PageStructRequest Bounds(const char* start, const char* end, const char* letters = "") {
        PageStructRequest request;
        request.start = start;
        request.end = end;
        request.balance = letters;
        return request;
    }

    static inline bool inProgram = false;

private:
    std::optional<ScopedHook<RegisterProgramExecutorAccess, GetProgramExecutorAccess>> program_;
};

}  // namespace restructuretest
