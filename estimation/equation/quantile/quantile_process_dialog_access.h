// What the quantile process views need of the window kit above this
// library: the sheet over their options. The kit registers it at its
// start-up; without it a view uses the texts it was given, as a program does.
#pragma once

struct QregProcessOptions;

struct QregProcessDialogAccess {
    // The sheet over the options for an equation estimated at tau: 1 when
    // OK wrote the options, 0 on Cancel, -1 when it could not run (its
    // error pending).
    int (*RunSheet)(QregProcessOptions& options, double tau) = nullptr;
};
void RegisterQregProcessDialogAccess(const QregProcessDialogAccess& access);
const QregProcessDialogAccess& GetQregProcessDialogAccess();
