// DELETE(FORCE) and object commands on expressions run as program lines on
// the smallest page.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "command/command_startup.h"
#include "command/commands/object_routing.h"
#include "command/program_runner.h"
#include "core/objects/object_header.h"
#include "core/objects/program_objects_access.h"
#include "core/objects/text_object.h"
#include "core/text/current_error.h"
#include "expr/expr_startup.h"
#include "data/series/series.h"
#include "workfile/pages/workfile.h"
#include "statement_fixture.h"
#include "support/scoped_hook.h"

namespace {

using ObjectCommandLines = StatementTest;

// An object that carries its own protection (a flag read back from a file)
// stays on DELETE and goes on DELETE(FORCE); the page's own C stays even
// then.
TEST_F(ObjectCommandLines, ForceTakesAwayOnlyAnObjectsOwnProtection) {
    StartCommand();
    auto* x = new series("X", 1, 1, kSeriesStored);
    x->SetFlagByte(kDisplayFlagByte, 0x1);
    EXPECT_EQ(RunProgramText("delete.prg", "delete x\n"), 1);
    ClearError();
    EXPECT_EQ(Find("X"), x);
    EXPECT_EQ(RunProgramText("delete.prg", "delete(force) x\n"), 0);
    EXPECT_EQ(Find("X"), nullptr);
    EXPECT_EQ(RunProgramText("delete.prg", "delete(force) c\n"), 1);
    ClearError();
    EXPECT_NE(Find("C"), nullptr);
}

// The automatic series made for an object command on an expression goes
// with the command's result, unless something else still holds it.
TEST_F(ObjectCommandLines, AnObjectCommandOnAnExpressionLeavesNoAutomaticSeriesBehind) {
    StartExpr();
    StartCommand();
    page_.reset();
    page_.emplace(3);
    auto* x = new series("X", 1, 1, kSeriesStored);
    for (int obs = 0; obs < 3; ++obs) x->SetValue(obs, obs + 1);
    workfile& page = page_->Page();
    auto cached = [&page] { return page.autoSeries ? page.autoSeries->Count() : 0; };
    const int before = cached();
    EXPECT_EQ(RunProgramText("do.prg", "do log(x).sheet\ndo x(-1).label\n"), 0);
    EXPECT_EQ(cached(), before);

    series* held = page.GetAutoSeries("LOG(X)", true, false, nullptr);
    ASSERT_NE(held, nullptr);
    held->TakeReference();
    EXPECT_EQ(RunProgramText("do.prg", "do log(x).sheet\n"), 0);
    EXPECT_EQ(cached(), before + 1);
    EXPECT_EQ(page.GetAutoSeries("LOG(X)", true, false, nullptr), held);
    held->DropReference();
}

// A series with two views that fail part way: PARTIAL keeps what it made
// for the user, FAILED does not.
class PartialViewSeries : public series {
public:
    using series::series;
    static constexpr int kPartial = 150, kFailed = 151;
    int ViewCodeFromWord(const char* word) override {
        if (std::strcmp(word, "PARTIAL") == 0) return kPartial;
        if (std::strcmp(word, "FAILED") == 0) return kFailed;
        return series::ViewCodeFromWord(word);
    }
    int ViewTakesArguments(int code) const override {
        return code == kPartial || code == kFailed ? 1 : series::ViewTakesArguments(code);
    }
    viewObject* RunProc(int* code, const OptionList& options, const vstring& arguments) override {
        if (*code != kPartial && *code != kFailed) return series::RunProc(code, options, arguments);
        auto* view = new TextObject();
        if (*code == kPartial) KeepViewWithPendingError(view);
        SetError(kErrorNearSingular);
        return view;
    }
};

std::vector<std::unique_ptr<viewObject>> shownViews;
int errorWhenShown = -1;
TBaseWindow* TakeShownView(nobject*, viewObject* view, int) {
    errorWhenShown = ErrorCode();
    shownViews.emplace_back(view);
    static int window;
    return reinterpret_cast<TBaseWindow*>(&window);
}

// A view returned with its error is dropped, unless it keeps what was made
// before the failing step: then it is shown first, and the error still
// counts.
TEST_F(ObjectCommandLines, AViewKeptWithItsErrorIsShownBeforeTheError) {
    StartCommand();
    new PartialViewSeries("X", 1, 1, kSeriesStored);
    ObjectWindowAccess windows = GetObjectWindowAccess();
    windows.ShowObjectWindow = TakeShownView;
    ScopedHook<RegisterObjectWindowAccess, GetObjectWindowAccess> showing(windows);
    shownViews.clear();
    EXPECT_EQ(RunProgramText("partial.prg", "x.failed\n"), 1);
    ClearError();
    EXPECT_TRUE(shownViews.empty());
    EXPECT_EQ(RunProgramText("partial.prg", "x.partial\n"), 1);
    ClearError();
    ASSERT_EQ(shownViews.size(), 1u);
    EXPECT_EQ(errorWhenShown, 0);
    shownViews.clear();
}

}  // namespace
