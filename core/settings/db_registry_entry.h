// DBRegistryEntry, the description of one database as the database registry
// keeps it: five texts, a format identifier and flags. The settings store
// keeps the default database as one.
#pragma once

#include "core/text/vstring.h"

struct DBRegistryEntry {
    vstring alias;
    vstring path;
    vstring server;
    vstring userName;
    vstring password;
    int format = 0;
    int flags = 0;

    void CopyTo(DBRegistryEntry& target) const {
        target.alias.Assign(alias);
        target.path.Assign(path);
        target.server.Assign(server);
        target.userName.Assign(userName);
        target.password.Assign(password);
        target.format = format;
        target.flags = flags;
    }
    void Clear() { DBRegistryEntry().CopyTo(*this); }
    bool IsEmpty() const {
        return alias.IsEmpty() && path.IsEmpty() && server.IsEmpty() && userName.IsEmpty() &&
               password.IsEmpty() && format == 0 && flags == 0;
    }
};
