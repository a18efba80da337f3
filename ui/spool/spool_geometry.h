// The arithmetic of the spool window that needs no spool: the parts of a
// label band, the selection frame, page stops, the placement of panes
// taller than window coordinates reach, the edit band's shortened text,
// the splitter, the tree's icons and the cutting of comment text.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/kit/device_metrics.h"

// Window coordinates of the platform are 16-bit: a pane is kept within this
// distance of the view.
constexpr int kPaneCoordinateLimit = 32000;
// The hit-test tolerance around members, pixels.
constexpr int kSpoolHitTolerance = 3;
// The narrowest a member becomes by a resize drag, pixels.
constexpr int kSpoolLeastDragSize = 10;
// The narrowest tree pane the splitter leaves, pixels.
constexpr int kSpoolLeastTreeWidth = 52;
// The most members for which a tree pane is made.
constexpr int kSpoolTreeMemberLimit = 65000;

// --- the label band (L: the label line height at the zoom) ------------------------------
// The show/hide box's side: floor(L/2), raised to the next even number.
int LabelBoxSide(int lineHeight);
int LabelBoxLeft(int lineHeight);
// Where the name starts, beside the box or without it.
int LabelNameX(int lineHeight, bool withBox);
int LabelCommentX(int lineHeight);

// --- the selection frame ------------------------------------------------------------
// The black outline of the frame around a member's rectangle: grown by the
// frame thickness, then one pixel lower at the bottom when it lies on the
// member's edges, else inset (top one lower, left two in, width less 4,
// height less 3).
UiRect SelectionFrameOutline(const UiRect& member, int thickness, bool onEdges);
// The four 3-pixel bars inside the outline: top, bottom, left, right.
std::vector<UiRect> SelectionFrameBars(const UiRect& outline);

// --- page stops ---------------------------------------------------------------------------
// Stops are the members' tops in order (stopAt(i), ascending). The search
// starts at hint (the last stop's index) and leaves the index found there.
// The position page down goes to: the first stop below position, at most a
// page on; when that is the position itself, the end of the range.
int PageDownTarget(int count, const std::function<int(int)>& stopAt, int position, int page, int maximum, int* hint);
// The last stop above position, at most a page back (never below 0).
int PageUpTarget(int count, const std::function<int(int)>& stopAt, int position, int page, int* hint);

// --- panes taller than window coordinates ------------------------------------------------
struct TallPanePlacement {
    int offset = 0;  // the pane's own vertical offset, a multiple of 32,000
    double top = 0;
    double height = 0;
};
// For a member taller than 32,000 pixels whose top lies above -32,000 the
// offset takes the whole multiples of 32,000 scrolled past; otherwise 0.
TallPanePlacement PlaceTallPane(double top, double height);

// --- the edit band -------------------------------------------------------------------------
// Shortens text at its front until fits accepts it: with k = 0 when the
// shown spool is itself editing a member, else 1, each step keeps the first
// k characters, "..." and the last n - k - 4; at n = k + 4 the text is
// "Modify..." (k = 0) or "..." (k = 1).
std::string ShortenEditBandText(const std::string& text, int k, const std::function<bool(const std::string&)>& fits);

// --- the tree ---------------------------------------------------------------------------------
// The splitter's new tree width for the mouse at x.
int ClampTreeWidth(int x, int clientWidth);
// Images 0-45 are the open icons of the type codes, 46-91 the closed ones.
int SpoolTreeImage(int typeCode, bool open);
const char* SpoolTreeBitmap(int typeCode, bool open);

// --- comments -----------------------------------------------------------------------------
// The remark lines of a comment text: a line ends at CR LF or after 80
// characters; empty lines are dropped.
std::vector<std::string> SplitCommentText(const std::string& text);

// --- numbers in dialogs -------------------------------------------------------------------
// "g.12" text of a value cut after two decimals (a whole number in full).
std::string TwoDecimalText(double value);
// Pixels in inches at the screen's pixels per millimetre, cut to hundredths.
double PixelsToInches(double pixels, double pixelsPerMillimetre);
