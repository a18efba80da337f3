// Dialogs as the screen shows them: every one-line text fits its control in
// the dialog's font, a label's mnemonic is an underline that moves to the
// control after it (never a literal "&"), and a message box carries the
// icon of its kind.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QTest>

#include <optional>

#include "desktop/qt_canvas.h"
#include "desktop/qt_dialog_driver.h"
#include "desktop_fixture.h"
#include "ui/kit/dialog.h"
#include "ui/templates/dialog_template_text.h"
#include "ui_fixture.h"

namespace {

// Runs dialogs through a QtDialogDriver and inspects their widgets in the driver's shown callback,
// while the dialog is open. What has to be judged afterwards is kept in locals the callback
// captures, and rejecting the dialog lets RunDialog return to the test. Set-up makes the Qt
// application first, then the screen metrics, then the kit and its embedded templates; tear-down
// drops the metrics after the kit.
class DialogFitTest : public uitest::KitTest {
protected:
    void SetUp() override {
        desktoptest::QtApp();
        screen.emplace();
        KitTest::SetUp();
        MakeCommandWindow();
        RegisterEmbeddedDialogTemplates();
    }
    void TearDown() override {
        KitTest::TearDown();
        screen.reset();
    }
    // Optional, so that it is made in SetUp once the application exists and not together with the
    // fixture object.
    std::optional<ScopedQtScreenMetrics> screen;
};

// The text as drawn: the mnemonic's "&" is an underline.
QString Drawn(QString text) {
    QString plain;
    for (int i = 0; i < text.size(); ++i) {
        // Skips the marker and keeps the character after it: "File &name:" becomes "File name:"
        // and "A && B" becomes "A & B". An ampersand at the very end has nothing to mark and
        // stays.
        if (text[i] == '&' && i + 1 < text.size()) ++i;
        plain += text[i];
    }
    return plain;
}

TEST_F(DialogFitTest, TextsFitTheirControlsAndMnemonicsAreUnderlines) {
    // The forecast dialog, the file dialog, the save question of a workfile
    // and the database store options: labels, check boxes and radios of
    // long texts, and labels with mnemonics.
    for (const char* name : {"EQ_FORECAST", "FOpen95", "WF_SAVEOPT", "DB_Store", "Global_WindowOptions"}) {
        SCOPED_TRACE(name);
        if (!FindDialogTemplate(name)) {
            ADD_FAILURE() << "no template " << name;
            // A missing template fails the test but the remaining names are still looked at.
            continue;
        }
        QtDialogDriver driver;
        int looked = 0;
        driver.SetShownCallback([&](QDialog& shown, const std::string&) {
            for (QWidget* widget : shown.findChildren<QWidget*>()) {
                // Asks whether the widget would show within the dialog, so controls the dialog
                // hides are not measured.
                if (!widget->isVisibleTo(&shown)) continue;
                const QFontMetrics metrics(widget->font());
                QString text;
                int extra = 0;
                if (auto* label = qobject_cast<QLabel*>(widget)) {
                    // Labels that hold a picture or nothing have no text to fit.
                    if (label->pixmap().isNull() == false || label->text().isEmpty()) continue;
                    // A label of several lines wraps its text.
                    if (label->height() >= 2 * metrics.height()) continue;
                    text = label->text();
                    // QLabel treats an ampersand as a mnemonic only when it has a buddy; without
                    // one it is drawn as it stands, and so is measured unstripped below.
                    if (label->buddy() == nullptr) {
                        EXPECT_FALSE(text.contains('&')) << "a literal ampersand: " << text.toStdString();
                    } else if (text.contains('&')) {
                        // Focus can move only to a buddy that is visible in the dialog.
                        EXPECT_TRUE(label->buddy()->isVisibleTo(&shown)) << text.toStdString();
                    }
                    text = label->buddy() ? Drawn(text) : text;
                } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
                    text = Drawn(button->text());
                    // Check boxes and radios share their width with the indicator and the gap
                    // beside it. Push buttons keep an extra of 0, so only their text is compared.
                    if (qobject_cast<QCheckBox*>(widget) || qobject_cast<QRadioButton*>(widget))
                        extra = widget->style()->pixelMetric(QStyle::PM_IndicatorWidth) +
                                widget->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
                } else {
                    continue;
                }
                if (text.isEmpty()) continue;
                ++looked;
                EXPECT_LE(metrics.horizontalAdvance(text) + extra, widget->width())
                    << "cut: \"" << text.toStdString() << "\"";
            }
            shown.reject();
        });
        TDialog dialog(nullptr, name);
        driver.RunDialog(dialog, nullptr);
        // Requires at least four measured texts, so a dialog whose widgets were all skipped cannot
        // pass.
        EXPECT_GT(looked, 3);
    }
}

TEST_F(DialogFitTest, ALabelsMnemonicMovesToTheControlAfterIt) {
    QtDialogDriver driver;
    bool focused = false;
    driver.SetShownCallback([&](QDialog& shown, const std::string&) {
        auto* name = shown.findChild<QLineEdit*>(QString::fromStdString(ControlWidgetName(1152)));
        ASSERT_NE(name, nullptr);
        // Key shortcuts and keyboard focus depend on the window being active, hence the wait
        // before the key is sent.
        shown.activateWindow();
        if (!QTest::qWaitForWindowActive(&shown)) return;
        // The key goes where a user's would, to the widget with the focus, or to the dialog when
        // none has it.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &shown, Qt::Key_N, Qt::AltModifier);
        // Read before reject, because closing the dialog takes the focus away.
        focused = name->hasFocus();
        shown.reject();
    });
    TDialog dialog(nullptr, "FOpen95");
    driver.RunDialog(dialog, nullptr);
    EXPECT_TRUE(focused) << "Alt+N goes to the box of \"File &name:\"";
}

TEST_F(DialogFitTest, AMessageBoxCarriesTheIconOfItsKind) {
    const struct {
        const char* name;
        QStyle::StandardPixmap icon;
    } kinds[] = {
        {"MSG_ERROR", QStyle::SP_MessageBoxCritical},
        {"MSG_EXCLAMATION_OC", QStyle::SP_MessageBoxWarning},
        {"MSG_QUESTION_YN", QStyle::SP_MessageBoxQuestion},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        QtDialogDriver driver;
        QImage shownIcon, expected;
        driver.SetShownCallback([&](QDialog& shown, const std::string&) {
            auto* icon = shown.findChild<QLabel*>(QString::fromStdString(ControlWidgetName(102)));
            // A missing label leaves shownIcon null, which the assertion after the run reports.
            if (icon) shownIcon = icon->pixmap().toImage();
            // Taken from the dialog's own style at 32 by 32, so the comparison holds under
            // whichever style is running.
            expected = shown.style()->standardIcon(kind.icon).pixmap(32, 32).toImage();
            shown.reject();
        });
        TDialog dialog(nullptr, kind.name);
        driver.RunDialog(dialog, nullptr);
        // Two null images compare equal, so an absent icon has to be caught before the comparison.
        ASSERT_FALSE(shownIcon.isNull());
        EXPECT_EQ(shownIcon, expected);
    }
}

}  // namespace
