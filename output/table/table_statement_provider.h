// The table services of the command layer's CommandOutputAccess: TABLE
// declarations, cell references and table assignments in statements.
#pragma once

struct CommandOutputAccess;

// Sets the table statement fields of the hook over the stored table
// (DenseSheet); output's start-up registers the whole hook.
void FillTableStatementServices(CommandOutputAccess& access);
