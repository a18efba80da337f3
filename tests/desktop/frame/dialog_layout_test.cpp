// Every dialog template as the desktop lays it out, in the desktop's font:
// no text is cut by its control, no two controls cover each other, and no
// dialog is taller than nine tenths of a 1000-pixel screen.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "desktop/qt_dialog_driver.h"
#include "frame_fixture.h"
#include "ui/kit/dialog.h"
#include "ui/kit/dialog_template.h"

namespace desktoptest {
namespace {

constexpr int kTallestDialog = 900;

// The text as drawn: the mnemonic's "&" is an underline.
QString Drawn(const QString& text) {
    QString plain;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) ++i;
        plain += text[i];
    }
    return plain;
}

// The pixels a control needs across besides its text.
int Frame(const QWidget& widget) {
    const QStyle& style = *widget.style();
    if (qobject_cast<const QCheckBox*>(&widget) || qobject_cast<const QRadioButton*>(&widget))
        return style.pixelMetric(QStyle::PM_IndicatorWidth) + style.pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
    if (qobject_cast<const QPushButton*>(&widget)) return 2 * style.pixelMetric(QStyle::PM_ButtonMargin);
    if (qobject_cast<const QGroupBox*>(&widget)) return 16;
    return 0;
}

std::string Describe(const QWidget& widget) {
    QString text;
    if (auto* label = qobject_cast<const QLabel*>(&widget)) text = label->text();
    else if (auto* button = qobject_cast<const QAbstractButton*>(&widget)) text = button->text();
    else if (auto* group = qobject_cast<const QGroupBox*>(&widget)) text = group->title();
    return widget.objectName().toStdString() + (text.isEmpty() ? "" : " \"" + Drawn(text).toStdString() + "\"");
}

// A text that its control cuts: a one-line text longer than its control,
// a wrapped one taller.
bool Cut(const QWidget& widget) {
    const QFontMetrics metrics(widget.font());
    QString text;
    if (auto* label = qobject_cast<const QLabel*>(&widget)) {
        if (!label->pixmap().isNull() || label->text().isEmpty()) return false;
        if (label->height() >= 2 * metrics.height()) return label->heightForWidth(label->width()) > label->height();
        text = label->text();
        if (label->buddy()) text = Drawn(text);
    } else if (auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
        // A choice as tall as several lines wraps its text over them.
        const QStringList lines = Drawn(button->text()).split('\n');
        if (lines.size() > 1) {
            if (lines.size() * metrics.height() > widget.height()) return true;
            for (const QString& line : lines)
                if (metrics.horizontalAdvance(line) + Frame(widget) > widget.width()) return true;
            return false;
        }
        text = lines.front();
    } else if (auto* group = qobject_cast<const QGroupBox*>(&widget)) {
        text = Drawn(group->title());
    }
    if (text.isEmpty()) return false;
    return metrics.horizontalAdvance(text) + Frame(widget) > widget.width();
}

// The faults of one shown dialog (or one page of a sheet).
// Panels stacked in one place, of which the dialog shows one at a time, are
// judged by their texts only.
void Inspect(QWidget& container, const std::string& where, bool stacked, std::vector<std::string>& faults) {
    std::vector<QWidget*> shown;
    for (QWidget* widget : container.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!widget->isVisibleTo(&container) || !widget->objectName().startsWith("control-")) continue;
        // A control placed outside the dialog is out of sight.
        if (!container.rect().intersects(widget->geometry())) continue;
        shown.push_back(widget);
        if (Cut(*widget)) faults.push_back(where + ": cut " + Describe(*widget));
    }
    if (stacked) return;
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j) {
            const QRect a = shown[i]->geometry(), b = shown[j]->geometry();
            // A frame lies under what it frames; controls in one place
            // are shown one at a time.
            if (qobject_cast<QGroupBox*>(shown[i]) || qobject_cast<QGroupBox*>(shown[j]) || a == b) continue;
            if (a.intersects(b))
                faults.push_back(where + ": " + Describe(*shown[i]) + " covers " + Describe(*shown[j]));
        }
}

class DialogLayoutTest : public FrameTest {};

TEST_F(DialogLayoutTest, EveryTemplateShowsItsTextsWholeWithoutOverlapAndFitsTheScreen) {
    std::vector<std::string> faults;
    int laidOut = 0;
    frame->Dialogs().SetShownCallback([&](QDialog& shown, const std::string& name) {
        ++laidOut;
        const int titleBar = shown.style()->pixelMetric(QStyle::PM_TitleBarHeight);
        if (shown.height() + titleBar > kTallestDialog)
            faults.push_back(name + ": " + std::to_string(shown.height() + titleBar) + " px tall");
        const DialogTemplate* found = FindDialogTemplate(name.c_str());
        Inspect(shown, name, found && found->stacked, faults);
        shown.reject();
    });
    for (const std::string& name : DialogTemplateNames()) {
        TDialog dialog(nullptr, name.c_str());
        frame->Dialogs().RunDialog(dialog, frame.get());
    }
    EXPECT_EQ(laidOut, static_cast<int>(DialogTemplateNames().size()));
    std::string all;
    for (const std::string& fault : faults) all += "\n  " + fault;
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:" << all;
}

// An edit the user cannot tell from the others: no shown label names it
// and no titled frame holds it.
void ExpectNamedEdits(QWidget& container, const std::string& where, std::vector<std::string>& faults) {
    std::vector<QWidget*> named;
    for (QLabel* label : container.findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (label->isVisibleTo(&container) && label->buddy() && !label->text().isEmpty()) named.push_back(label->buddy());
    for (QLineEdit* edit : container.findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly)) {
        if (!edit->isVisibleTo(&container) || std::find(named.begin(), named.end(), edit) != named.end()) continue;
        bool framed = false;
        for (QGroupBox* group : container.findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly))
            framed = framed || (group->isVisibleTo(&container) && !group->title().isEmpty() &&
                                group->geometry().contains(edit->geometry()));
        if (!framed) faults.push_back(where + ": nothing names " + Describe(*edit));
    }
}

// A shown dialog or sheet whole: each page of a sheet under a tab that
// names it, and the dialog within the screen.
void InspectShown(QDialog& shown, const std::string& name, std::vector<std::string>& faults) {
    // On a real display the dialogs are kept as pictures for review.
    if (const char* folder = std::getenv("OSTREL_SHOT_DIR"))
        shown.grab().save(QString("%1/dialog-%2.png").arg(folder).arg(QString::fromStdString(name).replace(' ', '-')));
    const int titleBar = shown.style()->pixelMetric(QStyle::PM_TitleBarHeight);
    if (shown.height() + titleBar > kTallestDialog)
        faults.push_back(name + ": " + std::to_string(shown.height() + titleBar) + " px tall");
    auto* tabs = shown.findChild<QTabWidget*>("sheet-tabs");
    if (!tabs) {
        ExpectNamedEdits(shown, name, faults);
        return Inspect(shown, name, false, faults);
    }
    for (int index = 0; index < tabs->count(); ++index) {
        tabs->setCurrentIndex(index);
        QApplication::processEvents();
        const std::string tab = tabs->tabText(index).toStdString();
        if (tab.empty() && !tabs->tabBar()->isHidden()) faults.push_back(name + ": tab " + std::to_string(index) + " has no label");
        const std::string page = name + " > " + (tab.empty() ? std::to_string(index) : tab);
        ExpectNamedEdits(*tabs->widget(index), page, faults);
        Inspect(*tabs->widget(index), page, false, faults);
    }
}

std::string Listed(const std::vector<std::string>& faults) {
    std::string all;
    for (const std::string& fault : faults) all += "\n  " + fault;
    return all;
}

// The dialogs as their users open them, with what their code shows and
// hides: every state of the heteroskedasticity tests, the estimation sheet
// of a dated and of a panel page and the file locations.
TEST_F(DialogLayoutTest, TheDialogsAsTheirUsersOpenThemShowEveryControlWhole) {
    std::vector<std::string> faults;
    std::vector<std::string> opened;
    frame->Dialogs().SetShownCallback([&](QDialog& shown, const std::string& name) {
        opened.push_back(name);
        if (name == "EQ_TEST_HET") {
            auto* types = shown.findChild<QListWidget*>(QString::fromStdString(ControlWidgetName(102)));
            for (int type = 0; types && type <= 4; ++type) {
                types->setCurrentRow(type);
                QApplication::processEvents();
                InspectShown(shown, name + " type " + std::to_string(type), faults);
                // The test's description stays whatever the type shows.
                auto* description = shown.findChild<QLabel*>(QString::fromStdString(ControlWidgetName(104)));
                if (!description || !description->isVisibleTo(&shown) || description->text().isEmpty())
                    faults.push_back(name + " type " + std::to_string(type) + ": no description");
            }
        } else {
            InspectShown(shown, name, faults);
        }
        shown.reject();
    });
    Type("wfcreate a 1990 2009");
    Type("series y = nrnd");
    Type("series x = nrnd");
    Type("equation eq.ls y c x");
    Type("eq.hettest");
    Type("ls");
    Type("pagecreate(page=panel) u 20");
    Type("series firm = @floor((@obsnum - 1) / 5) + 1");
    Type("series year = 2000 + @mod(@obsnum - 1, 5)");
    Type("pagestruct firm @date(year)");
    Type("series y = nrnd");
    Type("ls");
    for (QAction* menu : frame->menuBar()->actions())
        if (menu->menu() && menu->text().remove('&') == "Options")
            for (QAction* item : menu->menu()->actions())
                if (item->text().remove('&').startsWith("File Locations")) item->trigger();
    QApplication::processEvents();
    EXPECT_EQ(opened, (std::vector<std::string>{"EQ_TEST_HET", "Equation Estimation", "Equation Estimation",
                                                "GLOBAL_PATHS"}));
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:" << Listed(faults);
}

}  // namespace
}  // namespace desktoptest
