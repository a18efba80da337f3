// What the database commands need of the window kit above this library
// that is no dialog: the window of an open database, and the command
// window that the library's warnings are written to. The kit registers it
// at start-up; without it a database has no window and a warning shows on
// the status line alone.
#pragma once

class oxDatabase;

struct DatabaseWindowAccess {
    // The window of an open database, opened or brought to the top; and
    // closed, before the database goes (the window never owns it).
    void (*ShowDatabaseWindow)(oxDatabase* database) = nullptr;
    void (*CloseDatabaseWindow)(oxDatabase* database) = nullptr;
    // CLOSE of a database: its window asked first, as closing it by hand
    // asks (a changed alias map is offered for saving), then closed with
    // the database. 0 when no window shows the database, 1 when it was
    // closed, 2 when the window stays.
    int (*CloseDatabaseWindowAsked)(oxDatabase* database) = nullptr;
    // Appends a text to the command window (the library's warnings).
    void (*AppendToCommandWindow)(const char* text) = nullptr;
};
void RegisterDatabaseWindowAccess(const DatabaseWindowAccess& access);
const DatabaseWindowAccess& GetDatabaseWindowAccess();
// Brings the database's window up; nothing without a window layer.
inline void BringUpDatabaseWindow(oxDatabase* database) {
    if (auto show = GetDatabaseWindowAccess().ShowDatabaseWindow) show(database);
}
