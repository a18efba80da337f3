// The rotation options: the type a criterion forces, the checks of the
// parameters and of the random starts, what is printed back for storage,
// and the descriptions of the rotation output.
#include <gtest/gtest.h>

#include <string>

#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "stats/factor/factor_rotate_spec.h"
#include "stats/factor/factor_rotation.h"

namespace {

OptionList Options(std::initializer_list<const char*> items) {
    OptionList list;
    for (const char* item : items) list.Add(item);
    return list;
}

TEST(FactRotateTranTest, OptionEdgeCases) {
    struct {
        std::initializer_list<const char*> options;
        int p, m;
        bool valid;
        int code;  // of the failure
        int type;  // after parsing
    } cases[] = {
        {{"method=promax", "type=orth"}, 6, 2, true, 0, 1},
        {{"method=entropy", "type=oblique"}, 6, 2, true, 0, 0},
        {{"method=simplimax", "param=0.05"}, 6, 2, false, 1912, 0},  // k = floor(5 * 2 * 0.05) = 0
        {{"method=simplimax", "param=1"}, 6, 2, true, 0, 0},         // k = 10
        {{"prior=random", "preps=10001"}, 6, 2, false, 1912, 0},
        {{"prior=random", "preps=10000"}, 6, 2, true, 0, 0},
        {{"method=gcf", "param=1 2 3"}, 6, 2, false, 1912, 0},
        // A missing value is refused by the value list itself.
        {{"method=gcf", "param=1 2 3 NA"}, 6, 2, false, 713, 0},
        {{"method=gcf", "param=1 2 3 4"}, 6, 2, true, 0, 0},
        {{"method=target"}, 6, 2, false, 1317, 0},
        {{"method=cf", "param=1.5"}, 6, 2, false, 1912, 0},
        {{"method=geomin", "param=0"}, 6, 2, false, 1912, 1},
        {{"method=orthomax", "param=7"}, 6, 2, false, 1912, 0},
        {{"prior=user"}, 6, 2, false, 1317, 0},
    };
    for (const auto& c : cases) {
        const OptionList list = Options(c.options);
        FactRotateTran spec(c.m, c.p, false, &list);
        EXPECT_EQ(spec.type, c.type) << list.items[0].c_str();
        EXPECT_EQ(spec.Validate(true), c.valid) << list.items[0].c_str() << " " << list.items[1].c_str();
        EXPECT_EQ(ErrorCode(), c.code) << list.items[0].c_str() << " " << list.items[1].c_str();
        ClearError();
        // The dialog form reports on the status text and sets no error.
        FactRotateTran dialog(c.m, c.p, false, &list);
        EXPECT_EQ(dialog.Validate(false), c.valid);
        EXPECT_EQ(ErrorCode(), 0);
        EXPECT_EQ(dialog.StatusText().empty(), c.valid);
        ClearError();
    }
    // The texts of two failures.
    {
        const OptionList list = Options({"method=simplimax", "param=0.05"});
        FactRotateTran spec(2, 6, false, &list);
        spec.Validate(true);
        EXPECT_STREQ(CurrentError().detail.c_str(),
                     "for the rotation parameter (Simplimax fraction of near-zero loadings must result in a valid "
                     "number of near-zero loadings");
        ClearError();
    }
}

TEST(FactRotateTranTest, PrintedOptionsAndDescriptions) {
    // A start count of 25 is not printed, nor "ptype=oblique" for
    // orthogonal random starts; a long parameter is cut to 24 characters.
    const OptionList list = Options({"type=oblique", "method=oblimin", "param=0.5", "prior=random", "preps=25"});
    FactRotateTran spec(2, 6, false, &list);
    const std::string summary = spec.OptionSummary();
    EXPECT_NE(summary.find("method=oblimin, param=0.5"), std::string::npos) << summary;
    EXPECT_EQ(summary.find("preps"), std::string::npos) << summary;
    EXPECT_EQ(summary.find("ptype"), std::string::npos) << summary;
    const OptionList longParam = Options({"method=geomin", "param=0.0100000000000000000000000001"});
    FactRotateTran cut(2, 6, false, &longParam);
    EXPECT_EQ(cut.parameter.size(), 24u);
    // Orthomax with gamma 1 is named varimax; 0.3 with four factors has no name.
    const OptionList one = Options({"method=orthomax", "param=1"});
    EXPECT_EQ(FactRotateTran(2, 6, false, &one).MethodText(true), "Orthogonal Orthomax(1), Varimax");
    const OptionList other = Options({"method=orthomax", "param=0.3"});
    EXPECT_EQ(FactRotateTran(4, 10, false, &other).MethodText(true), "Orthogonal Orthomax(0.3)");
    const OptionList promax = Options({"method=promax"});
    EXPECT_EQ(FactRotateTran(2, 6, false, &promax).MethodText(true), "Orthoblique Promax(3)");
    // The previous start is offered only when a rotation is stored.
    const OptionList previous = Options({"prior=previous"});
    EXPECT_EQ(FactRotateTran(2, 6, false, &previous).start, kStartUnrotated);
    EXPECT_EQ(FactRotateTran(2, 6, true, &previous).start, kStartPrevious);
}

}  // namespace
