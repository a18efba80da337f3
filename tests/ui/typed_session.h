// A session as the command window runs it: the whole runtime started, a
// scripted front end that shows windows and answers dialogs, and the error
// messages the lines show collected. Lines are typed with Type. Each test
// starts over its own home's settings and database registry, and ends with
// every window, database and workfile it opened closed.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "command/program/program_executor.h"
#include "core/text/current_error.h"
#include "core/text/error_display.h"
#include "support/scoped_home.h"
#include "support/scoped_hook.h"
#include "fresh_runtime.h"
#include "ui/kit/dialog.h"
#include "ui/kit/frontend.h"
#include "ui/shell/ostrel_startup.h"

class TypedSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        runtime_.emplace();
        ErrorDisplay display = GetErrorDisplay();
        display.ShowMessageDialog = [](void*, const char*, const char* text) { Shown().push_back(text); };
        display_.emplace(display);
        SetFrontend(&frontend);
        Shown().clear();
        ClearError();
    }
    void TearDown() override {
        frontend.SetCanAsk(false);
        runtime_.reset();
        SetFrontend(nullptr);
        display_.reset();
        ClearError();
    }
    // Runs a typed line; the error it showed, "" when none.
    std::string Type(const std::string& line) {
        Shown().clear();
        ExecuteCommandWindowLine(vstring(line.c_str()));
        ClearError();
        return Shown().empty() ? std::string() : Shown().back();
    }
    // The view a typed line opens (its options typed), "" when none; the
    // line must show no error.
    std::string TypedView(const std::string& line) {
        frontend.ClearWindowsAndStatus();
        EXPECT_EQ(Type(line), "") << line;
        return LastView();
    }
    // The view a line opens after its dialogs took the answers, each of
    // which must be asked for.
    std::string AnsweredView(const std::string& line, std::initializer_list<ScriptedAnswer> answers) {
        frontend.ClearWindowsAndStatus();
        for (const ScriptedAnswer& answer : answers) frontend.Answer(answer);
        EXPECT_EQ(Type(line), "") << line;
        EXPECT_EQ(frontend.PendingAnswers(), 0u) << line << ": not every answer was asked for";
        return LastView();
    }
    // The text of the last window opened, "" when none opened.
    std::string LastView() const {
        for (auto it = frontend.Windows().rbegin(); it != frontend.Windows().rend(); ++it)
            if (it->event == ScriptedFrontend::ShownWindow::kOpened) return it->text;
        return "";
    }
    static std::vector<std::string>& Shown() {
        static std::vector<std::string> shown;
        return shown;
    }

    ScopedHome home;
    std::optional<FreshRuntime> runtime_;
    ScriptedFrontend frontend;
    std::optional<ScopedHook<RegisterErrorDisplay, GetErrorDisplay>> display_;
};
