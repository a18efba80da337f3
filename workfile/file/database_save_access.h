// How a workfile save reaches the database library, which lives in a
// higher layer: a page saved to a native database file becomes a database
// of its series. The database library registers the hook at start-up;
// until it does, such a save is not available.
#pragma once

class workfile;

struct DatabaseSaveAccess {
    // Stores every series of the page but its built-in ones in a new
    // database at the path, which replaces an old one only when the whole
    // save succeeded; false with the error.
    bool (*SaveWorkfileAsDatabase)(const char* path, workfile* page) = nullptr;
};
void RegisterDatabaseSaveAccess(const DatabaseSaveAccess& access);
const DatabaseSaveAccess& GetDatabaseSaveAccess();
