// The one-equation system road of single-equation GMM, registered with the
// equation library at the system library's start-up.
#pragma once

void RegisterOneEquationSystem();
