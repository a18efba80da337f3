// The platform event queue's source on the desktop: the pump of a long
// computation runs Qt's events, drops the user's input meanwhile (F1 and Esc
// go to the queue, where the pump makes them the user break), and a close
// of the frame asked meanwhile is held until the command ends.
#pragma once

#include <functional>

class QWidget;

// Registers Qt's events as the platform queue's source and the filter that
// drops input while the pump runs them. Needs the QApplication.
void StartDesktopEventPump();
// Takes the source and the filter away again.
void StopDesktopEventPump();

// While the start-up runs, the keys typed are kept instead of dropped and
// go to the target when it ends (the command strip), in the order typed:
// a user who types as soon as the frame shows loses nothing.
void HoldTypedKeys();
void ReplayHeldKeys(QWidget* target);

// Whether the pump is running Qt's events now (input is being dropped).
bool DesktopPumpRunning();

// What runs when a typed command has ended (the frame asks a held close
// then); null for nothing.
void SetCommandEndedHandler(std::function<void()> handler);
void DesktopCommandEnded();
