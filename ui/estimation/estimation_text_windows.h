// The windows of the objects whose specification is a text the user edits
// and estimates: TStateSpaceWindow and TMLEWindow (maximum likelihood) and
// TSystemWindow, with their width, Estimate and MergeText commands; and the
// start-up call that gives the three types their windows and the
// estimation libraries the hook to their windows (the text edited there,
// and the busy cursor of an equation estimated from its window).
#pragma once

#include "ui/kit/nob_window.h"

class MLEobject;
class StateSpace;
class System;

// Wide enough for 63 characters of the table font and a vertical scroll
// bar.
int EstimationTextWindowWidth();

class TMLEWindow : public TNOBWindow {
public:
    TMLEWindow(MLEobject* object, workbook* book);

    // The specification in a text pane that can be edited; other text
    // views in a read-only text pane.
    TSubWindow* MakeViewPane(viewObject* view) override;

    // The edits committed (the object may ask first), the options dialog
    // and the estimation; then the output view when the object is
    // estimated, else its specification. Stale windows are brought up to
    // date and an error left pending is shown.
    void Estimate() override;
    // The window's text-file command: a text file chosen in the open
    // dialog is added to the specification (after the window's own edits),
    // the estimates are discarded and the specification shown; Cancel does
    // nothing.
    void AppendTextFile();
    // The MergeText button.
    void Merge() override { AppendTextFile(); }

private:
    MLEobject* object_;
};

class TStateSpaceWindow : public TNOBWindow {
public:
    TStateSpaceWindow(StateSpace* object, workbook* book);

    TSubWindow* MakeViewPane(viewObject* view) override;
    // As TMLEWindow's, through the state-space estimation dialog.
    void Estimate() override;
    // As UpdateEstimationTextWindow.
    void Update() override;
    void AppendTextFile();
    void Merge() override { AppendTextFile(); }

private:
    StateSpace* object_;
};

class TSystemWindow : public TNOBWindow {
public:
    TSystemWindow(System* object, workbook* book);

    TSubWindow* MakeViewPane(viewObject* view) override;
    // The edits committed (the system may ask first), then the System
    // Estimation sheet and the estimation (a failure is shown and the sheet
    // opens again); then the output view when the system is estimated,
    // else its specification. Cancel leaves the window as it was.
    void Estimate() override;
    // As UpdateEstimationTextWindow.
    void Update() override;
    // MergeText: a text file chosen in the open dialog is added to the
    // specification after the window's own edits (an estimated system asks
    // first), the results are cleared and the specification shown; Cancel
    // does nothing.
    void Merge() override;

private:
    System* object_;
};

// The update of the system and state-space windows: the base update, then
// the pane redraws itself, except that the graph of the endogenous series
// (view 7), or a window without a pane, shows its current view again.
constexpr int kEndogenousGraphView = 7;
void UpdateEstimationTextWindow(TNOBWindow& window, nobject* object);

// Called once at start-up, after the window kit.
void RegisterEstimationTextWindows();
