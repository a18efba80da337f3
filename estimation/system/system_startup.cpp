// The system library's registrations.
#include "estimation/system/system_startup.h"

#include "estimation/system/system_commands.h"
#include "estimation/system/system_record.h"

void StartSystem() {
    RegisterSystemDeclaration();
    RegisterSystemRecords();
}
