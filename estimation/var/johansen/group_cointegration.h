// The Johansen test as the cointegration view of groups.
#pragma once

// Registers the group's COINT view with the data library.
void RegisterGroupCointegration();
