// Shared set-up of the spool window tests: members of fixed pixel sizes,
// spools built from them, a spool window of a chosen client size over the
// fixed 96-dpi measure (9.6 pixels to a tenth of an inch), and the
// scripted driver of its input.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "../ui_fixture.h"
#include "core/objects/type_codes.h"
#include "graph/graph.h"
#include "output/spool/spool_object.h"
#include "output/output_front_end_access.h"
#include "ui/kit/canvas.h"
#include "ui/kit/event_driver.h"
#include "ui/spool/spool_dialogs.h"
#include "ui/spool/spool_tree.h"
#include "ui/spool/spool_view.h"
#include "ui/spool/spool_window.h"
#include "ui/table/table_window.h"

namespace spooltest {

// A member of a type with a fixed native size in pixels (its print size,
// which the spool measures members without a class of their own by).
class FakeView : public viewObject {
public:
    FakeView(int type, int width, int height) : type_(type), width_(width), height_(height) {}
    int GetTypeCode() const override { return type_; }
    int GetPrintWidth() const override { return width_; }
    int GetPrintHeight() const override { return height_; }
    viewObject* MakeFrozenCopy() override { return copyable ? new FakeView(type_, width_, height_) : nullptr; }
    bool copyable = true;

private:
    int type_, width_, height_;
};

// The front end registered now with the window kit's graphs: measured by
// their size in inches and drawn by the graph pane.
inline OutputFrontEndAccess WithKitGraphs() {
    OutputFrontEndAccess access = GetOutputFrontEndAccess();
    FillSpoolGraphServices(access);
    return access;
}

// A line graph of one series of n observations.
inline Graph* LineGraphOf(int n) {
    auto* graph = new Graph(nullptr);
    std::vector<double> values(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) values[static_cast<size_t>(i)] = (i % 7) - 3.0;
    std::vector<const double*> columns{values.data()};
    graph->AddDataLayers(0x10, 0, columns, n, nullptr);
    graph->PrepareLayers();
    return graph;
}

class SpoolWindowTest : public uitest::KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        RegisterOutputFrontEndAccess(OutputFrontEndAccess{});
    }
    void TearDown() override {
        if (window) {
            delete window;
            window = nullptr;
        }
        spools.clear();
        KitTest::TearDown();
    }

    // A named spool of n members of type `type` and w x h pixels, with the
    // flag word given (the tree off unless asked).
    SpoolViewObject* MakeSpool(int n, int type = kTypeTable, int w = 200, int h = 100, unsigned flags = 0x114) {
        auto spool = std::make_unique<SpoolViewObject>();
        spool->SetNameText("SP1");
        spool->SetFlags(flags);
        for (int i = 0; i < n; ++i) spool->InsertMember(new FakeView(type, w, h), -1, -1, false, true, nullptr);
        spools.push_back(std::move(spool));
        return spools.back().get();
    }
    // Opens the spool's window with a view of width x height client pixels
    // (the tree pane, when shown, comes out of the width).
    SpoolSubWin& Open(SpoolViewObject* spool, int width = 600, int height = 400) {
        window = new SpoolWindow(spool, nullptr);
        window->ShowViewCode(0, 0);
        view = window->View();
        view->MoveTo(0, window->BarHeight(), width, height);
        view->Rebuild(0, 0);
        return *view;
    }
    void Play(const std::vector<InputEvent>& script) {
        ScriptedEventDriver events(view, &view->Requests());
        events.Replay(script);
    }
    // The error shown last ("" when none), and forgets it.
    std::string ShownError() {
        std::string text = State().notices.empty() ? "" : State().notices.back();
        State().notices.clear();
        return text;
    }
    static uitest::KitState& State() { return uitest::State(); }

    std::vector<std::unique_ptr<SpoolViewObject>> spools;
    SpoolWindow* window = nullptr;
    SpoolSubWin* view = nullptr;
};

}  // namespace spooltest
