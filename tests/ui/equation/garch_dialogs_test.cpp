// MAKEGARCH typed in the command window: without a name (or, for the
// component model, without the permanent name) it asks for the names, the
// permanent field enabled for the component model only; Cancel makes
// nothing; typed names ask nothing.
#include <gtest/gtest.h>

#include <string>

#include "../../estimation/equation/garch_data.h"
#include "core/objects/current_page.h"
#include "data/series/series.h"
#include "ui/equation/garch_dialogs.h"
#include "../typed_session.h"
#include "workfile/pages/workfile.h"

namespace {

class GarchDialogsTest : public TypedSessionTest {
protected:
    void SetUp() override {
        TypedSessionTest::SetUp();
        Type("wfcreate u 600");
        Type("vector(600) v");
        for (int start = 0; start < kGarchObservations; start += 60) {
            std::string line = "v.fill(o=" + std::to_string(start + 1) + ")";
            for (int i = start; i < start + 60; ++i) line += (i == start ? " " : ", ") + std::to_string(kGarchData[i]);
            Type(line);
        }
        Type("series y");
        Type("mtos(v, y)");
        Type("equation eg.arch(1, 1, backcast=1) y c");
        Type("equation ec.arch(1, 1, cgarch, backcast=1) y c");
        frontend.ClearWindowsAndStatus();
    }
    static bool Exists(const char* name) {
        workfile* page = ActivePageOf(GetCurrentWorkfile());
        const bool found = page && dynamic_cast<series*>(page->FindObject(name, 0, false));
        ClearError();
        return found;
    }
};

TEST_F(GarchDialogsTest, WithoutANameItAsksAndMakesTheNamedSeries) {
    frontend.Answer("EQ_MAKEGARCH", kIdOk, {ControlInput::Text(kConditionalVarianceEdit, "gv")});
    Type("eg.makegarch");
    ASSERT_EQ(frontend.Transcript().size(), 1u);
    const ShownDialog& shown = frontend.Transcript()[0];
    EXPECT_EQ(shown.caption, "Make GARCH Variance");
    EXPECT_EQ(shown.TextOf(kConditionalVarianceEdit), "GARCH01") << "the free name it offers";
    bool permanentEnabled = true;
    for (const DialogControl& control : shown.pages.at(0).controls)
        if (control.id == kPermanentComponentEdit) permanentEnabled = control.enabled;
    EXPECT_FALSE(permanentEnabled) << "a GARCH model has no permanent component";
    EXPECT_TRUE(Exists("GV"));
    EXPECT_FALSE(Exists("GARCH01"));
}

TEST_F(GarchDialogsTest, CancelMakesNothingAndTypedNamesAskNothing) {
    frontend.Answer("EQ_MAKEGARCH", kIdCancel);
    Type("eg.makegarch");
    EXPECT_FALSE(Exists("GARCH01"));
    EXPECT_EQ(frontend.PendingAnswers(), 0u);
    frontend.ClearTranscript();
    Type("eg.makegarch gv2");
    Type("ec.makegarch cv @ pv");
    EXPECT_TRUE(frontend.Transcript().empty());
    EXPECT_TRUE(Exists("GV2"));
    EXPECT_TRUE(Exists("PV"));
}

// Typed, the new series opens in its window (both series of the component
// model go to an untitled group, which the window kit opens only once it
// opens unnamed objects); each says where it came from.
TEST_F(GarchDialogsTest, TheNewSeriesOpenInAWindow) {
    frontend.ClearWindowsAndStatus();
    EXPECT_EQ(Type("eg.makegarch gw"), "");
    bool opened = false;
    for (const auto& window : frontend.Windows())
        opened = opened || (window.event == ScriptedFrontend::ShownWindow::kOpened &&
                            (window.caption + window.text).find("GW") != std::string::npos);
    EXPECT_TRUE(opened);
    EXPECT_EQ(Type("ec.makegarch cw @ pw"), "");
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    auto* gw = dynamic_cast<series*>(page->FindObject("GW", 0, false));
    auto* pw = dynamic_cast<series*>(page->FindObject("PW", 0, false));
    ASSERT_TRUE(gw && pw && page->FindObject("CW", 0, false));
    EXPECT_STREQ(gw->GetDescriptionText().c_str(), "Conditional Variance from equation EG");
    EXPECT_STREQ(pw->GetDescriptionText().c_str(), "Permanent Conditional Variance from equation EC");
}

TEST_F(GarchDialogsTest, TheComponentModelAsksForTheMissingPermanentName) {
    frontend.Answer("EQ_MAKEGARCH", kIdOk, {ControlInput::Text(kPermanentComponentEdit, "perm")});
    Type("ec.makegarch cvar");
    ASSERT_EQ(frontend.Transcript().size(), 1u);
    EXPECT_EQ(frontend.Transcript()[0].TextOf(kConditionalVarianceEdit), "CVAR");
    EXPECT_TRUE(Exists("CVAR"));
    EXPECT_TRUE(Exists("PERM"));
}

}  // namespace
