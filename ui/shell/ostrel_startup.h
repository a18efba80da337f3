// Start-up of the whole runtime: every library's registrations in the order
// of the layers, then a check that no required hook was left empty. The
// program and the tests that need the whole runtime start it so.
#pragma once

#include "ui/kit/window_kit.h"

struct OstrelStartOptions {
    // How dialogs are answered: from a script (batch runs, tests) or on the
    // terminal (the interactive program).
    DialogMode dialogMode = DialogMode::kScripted;
    // Ctrl-C becomes the user break (the program on a terminal; tests leave
    // the signal alone).
    bool interruptIsUserBreak = false;
};

// Calls every library's start-up (StartCore, StartDistributions, ...,
// StartUi) in the order of the rows of tools/layers.txt, which name them. In
// Debug and sanitizer builds it then aborts, naming the hook, when a
// required hook is still empty.
void StartOstrel(const OstrelStartOptions& options);

// The name of the first required hook field that is empty
// ("ErrorDisplay.Beep"), or null when every one is registered. Every field
// of every hook in the table written from the hook headers is required, and
// so are the matrix objects' window makers ("ObjectWindowMaker(42)") and the
// handler of each declaration code that the declaration command hands to a
// library above it ("ObjectDeclaration(1403)").
const char* FirstMissingRequiredHook();

// Aborts with a message naming the hook when FirstMissingRequiredHook finds
// one; does nothing when every required hook is registered.
void CheckRequiredHooks();
