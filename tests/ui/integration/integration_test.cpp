// The program on the desktop: the desktop entry and the mime package as
// desktop-file-validate and xmllint read them, an older open command of
// this program rewritten while another program's association waits for
// REASSOCIATE, drops refused while one waits or a computation pumps
// messages, the commands of dropped files, the clipboard's data by format
// name, and registry paths with a component too long.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "core/text/current_error.h"
#include "core/text/vstring.h"
#include "platform/clipboard.h"
#include "platform/event_queue.h"
#include "support/scoped_home.h"
#include "ui/integration/document_types.h"
#include "ui/integration/drop_target.h"
#include "ui/integration/ole_data_object.h"
#include "ui/integration/registry_paths.h"
#include "ui/kit/status_bar.h"
#include "ui/ui_fixture.h"

namespace uitest {
namespace {

// Gives each test a scoped home directory of its own, with XDG_DATA_HOME pointing inside it and a
// fixed registered program path, so that desktop entries, mime packages and associations are
// written there and not into the developer's real data directory. The program path, the pending
// drop commands, the event queue and the environment outlive a test object, so TearDown has to put
// each of them back.
class DesktopTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        home_.emplace();
        const char* data = std::getenv("XDG_DATA_HOME");
        // The value is copied before setenv runs, because the pointer from getenv may no longer be
        // valid afterwards. An unset optional means the variable did not exist, which TearDown
        // restores with unsetenv rather than with an empty value.
        if (data) savedDataHome_ = data;
        ::setenv("XDG_DATA_HOME", home_->Path("data").c_str(), 1);
        SetRegisteredProgramPath("/usr/bin/ostrel");
    }
    void TearDown() override {
        SetRegisteredProgramPath("");
        if (savedDataHome_) ::setenv("XDG_DATA_HOME", savedDataHome_->c_str(), 1);
        else ::unsetenv("XDG_DATA_HOME");
        while (!PendingDropCommands().empty()) RunPendingDropCommands();
        // Events still queued, such as the timer of a drop, would otherwise be the first thing
        // TakeEvent returns in the next test.
        platform::Event event;
        while (platform::TakeEvent(&event)) {
        }
        // The home goes only after the pending commands have run, since those commands name files
        // inside it.
        home_.reset();
        KitTest::TearDown();
    }
    // Runs a shell command and returns what it printed. popen captures standard output alone, so
    // 2>&1 adds the error stream and a tool's complaints show up in the result. The status is the
    // raw value from pclose: 0 for a normal exit with code 0, and -1 if the pipe could not be
    // opened.
    static std::string Run(const std::string& command, int* status = nullptr) {
        std::string output;
        FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
        char buffer[1024];
        size_t n = 0;
        while (pipe && (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
        const int code = pipe ? ::pclose(pipe) : -1;
        if (status) *status = code;
        return output;
    }
    static bool HasTool(const char* name) {
        return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
    }
    // Returns the value of the first "key=" that begins a line. The search includes the preceding
    // newline, so a longer key ending in the same letters does not match, and neither does the
    // very first line of the text. With Exec found at offset 30, the value starts at 30 + 4 + 2 =
    // 36, past the newline and the equals sign. A missing key and an empty value both give "".
    static std::string Line(const std::string& text, const std::string& key) {
        const size_t at = text.find("\n" + key + "=");
        if (at == std::string::npos) return "";
        const size_t start = at + key.size() + 2;
        return text.substr(start, text.find('\n', start) - start);
    }
    std::optional<ScopedHome> home_;

private:
    std::optional<std::string> savedDataHome_;
};

// The three program paths cover the quoting of Exec: a plain path stays bare, a space calls for
// double quotes, and inside the quotes a percent sign is doubled and a dollar sign gets a
// backslash. The %f at the end stays single because it is the field code for the file.
TEST_F(DesktopTest, TheEntryAndThePackagePassTheDesktopsOwnChecks) {
    struct Case {
        const char* program;
        const char* exec;
    } cases[] = {
        {"/usr/bin/ostrel", "/usr/bin/ostrel --gui %f"},
        {"/opt/My Tools/ostrel", "\"/opt/My Tools/ostrel\" --gui %f"},
        {"/opt/50%/$HOME/ostrel", "\"/opt/50%%/\\$HOME/ostrel\" --gui %f"},
    };
    for (const Case& c : cases) {
        // Registering again must replace the Exec line left by the previous case, even without
        // forcing associations.
        SetRegisteredProgramPath(c.program);
        RegisterDocumentTypes(false);
        const std::string entry = ScopedHome::ReadFile(DesktopEntryPath());
        EXPECT_EQ(Line(entry, "Exec"), c.exec);
        EXPECT_EQ(Line(entry, "Categories"), "Science;Math;");
        EXPECT_EQ(Line(entry, "MimeType"),
                  "application/x-ostrel-workfile;application/x-ostrel-program;application/x-ostrel-database;");
        if (HasTool("desktop-file-validate")) {
            int status = 0;
            // desktop-file-validate ostrel.desktop: silent when valid.
            const std::string said = Run("desktop-file-validate " + DesktopEntryPath(), &status);
            EXPECT_EQ(status, 0) << said;
            EXPECT_EQ(said, "") << c.program;
        }
    }
    // GTEST_SKIP leaves the test at once, so it stands after the checks that need no xmllint.
    if (!HasTool("xmllint")) GTEST_SKIP() << "xmllint (libxml2-utils) is not installed";
    int status = 0;
    // With --noout a well-formed file prints nothing, so any text here is a parse error.
    EXPECT_EQ(Run("xmllint --noout " + MimePackagePath(), &status), "");
    EXPECT_EQ(status, 0);
    // xmllint --xpath: the globs of the six extensions, the index files
    // under one type.
    const std::string globs =
        Run("xmllint --xpath \"//*[local-name()='glob']/@pattern\" " + MimePackagePath());
    // The quotes are part of the search because xmllint prints pattern="*.o0"; they make the whole
    // pattern match and not a piece of a longer one.
    for (const char* glob : {"*.wf1", "*.prg", "*.odb", "*.o0", "*.o1a", "*.o1b"})
        EXPECT_NE(globs.find(std::string("\"") + glob + "\""), std::string::npos) << globs;
    // Four types: the three of the entry's MimeType line and the index file type, which that line
    // leaves out.
    EXPECT_EQ(Run("xmllint --xpath \"count(//*[local-name()='mime-type'])\" " + MimePackagePath()), "4\n");
    EXPECT_EQ(Run("xmllint --xpath \"string(//*[@type='application/x-ostrel-indexfile']/*[local-name()='comment'])\" " +
                  MimePackagePath()),
              "Ostrel Index File\n");
}

TEST_F(DesktopTest, AnOlderCommandIsRewrittenAndAnotherProgramKeepsItsTypeUntilReassociate) {
    const std::string applications = home_->Path("data/applications/");
    ScopedHome::WriteFile(applications + "ostrel-old.desktop",
                          "[Desktop Entry]\nType=Application\nName=Ostrel 7\nExec=/usr/bin/ostrel %f\n");
    ScopedHome::WriteFile(applications + "gedit.desktop",
                          "[Desktop Entry]\nType=Application\nName=Editor\nExec=gedit %U\n");
    // The database type is left out on purpose, so that one registration meets all three
    // situations: a type held by an older entry of this program, one held by another program, and
    // one held by nobody.
    const std::string apps = "[Default Applications]\napplication/x-ostrel-workfile=ostrel-old.desktop\n"
                             "application/x-ostrel-program=gedit.desktop\n";
    ScopedHome::WriteFile(MimeAppsListPath(), apps);
    RegisterDocumentTypes(false);
    // The old entry is recognised by its command, /usr/bin/ostrel, which is the registered program
    // path; its file name differs from the current entry's.
    EXPECT_EQ(Line(ScopedHome::ReadFile(applications + "ostrel-old.desktop"), "Exec"), "/usr/bin/ostrel --gui %f");
    EXPECT_EQ(Line(ScopedHome::ReadFile(applications + "gedit.desktop"), "Exec"), "gedit %U");
    const std::string after = ScopedHome::ReadFile(MimeAppsListPath());
    EXPECT_EQ(Line(after, "application/x-ostrel-workfile"), "ostrel-old.desktop");
    EXPECT_EQ(Line(after, "application/x-ostrel-program"), "gedit.desktop");
    EXPECT_EQ(Line(after, "application/x-ostrel-database"), "ostrel.desktop");
    // Forcing moves all the associations to ostrel.desktop, including the one the older entry had
    // kept. The other program's own entry file still stays as it was.
    ReassociateDocumentTypes();
    const std::string forced = ScopedHome::ReadFile(MimeAppsListPath());
    EXPECT_EQ(Line(forced, "application/x-ostrel-workfile"), "ostrel.desktop");
    EXPECT_EQ(Line(forced, "application/x-ostrel-program"), "ostrel.desktop");
    EXPECT_EQ(Line(ScopedHome::ReadFile(applications + "gedit.desktop"), "Exec"), "gedit %U");
}

TEST_F(DesktopTest, DroppedFilesBecomeOneCommandEachQuoted) {
    const std::string workfile = home_->Path("data sets/gdp.wf1"), program = home_->Path("run me.prg");
    ScopedHome::WriteFile(workfile, "x");
    ScopedHome::WriteFile(program, "x");
    ScopedHome::WriteFile(home_->Path("odd\"name.wf1"), "x");
    // The second path goes through "data sets/.." and must come out normalised as "run me.prg" in
    // its command. The third is dropped from the list without making the whole drop fail.
    OleDataObject data({workfile, home_->Path("data sets/../run me.prg"), home_->Path("odd\"name.wf1")});
    OXDropTarget& target = TheDropTarget();
    EXPECT_EQ(target.DragEnter(data), kDropEffectCopy);
    EXPECT_TRUE(target.DragInProgress());
    EXPECT_EQ(target.Drop(data), kDropEffectCopy);
    EXPECT_FALSE(target.DragInProgress());
    // The long path in double quotes; a name with a double quote gives none.
    EXPECT_EQ(PendingDropCommands(),
              (std::vector<std::string>{"OPEN(HISTORY) \"" + workfile + "\"", "RUN \"" + program + "\""}));
    // A second drop before the first ran is refused and changes nothing.
    OleDataObject second({workfile});
    EXPECT_EQ(target.DragEnter(second), kDropEffectNone);
    EXPECT_EQ(target.Drop(second), kDropEffectNone);
    EXPECT_EQ(PendingDropCommands().size(), 2u);
    // Data without file names is refused too.
    EXPECT_EQ(target.DragEnter(OleDataObject("<clipboard>")), kDropEffectNone);
    target.DragLeave();
    // The timer runs the commands from the message loop.
    platform::Event event;
    // The accepted drop has queued this event; the refused ones before it leave the commands
    // alone.
    ASSERT_TRUE(platform::TakeEvent(&event));
    EXPECT_EQ(event.message, platform::kMsgTimer);
    EXPECT_EQ(event.wParam, kDropTimerId);
    platform::DispatchEvent(event);
    EXPECT_TRUE(PendingDropCommands().empty());
    // The files hold only "x", so running the commands may leave an error behind; it is cleared
    // before going on.
    ClearError();
    // The same data that was refused above is accepted now that the list of pending commands is
    // empty.
    EXPECT_EQ(target.DragEnter(second), kDropEffectCopy);
    target.DragLeave();
}

void EnterDuringPump(const platform::Event&);
// The dispatcher is a plain function without a context argument, so its input and its result
// travel through these two variables. The start value -1 shows whether it was called at all.
int effectDuringPump = -1;
// Not owned. It must point to a live object whenever the dispatcher can run, as it is dereferenced
// unchecked.
const OleDataObject* pumpData = nullptr;
void EnterDuringPump(const platform::Event&) { effectDuringPump = TheDropTarget().DragEnter(*pumpData); }

TEST_F(DesktopTest, ADropWhileAComputationPumpsMessagesIsRefused) {
    const std::string workfile = home_->Path("gdp.wf1");
    ScopedHome::WriteFile(workfile, "x");
    OleDataObject data({workfile});
    pumpData = &data;
    platform::SetEventDispatcher(EnterDuringPump);
    // The pump needs an event to hand out; dispatching this one calls DragEnter from inside
    // PumpMessages.
    platform::PostEvent(platform::Event{platform::kMsgPaint, 0, 0});
    PumpMessages();
    StartStatusBarService();
    EXPECT_EQ(effectDuringPump, kDropEffectNone);
    // Drop judges the state afresh: it accepts although the last DragEnter was refused. The
    // command it leaves pending is run by TearDown.
    EXPECT_EQ(TheDropTarget().Drop(data) == kDropEffectCopy, true) << "taken once the computation is over";
    pumpData = nullptr;
}

TEST_F(DesktopTest, TheClipboardsDataIsAskedForByFormatName) {
    platform::SetClipboardText("1.5\t2.5");
    platform::AddClipboardNamedFormat("CSV", "1.5,2.5");
    OleDataObject clipboard("<Clipboard>");
    ASSERT_TRUE(clipboard.HasData());
    std::string data;
    double changed = 0;
    EXPECT_EQ(clipboard.GetNamedData("text", &data, &changed), 1);
    EXPECT_EQ(data, "1.5\t2.5");
    // The clipboard reports -1 as its change time; the variable began at 0, so the call did write
    // it. The next call shows that a null pointer is accepted there.
    EXPECT_EQ(changed, -1);
    EXPECT_EQ(clipboard.GetNamedData("CSV", &data, nullptr), 1);
    EXPECT_EQ(data, "1.5,2.5");
    EXPECT_EQ(clipboard.HasNamedFormat("FileName"), 0);
    EXPECT_FALSE(OleDataObject("file:/tmp/x").HasData());
    // The clipboard is shared by the whole process and this fixture's TearDown does not empty it.
    platform::EmptyClipboard();
}

TEST_F(DesktopTest, RegistryPathsTakeComponentsOfAtMost127Characters) {
    // The two lengths lie on either side of the limit, so an error of one in the comparison fails
    // a case.
    const std::string longest(127, 'k'), tooLong(128, 'k');
    struct Case {
        std::string path;
        int written;
    } cases[] = {
        {"HKCU\\Software\\" + longest, 1},
        {"HKCU\\Software\\" + tooLong, 0},
        {"HKEY_CURRENT_USER\\Software\\Halbrook Numeric Systems\\Ostrel", 1},
        {"HKLM\\a\\b\\c\\d\\e\\f\\g", 1},    // 8 components: written, too deep to read
        {"HKLM\\a\\b\\c\\d\\e\\f\\g\\h", 0}, // 9
        {"HKXX\\Software", 0},
        {"HKCU\\\\Software", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WriteRegistryString(c.path.c_str(), "Value", "text", 4), c.written) << c.path;
        char buffer[16] = "";
        const int read = ReadRegistryString(c.path.c_str(), "Value", buffer, sizeof buffer);
        // Reading allows one level less than writing. The path ending in g has seven backslashes,
        // hence eight components: it is written, but 7 < 7 is false and the read must return 0.
        // The one ending in h has nine and is refused by both.
        const bool readable = c.written && std::count(c.path.begin(), c.path.end(), '\\') < 7;
        EXPECT_EQ(read, readable ? 1 : 0) << c.path;
        if (readable) {
            EXPECT_STREQ(buffer, "text");
        }
    }
    vstring value;
    EXPECT_TRUE(WriteRegistryValue("HKCU\\Software\\Test", "Name", vstring("abc")));
    EXPECT_TRUE(ReadRegistryValue("HKCU\\Software\\Test", "Name", value));
    EXPECT_STREQ(value.c_str(), "abc");
    // A name that was never written under an existing key gives false, not an empty string with
    // success.
    EXPECT_FALSE(ReadRegistryValue("HKCU\\Software\\Test", "Missing", value));
}

}  // namespace
}  // namespace uitest
