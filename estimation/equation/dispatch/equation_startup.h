// The equation library's registrations.
#pragma once

// Fills the handler slot of the estimation commands, the declaration of
// EQUATION, the readers of the equation's records and the registry of what
// the method families, tests, views and forecasts serve.
void StartEquation();
