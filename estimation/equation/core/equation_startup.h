// The equation library's registrations.
#pragma once

// Fills the handler slot of the estimation commands.
void StartEquation();
