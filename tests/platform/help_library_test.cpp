// The help library's stand-in: the address it is started with names the
// help folder, and each display call hands the viewer the page of its
// context and topic, or the navigation page; nothing shows while it is not
// started.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/help_library.h"
#include "support/scoped_hook.h"

namespace {

std::vector<std::string>& Shown() {
    static std::vector<std::string> shown;
    return shown;
}

class HelpLibraryTest : public testing::Test {
protected:
    void SetUp() override { Shown().clear(); }
    void TearDown() override { WWHelp_Shutdown(); }
    static HelpViewerAccess Recorder() {
        HelpViewerAccess viewer;
        viewer.ShowHelpPage = [](const char* folder, const char* page) {
            Shown().push_back(std::string(folder) + "|" + page);
        };
        return viewer;
    }
    ScopedHook<RegisterHelpViewerAccess, GetHelpViewerAccess> viewer_{Recorder()};
};

TEST_F(HelpLibraryTest, TheAddressNamesTheHelpFolder) {
    struct Case {
        const char* address;
        const char* folder;
    } cases[] = {
        {"file:///opt/ostrel/Help Files", "/opt/ostrel/Help Files"},
        {"file:////opt/ostrel/Help Files/", "/opt/ostrel/Help Files"},
        {"file://C:/Ostrel/Help Files", "C:/Ostrel/Help Files"},
        {"/srv/help", "/srv/help"},
    };
    for (const Case& c : cases) {
        WWHelp_Startup(c.address);
        EXPECT_EQ(HelpLibraryFolder(), c.folder) << c.address;
    }
}

TEST_F(HelpLibraryTest, EachCallShowsItsPageOfTheStartedFolder) {
    WWHelp_DisplayHelpNavigation();
    WWHelp_DisplayHelpWithNavigation("reference", "objects_rtf");
    EXPECT_TRUE(Shown().empty()) << "nothing shows before the start";

    WWHelp_Startup("file:///opt/help");
    WWHelp_DisplayHelpWithNavigation("reference", "commands_rtf");
    WWHelp_DisplayHelpWithNavigation("user", "function_rtf");
    WWHelp_DisplayHelpNavigation();
    // A topic of no context is a page at the top of the folder.
    WWHelp_DisplayHelpWithNavigation("", "readme");
    const std::vector<std::string> expected = {"/opt/help|reference/commands_rtf.html",
                                               "/opt/help|user/function_rtf.html", "/opt/help|index.html",
                                               "/opt/help|readme.html"};
    EXPECT_EQ(Shown(), expected);

    WWHelp_Shutdown();
    WWHelp_DisplayHelpNavigation();
    EXPECT_EQ(Shown().size(), expected.size()) << "nothing shows after the shut-down";
    EXPECT_EQ(HelpLibraryFolder(), "");
}

}  // namespace
