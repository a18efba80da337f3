// Impulse responses typed without options: the IMPULSE procedure of a VEC
// opens the sheet, takes its choices (a VEC offers no standard errors) and
// draws the multiple graph the sheet asked for, each member titled by its
// response and shock and the whole by the factorisation.
#include <memory>
#include <string>
#include <vector>

#include "command/command_processor.h"
#include "command/command_startup.h"
#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "data/series/series.h"
#include "estimation/var/denmark_data.h"
#include "estimation/var/impulse_response.h"
#include "estimation/var/var.h"
#include "estimation/var/var_startup.h"
#include "graph/graph.h"
#include "graph/graph_object.h"
#include "ui/estimation/impulse_dialogs.h"
#include "../ui_fixture.h"
#include "workfile/pages/page_creation.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"

namespace uitest {
namespace {

// The lines of the graph's own texts (its title), in order.
std::vector<std::string> Titles(Graph& graph) {
    std::vector<std::string> lines;
    for (int i = 0; i < graph.GetChildCount(); ++i)
        if (auto* text = dynamic_cast<GrTextObject*>(graph.GetChild(i)))
            for (const std::string& line : text->Lines()) lines.push_back(line);
    return lines;
}

class ImpulseProcedureTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        StartCommand();
        StartVar();
        RegisterImpulseDialogsWithTheKit();
        CreateUndatedPage(nullptr, kDenmarkRows, nullptr, nullptr);
        page_ = ActivePageOf(GetCurrentWorkfile());
        const char* names[4] = {"LRM", "LRY", "IBO", "IDE"};
        for (int j = 0; j < 4; ++j) {
            auto* s = new series(names[j], 1, 1, kSeriesStored);
            for (int i = 0; i < kDenmarkRows; ++i) s->SetValue(i, kDenmarkData[i][j]);
            page_->AddObject(s);
        }
        vec_ = new VAR;
        OptionList none;
        vec_->EstimateByProc(1, "1 1 LRM LRY IBO IDE", &none);
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
        vec_->SetNameText("V");
        page_->AddObject(vec_);
    }
    workfile* page_ = nullptr;
    VAR* vec_ = nullptr;
};

TEST_F(ImpulseProcedureTest, TheSheetOfATypedImpulseGivesTheSettingsOfTheView) {
    driver.Answer("Impulse Responses", kIdOk,
                  {ControlInput::Text(kImpPeriodsEdit, "4", 0), ControlInput::Text(kImpImpulsesEdit, "lry ibo", 0),
                   ControlInput::Text(kImpResponsesEdit, "lrm", 0)});
    TheCommandProcessor().Execute(vstring("DO_ V.IMPULSE"), nullptr, false);
    ASSERT_FALSE(ErrorPending()) << ErrorCode() << " " << CurrentError().subject.c_str();
    ASSERT_EQ(driver.Transcript().size(), 1u);
    ASSERT_TRUE(vec_->impulseSettings);
    const ImpRsp& settings = *vec_->impulseSettings;
    EXPECT_EQ(settings.periods, 4);
    // A VEC has no standard errors to offer.
    EXPECT_EQ(settings.errorMethod, kImpulseErrorsNone);
    EXPECT_EQ(settings.impulsesText, "lry ibo");
    EXPECT_EQ(settings.responsesText, "lrm");

    // The same choices typed draw one member per shock.
    OptionList options;
    options.Add("4");
    options.Add("M");
    std::unique_ptr<viewObject> view(RunImpulseView(*vec_, "lrm @ lry ibo", &options, 0));
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    auto* graph = dynamic_cast<Graph*>(view.get());
    ASSERT_NE(graph, nullptr);
    std::vector<Graph*> members;
    for (int i = 0; i < graph->GetChildCount(); ++i)
        if (auto* member = dynamic_cast<Graph*>(graph->GetChild(i))) members.push_back(member);
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(Titles(*members[0]), std::vector<std::string>{"Response of LRM to LRY"});
    EXPECT_EQ(Titles(*members[1]), std::vector<std::string>{"Response of LRM to IBO"});
    EXPECT_EQ(members[0]->GetElement(0)->name, "LRY");
    EXPECT_EQ(Titles(*graph), std::vector<std::string>{"Response to Cholesky One S.D. Innovations"});
}

}  // namespace
}  // namespace uitest
