// The desktop tests' application object, QTest user and record comparison.
#include "desktop_fixture.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <cstdlib>

#include "desktop/qt_dialog_driver.h"

namespace desktoptest {

// Starts Qt once for the process, plays a scripted answer into a live dialog as mouse and key
// events, and compares two dialog records field by field. PlayAnswer finds its widgets by the
// names ControlWidgetName makes from control ids: PageOf brings the right tab to the front, then
// Find looks for the typed widget on that page. The comparison goes down from record to pages,
// controls and changes, checking sizes before it indexes both sides. QtApp has to run before a
// widget is made, since Qt needs its application object first.
QApplication& QtApp() {
    static QApplication* application = [] {
        // Has to come before the constructor below, which reads the variable to choose its
        // platform plugin.
        if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
        // QApplication keeps a reference to argc and uses argv for as long as it lives, so these
        // are static rather than locals of the lambda.
        static int argc = 1;
        static char name[] = "desktop_tests";
        static char* argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    return *application;
}

namespace {

QWidget* PageOf(QDialog& shown, int page) {
    auto* tabs = shown.findChild<QTabWidget*>("sheet-tabs");
    if (!tabs) return &shown;
    // A negative page keeps whichever tab is current, and the current tab is not clicked again.
    if (page >= 0 && tabs->currentIndex() != page) {
        QTabBar* bar = tabs->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page).center());
    }
    return tabs->currentWidget();
}

template <class T>
T* Find(QWidget* where, int id) {
    T* widget = where->findChild<T*>(QString::fromStdString(ControlWidgetName(id)));
    // An EXPECT, because ASSERT cannot be used in a function that returns a value; callers test
    // for null.
    EXPECT_NE(widget, nullptr) << "no widget of control " << id;
    return widget;
}

}  // namespace

void PlayAnswer(QDialog& shown, const ScriptedAnswer& answer) {
    for (const ControlInput& input : answer.inputs) {
        QWidget* page = PageOf(shown, input.page);
        if (!input.isValue) {
            auto* edit = Find<QLineEdit>(page, input.id);
            if (!edit) return;
            QTest::mouseClick(edit, Qt::LeftButton);
            edit->setFocus();
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            // Typing an empty string sends no keys and would leave the selected old text in place,
            // so Delete removes it.
            if (input.text.empty()) QTest::keyClick(edit, Qt::Key_Delete);
            else QTest::keyClicks(edit, QString::fromStdString(input.text));
            continue;
        }
        auto* combo = Find<QComboBox>(page, input.id);
        if (!combo) return;
        // The popup has to be open before the item's rectangle is asked for, as the click below
        // needs the item laid out.
        combo->showPopup();
        QAbstractItemView* view = combo->view();
        const QRect item = view->visualRect(view->model()->index(input.value, 0));
        // visualRect gives viewport coordinates, so the viewport gets the click and not the view.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
    }
    if (answer.button == kIdCancel) {
        QTest::keyClick(&shown, Qt::Key_Escape);
        return;
    }
    auto* button = shown.findChild<QPushButton*>(QString::fromStdString(ControlWidgetName(answer.button)));
    ASSERT_NE(button, nullptr) << "no button " << answer.button;
    QTest::mouseClick(button, Qt::LeftButton);
}

namespace {

void ExpectSameControls(const std::vector<DialogControl>& a, const std::vector<DialogControl>& b,
                        const std::string& where) {
    // Leaves only this function when the sizes differ; the caller goes on with the next page or
    // change.
    ASSERT_EQ(a.size(), b.size()) << where;
    for (size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(where + " control " + std::to_string(a[i].id));
        EXPECT_EQ(a[i].id, b[i].id);
        EXPECT_EQ(a[i].kind, b[i].kind);
        EXPECT_EQ(a[i].text, b[i].text);
        EXPECT_EQ(a[i].value, b[i].value);
        EXPECT_EQ(a[i].enabled, b[i].enabled);
        EXPECT_EQ(a[i].visible, b[i].visible);
        EXPECT_EQ(a[i].textLimit, b[i].textLimit);
        EXPECT_EQ(a[i].rect, b[i].rect);
        EXPECT_EQ(a[i].items, b[i].items);
    }
}

}  // namespace

void ExpectSameRecord(const ShownDialog& scripted, const ShownDialog& shown) {
    EXPECT_EQ(scripted.templateName, shown.templateName);
    EXPECT_EQ(scripted.caption, shown.caption);
    EXPECT_EQ(scripted.endCode, shown.endCode);
    ASSERT_EQ(scripted.pages.size(), shown.pages.size());
    for (size_t i = 0; i < scripted.pages.size(); ++i) {
        EXPECT_EQ(scripted.pages[i].index, shown.pages[i].index);
        ExpectSameControls(scripted.pages[i].controls, shown.pages[i].controls, "page " + std::to_string(i));
    }
    ASSERT_EQ(scripted.changes.size(), shown.changes.size());
    for (size_t i = 0; i < scripted.changes.size(); ++i) {
        const ShownDialog::Change& a = scripted.changes[i];
        const ShownDialog::Change& b = shown.changes[i];
        SCOPED_TRACE("change " + std::to_string(i) + " of control " + std::to_string(a.id));
        EXPECT_EQ(a.page, b.page);
        EXPECT_EQ(a.id, b.id);
        EXPECT_EQ(a.aspect, b.aspect);
        // One-element vectors let a single changed control go through the same field checks as a
        // whole page.
        ExpectSameControls({a.control}, {b.control}, "after the change");
    }
}

}  // namespace desktoptest
