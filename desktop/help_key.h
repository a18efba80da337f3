// F1 in any window of the desktop opens the help page of what that window
// shows: an object window its object's page, a dialog the page of what the
// dialog does. While a command runs, F1 stays the key that breaks it.
#pragma once

#include <QObject>
#include <QString>

class DesktopFrame;
class QWidget;

// The help page of a dialog by its template's name ("SERIES_UROOT" gives
// "reference/commands/uroot.html"); empty when no page is its own, and the
// dialog's caption is then searched for.
QString HelpPageOfDialog(const QString& templateName);

// The help page of an object of a type as GetTypeName spells it
// ("EQUATION" gives "reference/objects/equation.html").
QString HelpPageOfObjectType(const QString& typeName);

class HelpKeyFilter : public QObject {
public:
    explicit HelpKeyFilter(DesktopFrame& frame);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DesktopFrame& frame_;
};
