// The graph defaults file of the settings folder: the settings store asks
// the graph layer, which knows graphs and their files, to read it.
#pragma once

struct GraphDefaultsFileAccess {
    // Replaces the default attributes of new graphs by those of the file's
    // graph; a missing or unreadable file leaves them as they are.
    void (*LoadDefaultsFile)() = nullptr;
};
void RegisterGraphDefaultsFileAccess(const GraphDefaultsFileAccess& access);
const GraphDefaultsFileAccess& GetGraphDefaultsFileAccess();
