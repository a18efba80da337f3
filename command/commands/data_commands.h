// SORT, DATA, READ, WRITE and PARAM over the objects of the current page.
#pragma once

// Puts their implementations into the command processor's slots.
void RegisterDataCommands();
