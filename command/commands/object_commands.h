// DELETE and RENAME of workfile objects.
#pragma once

// Puts their implementations into the command processor's slots.
void RegisterObjectCommands();
