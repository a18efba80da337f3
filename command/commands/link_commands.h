// The command that breaks link series into ordinary series.
#pragma once

void RegisterLinkCommands();
