// The desktop frame over the whole runtime: the frame and its front end are
// current, Qt's events run from the platform pump, lines are typed into the
// command strip with QTest, and the messages errors show are collected.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/text/error_display.h"
#include "desktop/desktop_frame.h"
#include "support/scoped_home.h"
#include "support/scoped_hook.h"

class QListWidget;

namespace desktoptest {

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Types the line at the end of the command strip and presses Enter.
    void Type(const std::string& line);
    // The messages errors showed since the test began.
    static std::vector<std::string>& Shown();
    // The window of a caption ("Equation: UNTITLED ..."), null when none.
    TBaseWindow* WindowCaptioned(const std::string& start) const;
    // Double-clicks the row of a workfile list that holds the object's
    // name (its user data); false when no row does.
    static bool DoubleClickListed(QListWidget* list, const std::string& name);

    ScopedHome home;
    std::unique_ptr<DesktopFrame> frame;
    std::unique_ptr<DesktopFrontend> frontend;
    std::optional<ScopedHook<RegisterErrorDisplay, GetErrorDisplay>> display;
};

}  // namespace desktoptest
