// The quit request of EXIT and of closing the main frame: recorded here and
// carried out by the application when it is next idle.
#pragma once

// Records a quit request: kind 2 when asked from a running program (the
// program then closes without questions), else 1. Returns the kind.
int RequestQuit(bool fromProgram);
// Forgets the request (the user refused to leave).
void CancelQuitRequest();
// 0 without a request.
int QuitRequestKind();
