// The status bar's fields in the frame: the path field names where OUTPUT
// sends output, and a double click on each field opens its command's
// dialog (the working directory, a database, a workfile).
#include <QDialog>
#include <QLabel>
#include <QTest>

#include <string>
#include <vector>

#include "frame_fixture.h"

namespace desktoptest {
namespace {

// Drives the status bar through its real label widgets: each pane's label is found by object name,
// then read or double-clicked. Results show up in the label's text, in the dialog names passed to
// the shown callback and in the messages Shown() holds. The callback has to be set before the
// double click, since it is what answers the dialog.
class StatusFieldsTest : public FrameTest {
protected:
    // Null when the frame has no label of that name, so tests assert on it before FieldText, which
    // dereferences it unchecked.
    QLabel* Field(int pane) const { return frame->findChild<QLabel*>(QString("status-pane-%1").arg(pane)); }
    std::string FieldText(int pane) const { return Field(pane)->text().toStdString(); }
};

TEST_F(StatusFieldsTest, ThePathFieldBeginsWithTheRedirectionWhileOutputGoesToAFile) {
    ASSERT_NE(Field(2), nullptr);
    // rfind from position 0 can match only at the start: it gives 0 for a text with this prefix,
    // npos otherwise.
    EXPECT_EQ(FieldText(2).rfind(" Path = ", 0), 0u) << FieldText(2);
    Type("output(t) \"" + home.Root() + "/results.txt\"");
    ASSERT_TRUE(Shown().empty()) << Shown().front();
    // The label carries the file's name without its folder, ahead of the path.
    EXPECT_EQ(FieldText(2).rfind("Output(T) = results.txt    Path = ", 0), 0u) << FieldText(2);
    Type("output off");
    EXPECT_EQ(FieldText(2).rfind(" Path = ", 0), 0u) << "the label goes with the redirection: " << FieldText(2);
}

TEST_F(StatusFieldsTest, ADoubleClickOnEachFieldOpensItsCommandsDialog) {
    struct Case {
        int pane;
        const char* dialog;
    } cases[] = {{2, "DIR_CHOOSE"}, {3, "DB_NewFile"}, {4, "FOpen95"}};
    std::vector<std::string> asked;
    frame->Dialogs().SetShownCallback([&](QDialog& shown, const std::string& name) {
        asked.push_back(name);
        // Rejecting ends the dialog as Cancel would, so no command goes through and the loop can
        // move on to the next pane.
        shown.reject();
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pane);
        // Emptied for each pane, so that front() below is the first dialog this double click
        // opened.
        asked.clear();
        QLabel* field = Field(c.pane);
        ASSERT_NE(field, nullptr);
        ASSERT_TRUE(field->isVisible());
        QTest::mouseDClick(field, Qt::LeftButton, Qt::NoModifier, field->rect().center());
        ASSERT_FALSE(asked.empty()) << "a dialog opened";
        EXPECT_EQ(asked.front(), c.dialog);
        EXPECT_TRUE(Shown().empty()) << "Cancel is no error: " << (Shown().empty() ? "" : Shown().front());
        Shown().clear();
    }
    // The message pane has no command: a double click there opens nothing.
    asked.clear();
    QLabel* message = frame->findChild<QLabel*>("status-message");
    ASSERT_NE(message, nullptr);
    QTest::mouseDClick(message, Qt::LeftButton, Qt::NoModifier, message->rect().center());
    EXPECT_TRUE(asked.empty());
}

TEST_F(StatusFieldsTest, AFolderChosenInThePathFieldsDialogBecomesTheWorkingDirectory) {
    const std::string folder = home.Root();
    frame->Dialogs().SetShownCallback([&](QDialog& shown, const std::string&) {
        auto* edit = shown.findChild<QWidget*>("control-1121");
        if (!edit) return shown.reject();
        // Ctrl+A selects what the edit already holds, so the typed folder replaces it instead of
        // being added to it.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, QString::fromStdString(folder));
        if (auto* ok = shown.findChild<QWidget*>("control-1")) QTest::mouseClick(ok, Qt::LeftButton);
    });
    QLabel* field = Field(2);
    ASSERT_NE(field, nullptr);
    QTest::mouseDClick(field, Qt::LeftButton, Qt::NoModifier, field->rect().center());
    EXPECT_TRUE(Shown().empty()) << (Shown().empty() ? "" : Shown().front());
    // The field spells the folder in lower case.
    EXPECT_EQ(Field(2)->text().toLower(), (" Path = " + QString::fromStdString(folder) + " ").toLower());
}

}  // namespace
}  // namespace desktoptest
