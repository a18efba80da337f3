// The spool window's arithmetic over plain numbers.
#include "ui/spool/spool_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

int LabelBoxSide(int lineHeight) {
    // A line height of 14 gives a half of 7 and a side of 8; 13 gives 6 and stays at 6.
    const int half = lineHeight / 2;
    return half % 2 ? half + 1 : half;
}

int LabelBoxLeft(int lineHeight) { return lineHeight / 2; }

int LabelNameX(int lineHeight, bool withBox) {
    const int half = lineHeight / 2;
    // With a box this is its left edge, its side and a gap of one half: for 14 that is 7 + 8 + 7 =
    // 22. It must change together with LabelBoxLeft and LabelBoxSide.
    return withBox ? 3 * half + half % 2 : half;
}

int LabelCommentX(int lineHeight) {
    const int half = lineHeight / 2;
    // The box's right edge plus 4 pixels: for 14 it is 7 + 8 + 4 = 19.
    return 2 * half + half % 2 + 4;
}

UiRect SelectionFrameOutline(const UiRect& member, int thickness, bool onEdges) {
    // A member of 10, 10, 50, 50 with thickness 4 grows to 6, 6, 54, 54. On the edges the bottom
    // becomes 55; otherwise the result is 8, 7, 52, 52.
    UiRect outline{member.left - thickness, member.top - thickness, member.right + thickness,
                   member.bottom + thickness};
    if (onEdges) {
        outline.bottom += 1;
    } else {
        outline.top += 1;
        outline.left += 2;
        outline.right -= 2;
        outline.bottom -= 2;
    }
    return outline;
}

std::vector<UiRect> SelectionFrameBars(const UiRect& o) {
    // The bars start one pixel inside so that the outline itself stays uncovered. They overlap in
    // the corners.
    return {UiRect{o.left + 1, o.top + 1, o.right - 1, o.top + 4}, UiRect{o.left + 1, o.bottom - 4, o.right - 1, o.bottom - 1},
            UiRect{o.left + 1, o.top + 1, o.left + 4, o.bottom - 1}, UiRect{o.right - 4, o.top + 1, o.right - 1, o.bottom - 1}};
}

namespace {

// The index of the first stop strictly below position, count when none;
// walks from the hint, which stays near the last answer.
int FirstStopBelow(int count, const std::function<int(int)>& stopAt, int position, int hint) {
    // A stale hint is pulled into range, so it affects the number of steps and not the answer. The
    // inner max keeps the bounds of clamp in order when there are no stops.
    int i = std::clamp(hint, 0, std::max(count - 1, 0));
    if (count == 0) return 0;
    while (i > 0 && stopAt(i - 1) > position) --i;
    while (i < count && stopAt(i) <= position) ++i;
    return i;
}

}  // namespace

int PageDownTarget(int count, const std::function<int(int)>& stopAt, int position, int page, int maximum, int* hint) {
    const int below = FirstStopBelow(count, stopAt, position, *hint);
    int target = position + page;
    // With no stop below, the target is a full page on and the hint stays unchanged.
    if (below < count) {
        target = std::min(target, stopAt(below));
        *hint = below;
    }
    // The stop found is greater than the position, so a positive page moves on and a page of 0
    // ends up here.
    if (target == position) target = maximum;
    return std::min(target, maximum);
}

int PageUpTarget(int count, const std::function<int(int)>& stopAt, int position, int page, int* hint) {
    // The last stop strictly above the position.
    const int below = FirstStopBelow(count, stopAt, position - 1, *hint);
    int target = position - page;
    // Searching from position - 1 finds the first stop at or after the position, so the one before
    // it is the answer. With stops 0, 100, 250 and position 250, index 2 is found and stop 100 is
    // used.
    if (below > 0) {
        target = std::max(target, stopAt(below - 1));
        *hint = below - 1;
    }
    return std::max(target, 0);
}

TallPanePlacement PlaceTallPane(double top, double height) {
    TallPanePlacement placement;
    placement.top = top;
    placement.height = height;
    if (height > kPaneCoordinateLimit && top < -kPaneCoordinateLimit) {
        const double past = -top;
        const double multiples = std::floor(past / kPaneCoordinateLimit);
        // A top of -70000 with height 100000 has two whole multiples behind it: offset 64000, top
        // -6000, height 36000. Top and height shift by the same amount, so the bottom edge stays
        // put.
        placement.offset = static_cast<int>(multiples) * kPaneCoordinateLimit;
        placement.top = top + placement.offset;
        placement.height = height - placement.offset;
    }
    return placement;
}

std::string ShortenEditBandText(const std::string& text, int k, const std::function<bool(const std::string&)>& fits) {
    std::string shown = text;
    while (!fits(shown)) {
        const int n = static_cast<int>(shown.size());
        // Each pass makes the text exactly one character shorter, so the loop ends: with k = 1,
        // "=ABCDEFG" becomes "=...EFG", then "=...FG". The fallback is returned without asking
        // fits.
        if (n <= k + 4) return k == 0 ? "Modify..." : "...";
        shown = shown.substr(0, k) + "..." + shown.substr(n - (n - k - 4));
    }
    return shown;
}

// The least width wins over the client width: a client of 40 still gives 52.
int ClampTreeWidth(int x, int clientWidth) { return std::max(kSpoolLeastTreeWidth, std::min(x, clientWidth)); }

int SpoolTreeImage(int typeCode, bool open) {
    // Codes outside 0 to 45 share image 0, which keeps the index inside the list; code 5 closed
    // gives 51.
    const int code = typeCode >= 0 && typeCode <= 45 ? typeCode : 0;
    return code + (open ? 0 : 46);
}

const char* SpoolTreeBitmap(int typeCode, bool open) {
    switch (typeCode) {
        case 4: return open ? "GRAPH_BM" : "GRAPHCLSD_BM";
        case 5: return open ? "TABLE_BM" : "TABLECLSD_BM";
        case 6: return open ? "TEXT_BM" : "TEXTCLSD_BM";
        case 18: return open ? "SPOOL_BM" : "SPOOLCLSD_BM";
        default: return open ? "UNDEF_BM" : "UNDEFCLSD_BM";
    }
}

std::vector<std::string> SplitCommentText(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    const size_t n = text.size();
    while (start < n) {
        size_t end = start;
        size_t next = n;
        while (end < n && end - start < 80) {
            // A CR or LF on its own is no line end and stays in the line's text.
            if (text[end] == '\r' && end + 1 < n && text[end + 1] == '\n') break;
            ++end;
        }
        // After 80 characters the next line starts at once, so a CR LF
        // right there ends an empty line.
        const bool lineEnd = end - start < 80 && end < n;
        // Skips the CR LF pair when one ended the line, so every pass moves forward even on an
        // empty line.
        next = lineEnd ? end + 2 : end;
        if (end > start) lines.push_back(text.substr(start, end - start));
        start = next;
    }
    return lines;
}

std::string TwoDecimalText(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.12g", value);
    std::string text = buffer;
    const size_t point = text.find('.');
    // Digits are cut, not rounded, so 1.999 gives "1.99". Text with an exponent is left whole,
    // because cutting it would lose the exponent.
    if (point != std::string::npos && text.find('e') == std::string::npos && text.size() > point + 3)
        text.resize(point + 3);
    return text;
}

double PixelsToInches(double pixels, double pixelsPerMillimetre) {
    // Written as a negation so that NaN is caught along with 0 and negative scales.
    if (!(pixelsPerMillimetre > 0)) return 0;
    // The nudge keeps a whole number of hundredths from being cut below itself.
    return std::trunc(pixels / (pixelsPerMillimetre * 25.4) * 100 + 1e-9) / 100;
}
