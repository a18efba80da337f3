// The estimation output and the representations of a VAR: the system rows
// need two equations, a single regressor has no F-statistic, and an
// unestimated VAR says so.
#include <memory>
#include <string>

#include "core/objects/text_object.h"
#include "output/table/table.h"
#include "var_fixture.h"

namespace {

// Renders a VAR's output table or specification to plain text and checks which rows the shape of
// the system brings out. Rendered takes over the raw table pointer and strips carriage returns, so
// that RowOf can rely on a bare newline before and after a row. A null table fails the test and
// gives an empty string, which the later searches then report as missing rows.
std::string Rendered(Table* made) {
    std::unique_ptr<Table> table(made);
    EXPECT_NE(table, nullptr) << ErrorCode();
    if (!table) return std::string();
    std::unique_ptr<TextObject> text(table->ToText(-1, -1, -1, -1, 0));
    std::string out = text->Text();
    for (size_t at = out.find('\r'); at != std::string::npos; at = out.find('\r')) out.erase(at, 1);
    return out;
}

// The text of the row that starts with the label.
std::string RowOf(const std::string& out, const std::string& label) {
    // The newline in the search ties the label to a row start, so the first line of the text
    // cannot match. In "a\n F-statistic | NA\nb" at is 1 and the next newline is at 19, so 17
    // characters from position 2 are returned. For a last row without a newline, substr stops at
    // the end of the text.
    const size_t at = out.find("\n" + label);
    if (at == std::string::npos) return std::string();
    return out.substr(at + 1, out.find('\n', at + 1) - at - 1);
}

TEST_F(VarTest, OutputRowsFollowTheShapeOfTheSystem) {
    const struct {
        const char* arguments;
        bool systemRows;
        bool fStatistic;
    } cases[] = {
        {"1 2 y1 y2 @ c", true, true},
        {"1 2 y1 @ c", false, true},
        {"1 1 y1 @", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        auto var = Estimated(c.arguments);
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
        const std::string out = Rendered(var->MakeOutputTable());
        EXPECT_NE(out.find(" Vector Autoregression Estimates"), std::string::npos);
        EXPECT_EQ(out.find(" Determinant resid covariance") != std::string::npos, c.systemRows);
        EXPECT_EQ(out.find(" Schwarz criterion") != std::string::npos, c.systemRows);
        const std::string f = RowOf(out, " F-statistic");
        // The row has to exist even where the statistic is NA: an empty string contains no "NA"
        // and would pass below as a computed statistic.
        ASSERT_FALSE(f.empty());
        EXPECT_EQ(f.find("NA") == std::string::npos, c.fStatistic) << f;
    }
}

TEST_F(VarTest, AnUnestimatedRepresentationSaysSo) {
    VAR var;
    std::unique_ptr<TextObject> text(var.MakeSpecificationText());
    EXPECT_EQ(std::string(text->Text()).find("VAR does not have estimates"), 0u);
    EXPECT_EQ(text->CountLines(false), 1);
    EXPECT_EQ(var.MakeOutputTable(), nullptr);
    EXPECT_EQ(ErrorCode(), 635);
    ClearError();
}

}  // namespace
