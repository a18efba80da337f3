// What the fuzz targets start before their first input: the layers they
// read with, and an error display that prints nothing, since a run only
// looks for faults and the errors of damaged inputs are expected.
#pragma once

#include "command/command_startup.h"
#include "core/startup.h"
#include "core/text/error_display.h"
#include "data/data_startup.h"
#include "expr/expr_startup.h"
#include "matrix/matrix_startup.h"
#include "numerics/distributions_startup.h"
#include "workfile/workfile_startup.h"

inline void SilenceErrorDisplay() {
    ErrorDisplay quiet;
    quiet.ShowMessageDialog = [](void*, const char*, const char*) {};
    quiet.ShowOutOfMemoryMessage = [](void*, const char*) {};
    RegisterErrorDisplay(quiet);
}

// Every layer up to the command language, for the targets that read
// programs and commands (the workfile target starts only what loading needs).
inline void StartCommandLayersQuietly() {
    StartCore();
    StartDistributions();
    StartMatrix();
    StartData();
    StartWorkfile();
    StartExpr();
    StartCommand();
    SilenceErrorDisplay();
}
