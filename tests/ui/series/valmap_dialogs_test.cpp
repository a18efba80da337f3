// The dialogs of value maps as their objects run them: the sort dialog of a
// map's sort view and the naming dialog of MAKEMAP without both names.
#include "ui/series/valmap_dialogs.h"

#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/objects/option_list.h"
#include "data/series/alpha_series.h"
#include "data/valmaps/valmap.h"
#include "../ui_fixture.h"
#include "workfile/pages/page_creation.h"
#include "workfile/pages/workfile.h"

namespace uitest {
namespace {

class ValMapDialogsTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        MakeCommandWindow();
        RegisterValMapDialogsWithTheKit();
        ASSERT_EQ(CreateWorkfileCommand(nullptr, "u 4", nullptr, nullptr), 1) << ErrorCode();
    }
    static std::vector<std::string> Values(const ValMap& map) {
        std::vector<std::string> values;
        for (int i = 2; i < map.Count(); ++i) values.push_back(map.Entry(i).valueText.c_str());
        return values;
    }
};

TEST_F(ValMapDialogsTest, TheSortViewSortsByTheChoiceOrNotAtAll) {
    ValMap map;
    map.Append("b zulu 10 alpha a yankee", false, false);
    ASSERT_FALSE(ErrorPending());
    driver.Answer("VALMAP_SORT", kIdCancel);
    EXPECT_EQ(map.MakeView(kValMapViewSort, 0), nullptr);
    EXPECT_EQ(Values(map), (std::vector<std::string>{"b", "10", "a"}));
    // The dialog opens on the order chosen last; Label sorts by the labels.
    driver.Answer("VALMAP_SORT", kIdOk, {ControlInput::Value(6492, 1)});
    // (The editing table it then shows belongs to the output layer, which
    // these tests do not start.)
    delete map.MakeView(kValMapViewSort, 0);
    EXPECT_EQ(Values(map), (std::vector<std::string>{"10", "a", "b"}));
    EXPECT_EQ(map.sortOrder, 2);
    EXPECT_FALSE(ErrorPending());
}

TEST_F(ValMapDialogsTest, MakeMapAsksForTheNamesItWasNotGiven) {
    auto* texts = new seriesAlpha(1, "T", 1, 1);
    const char* const words[] = {"B", "A", "B", "C"};
    for (int i = 0; i < 4; ++i) texts->SetText(i, words[i], 1);
    int code = kAlphaViewMakeMap;
    // Cancel makes nothing and is no error.
    driver.Answer("SERIES_ALPHATONUM", kIdCancel);
    delete texts->RunProc(&code, OptionList(), vstring());
    EXPECT_FALSE(ErrorPending());
    EXPECT_EQ(FindPageObject("T_SER", 0), nullptr);
    ASSERT_FALSE(driver.Transcript().empty());
    EXPECT_EQ(driver.Transcript().back().TextOf(6481), "t_ser");
    EXPECT_EQ(driver.Transcript().back().TextOf(6480), "t_map");

    driver.Answer("SERIES_ALPHATONUM", kIdOk,
                  {ControlInput::Text(6480, "labels"), ControlInput::Value(6483, 1)});
    delete texts->RunProc(&code, OptionList(), vstring("codes"));
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    auto* codes = dynamic_cast<series*>(FindPageObject("CODES", 0));
    auto* map = dynamic_cast<ValMap*>(FindPageObject("LABELS", 0));
    ASSERT_NE(codes, nullptr);
    ASSERT_NE(map, nullptr);
    // Order of appearance: B 1, A 2, C 3.
    const double expected[] = {1, 2, 1, 3};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(codes->Value(i), expected[i]) << i;
    EXPECT_EQ(codes->GetValueMap(), map);
}

}  // namespace
}  // namespace uitest
