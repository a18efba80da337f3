// The F1 key of the desktop and the help page of each window.
#include "desktop/help_key.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "desktop/desktop_frame.h"
#include "desktop/event_pump.h"

namespace {

// The dialogs by the start of their templates' names, the longer starts
// first; a page beginning with '?' is a search for those words.
struct DialogPage {
    // The prefix is matched from the start of a template's name in either case, and a match gives
    // the page as it stands, so a row's place in the table decides which of two matching prefixes
    // wins.
    const char* prefix;
    const char* page;
};
constexpr DialogPage kDialogPages[] = {
    {"EQ_TEST_HET", "?heteroskedasticity test"},
    {"EQ_HET_WIZ", "?heteroskedasticity test"},
    {"EQ_TEST_CHOW", "reference/commands/chow.html"},
    {"EQ_FORECAST", "reference/commands/forecast.html"},
    {"EQ_", "reference/objects/equation.html"},
    {"Equation Estimation", "reference/objects/equation.html"},
    {"PANEL_EST", "reference/objects/equation.html"},
    {"SERIES_UROOT", "reference/commands/uroot.html"},
    {"PANEL_UROOT", "reference/commands/uroot.html"},
    {"POOL_UROOT", "reference/commands/uroot.html"},
    {"GROUP_UROOT", "reference/commands/uroot.html"},
    {"SERIES_HPFILTER", "reference/commands/hpf.html"},
    {"SERIES_SMOOTH", "reference/commands/smooth.html"},
    {"X12_", "reference/commands/x11.html"},
    {"X11_", "reference/commands/x11.html"},
    {"SERIES_", "reference/objects/series.html"},
    {"STAT_COV", "reference/commands/cov.html"},
    {"STAT_XTAB", "reference/commands/xtab.html"},
    {"POOL_", "reference/objects/pool.html"},
    {"GR_", "reference/objects/graph.html"},
    {"MOD_", "reference/objects/model.html"},
    {"DB_", "reference/objects/database.html"},
    {"VALMAP", "reference/objects/valmap.html"},
};

}  // namespace

// The first matching row ends the search. "EQ_FORECAST" reaches its own row before "EQ_" and gives
// the forecast page; with "EQ_" moved above it, the equation page would come back instead.
QString HelpPageOfDialog(const QString& templateName) {
    for (const DialogPage& row : kDialogPages)
        if (templateName.startsWith(row.prefix, Qt::CaseInsensitive)) return row.page;
    return QString();
}

// The name is only put together here, and whether such a page exists is not looked at. An empty
// type gives an empty page instead of "reference/objects/.html".
QString HelpPageOfObjectType(const QString& typeName) {
    return typeName.isEmpty() ? QString() : "reference/objects/" + typeName.toLower() + ".html";
}

// The frame is the filter's QObject parent and deletes it, so frame_ stays valid for as long as
// the filter lives. The constructor does not install the filter.
HelpKeyFilter::HelpKeyFilter(DesktopFrame& frame) : QObject(&frame), frame_(frame) {}

// False lets an event go on to its receiver and true ends it here, so a key that is not F1 has to
// leave by one of the false returns.
bool HelpKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier) return false;
    // While a command runs, the pump makes F1 the break.
    if (DesktopPumpRunning()) return false;
    // A modal dialog comes before the active window, and the window of the watched widget is the
    // last resort. If watched is no widget either, ShowHelpFor is called with null.
    QWidget* window = QApplication::activeModalWidget();
    if (!window) window = QApplication::activeWindow();
    if (!window)
        if (auto* widget = qobject_cast<QWidget*>(watched)) window = widget->window();
    frame_.ShowHelpFor(window);
    return true;
}
