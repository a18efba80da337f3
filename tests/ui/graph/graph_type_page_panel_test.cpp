// The Type page of "Graph Options" over the whole runtime: while the
// current page is a panel of several cross-sections, which breaks samples
// between them, a graph offers the sample-break choices even when its own
// sample has no gap; on a plain dated page such a graph does not.
#include <gtest/gtest.h>

#include <string>

#include "graph/graph.h"
#include "../typed_session.h"
#include "ui/graph/graph_options_sheet.h"
#include "ui/graph/type_frame_pages.h"
#include "workfile/pages/workfile.h"

namespace {

class GraphTypePagePanel : public TypedSessionTest {
protected:
    // Whether the Type page showed its sample-break combo for the graph.
    bool OffersSampleBreaks(Graph* graph, const char* name) {
        frontend.ClearTranscript();
        // Shown on the Type page (the first), which a click there opens.
        frontend.Answer("Graph Options", kIdCancel, {ControlInput::Value(kTypeList, 0, 0)});
        ShowGraphOptionsDialog(graph, nullptr, -1);
        bool shown = false, found = false;
        for (const ShownDialog& dialog : frontend.Transcript())
            for (const ShownDialog::Page& page : dialog.pages)
                for (const DialogControl& control : page.controls)
                    if (control.id == kTypeSampleCombo) {
                        found = true;
                        shown = shown || control.visible;
                    }
        EXPECT_TRUE(found) << name << ": the Type page is part of the sheet";
        return shown;
    }
};

TEST_F(GraphTypePagePanel, APanelPageOffersSampleBreaksWithoutGapsInTheSample) {
    ASSERT_EQ(Type("wfcreate(wf=pl, page=years) a 2000 2004"), "");
    ASSERT_EQ(Type("series y = @trend"), "");
    ASSERT_EQ(Type("line(n=plain) y"), "");
    auto* graph = dynamic_cast<Graph*>(ActivePageOf(GetCurrentWorkfile())->FindObject("PLAIN", 0, false));
    ASSERT_NE(graph, nullptr);
    EXPECT_FALSE(OffersSampleBreaks(graph, "on the dated page"));
    // Typed, PAGECREATE shows its dialog first; a program makes the page at once.
    const std::string program = home.Path("panel_page.prg");
    ScopedHome::WriteFile(program, "pagecreate(page=panel) a 2000 2004 3\n");
    ASSERT_EQ(Type("run \"" + program + "\""), "");
    ASSERT_TRUE(ActivePageOf(GetCurrentWorkfile())->IsPanel()) << ActivePageOf(GetCurrentWorkfile())->GetNameChars();
    EXPECT_TRUE(OffersSampleBreaks(graph, "on the panel page"));
}

}  // namespace
