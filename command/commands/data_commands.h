// SORT, DATA, READ and WRITE over the series of the current page.
#pragma once

// Puts their implementations into the command processor's slots.
void RegisterDataCommands();
