// The provider of the command layer's TableStatementAccess: TABLE
// declarations, cell references and table assignments in statements.
#pragma once

// Registers the hook over the stored table (DenseSheet); output's start-up
// calls it.
void RegisterTableStatementProvider();
