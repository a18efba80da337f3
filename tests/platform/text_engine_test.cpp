// The Pango text engine when Pango cannot go on: a thread it cannot make stops it, and the process goes on.
#include "platform/text_engine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/thread_creation_block.h"

namespace {

// Pango matches each new face on threads of its own, and GLib ended the
// process (a breakpoint trap) when it could not make one. Now Pango stops
// instead: the failure names the thread, and texts measure with the nominal
// metrics of their size: an em of 37 pixels gives an ascent of 33
// (0.905 em), a descent of 8 (0.212 em) and characters of 19 (half an em).
TEST(TextEngineDeathTest, AThreadPangoCannotMakeStopsItAndTheProcessGoesOn) {
    EXPECT_EXIT(
        {
            if (!BlockThreadCreation()) std::_Exit(2);
            platform::FontSpec font;
            font.height = -37;
            font.weight = 700;
            font.faceName = "Liberation Serif";
            platform::TextEngine& engine = platform::PangoTextEngine();
            const platform::TextMetrics metrics = engine.Metrics(font, 96);
            const platform::TextSize size = engine.Extent(font, 96, "abcd");
            const std::string failure = platform::TextEngineFailure();
            std::fprintf(stderr, "failure: %s; metrics %d %d %d %d; extent %d %d\n", failure.c_str(), metrics.ascent,
                         metrics.descent, metrics.height, metrics.aveCharWidth, size.width, size.height);
            const bool nominal = metrics.ascent == 33 && metrics.descent == 8 && metrics.height == 41 &&
                                 metrics.internalLeading == 4 && metrics.aveCharWidth == 19 && size.width == 76 &&
                                 size.height == 41;
            std::_Exit(failure.find("creating thread") != std::string::npos && nominal ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
