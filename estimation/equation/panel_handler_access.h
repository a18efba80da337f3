// What an equation on a panel page needs of the panel estimation library
// above this one: the panel handler that estimates it with effects. The
// panel library registers it at its start-up; without it an equation on a
// panel page estimates as an ordinary one.
#pragma once

class Equation;

struct PanelHandlerAccess {
    // Estimates the equation through a fresh panel handler (made, run and
    // released in the call): on success the equation is estimated and
    // holds panel estimates; on failure the error is pending and the
    // equation holds none.
    void (*EstimatePanelEquation)(Equation& equation) = nullptr;
};
void RegisterPanelHandlerAccess(const PanelHandlerAccess& access);
const PanelHandlerAccess& GetPanelHandlerAccess();
