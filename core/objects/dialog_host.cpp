// The registered dialog host and the calls that go through it.
#include "core/objects/dialog_host.h"

namespace {

// Built on the first call, so a registration made during another file's static initialisation
// still finds a constructed host.
DialogHost& Host() {
    static DialogHost host;
    return host;
}

}  // namespace

void RegisterDialogHost(const DialogHost& host) { Host() = host; }
const DialogHost& GetDialogHost() { return Host(); }

int RunDialog(const char* name, DialogRecord& record) {
    const DialogHost& host = Host();
    // Each pointer is tested by itself, since a host may be registered with some of its functions
    // left null.
    return host.RunDialog ? host.RunDialog(name, record) : kDialogUnavailable;
}

int RunSheet(const char* name, DialogRecord& record) {
    const DialogHost& host = Host();
    return host.RunSheet ? host.RunSheet(name, record) : kDialogUnavailable;
}

bool HasDialog(const char* name) {
    const DialogHost& host = Host();
    return host.HasDialog && host.HasDialog(name);
}
