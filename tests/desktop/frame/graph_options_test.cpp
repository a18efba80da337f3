// The "Graph Options" sheet of a line graph shows through the Qt dialog
// driver: a tab for each page of the graph's plan, named as its page,
// opened at its start page; Apply carries edits through while the sheet
// stays; no page's controls lie over each other, nor those of the lines and
// shading dialog, whose style lists, like the box plot page's, each have a
// label; Cancel leaves the graph as it was.
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "frame_fixture.h"
#include "graph/graph.h"
#include "ui/kit/dialog.h"
#include "desktop/qt_dialog_driver.h"
#include "ui/graph/element_style_pages.h"
#include "ui/graph/graph_options_sheet.h"
#include "ui/shell/menu_commands.h"

namespace desktoptest {
namespace {

// Opens the graph dialogs through the frame's dialog driver and checks their tabs, edits, layout
// and drawing. Each test first installs a callback, then shows a dialog; the callback inspects the
// live widgets, stores what it finds in the test's locals and ends the dialog, and the checks
// follow once the call has returned. What the tabs should be comes from PlanGraphOptionsSheet,
// called with the same arguments as the sheet. The geometry helpers look only at a page's direct
// children, so callers pass the widget that holds the controls itself.
class GraphOptionsTest : public FrameTest {};

// A line graph of two series.
struct LineGraph {
    // Declared before the graph, so the arrays whose pointers AddDataLayers receives are destroyed
    // after it.
    std::vector<double> first = std::vector<double>(20), second = std::vector<double>(20);
    Graph graph{0x10, 0, nullptr};
    LineGraph() {
        for (size_t i = 0; i < first.size(); ++i) {
            // The two series differ clearly: a sine between -1 and 1 with a period of about 19
            // points, and a ramp from 0 to 1.9.
            first[i] = std::sin(static_cast<double>(i) / 3);
            second[i] = static_cast<double>(i) / 10;
        }
        graph.AddDataLayers(0x10, 0, {first.data(), second.data()}, static_cast<int>(first.size()), nullptr);
        graph.SetType(0x10, 0, 0);
    }
};

// Gives the objectName that findChild matches for a control id.
QString Name(int id) { return QString::fromStdString(ControlWidgetName(id)); }

// The tab's text as shown: "&&" is an "&", a lone "&" marks the mnemonic.
std::string TabText(const QTabWidget& tabs, int index) {
    const QString text = tabs.tabText(index);
    QString shown;
    for (int i = 0; i < text.size(); ++i) {
        // Steps over the first "&" and keeps the character after it: "&Type" gives "Type" and
        // "A&&B" gives "A&B". An "&" at the very end has nothing to mark and is kept.
        if (text[i] == '&' && i + 1 < text.size()) ++i;
        shown += text[i];
    }
    return shown.toStdString();
}

// The pairs of visible controls of a page that lie over each other; a frame
// may hold controls wholly inside it.
std::vector<std::string> Overlaps(QWidget* page) {
    std::vector<QWidget*> shown;
    // Siblings share the page's coordinates, so their rectangles compare directly, and the inner
    // parts of a compound control are left out. isVisibleTo ignores whether the page itself is on
    // screen and drops only controls hidden within it.
    for (QWidget* control : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (control->isVisibleTo(page)) shown.push_back(control);
    std::vector<std::string> found;
    for (size_t a = 0; a < shown.size(); ++a)
        for (size_t b = a + 1; b < shown.size(); ++b) {
            // Controls that merely touch do not intersect: one covering x 0 to 9 and one starting
            // at x 10 are apart.
            const QRect first = shown[a]->geometry(), second = shown[b]->geometry();
            if (!first.intersects(second)) continue;
            // Each pair is met once, in either order, so both this test and its mirror are needed.
            // A control that sticks out of its frame is still reported.
            if (qobject_cast<QGroupBox*>(shown[a]) && first.contains(second)) continue;
            if (qobject_cast<QGroupBox*>(shown[b]) && second.contains(first)) continue;
            found.push_back(shown[a]->objectName().toStdString() + "/" + shown[b]->objectName().toStdString());
        }
    return found;
}

TEST_F(GraphOptionsTest, EachTabReadsItsPagesName) {
    LineGraph line;
    // The same arguments as the call below, so that template n belongs to tab n.
    const GraphSheetPlan plan = PlanGraphOptionsSheet(&line.graph, nullptr, -1);
    // Each page's name, by its template.
    const std::map<std::string, std::string> names = {
        {"GR_OptionType2", "Type"},      {"GR_INITGRAPH", "Type"},           {"GR_OptionFrame", "Frame"},
        {"GR_OptionScale", "Axis/Scale"}, {"GR_OptionLegend", "Legend"},      {"GR_OptionLegendMult", "Legend"},
        {"GR_OptionLines", "Line/Symbol"}, {"GR_OptionBars", "Fill Area"},    {"GR_OptionBoxplot", "BoxPlot"},
        {"GR_OptionObject", "Object"},   {"GR_OptionTemplate", "Template"},
    };
    std::vector<std::string> tabs;
    frame->Dialogs().SetShownCallback([&](QDialog& dialog, const std::string&) {
        if (auto* pages = dialog.findChild<QTabWidget*>("sheet-tabs"))
            for (int index = 0; index < pages->count(); ++index) tabs.push_back(TabText(*pages, index));
        dialog.reject();
    });
    EXPECT_EQ(ShowGraphOptionsDialog(&line.graph, nullptr, -1), kIdCancel);
    // Stops here on a mismatch, since the loop uses one index for both vectors. A sheet without
    // tabs also ends here, with tabs still empty.
    ASSERT_EQ(tabs.size(), plan.templates.size());
    for (size_t n = 0; n < tabs.size(); ++n) {
        auto name = names.find(plan.templates[n]);
        // An unlisted template has to stop the test before name is dereferenced.
        ASSERT_NE(name, names.end()) << plan.templates[n];
        EXPECT_EQ(tabs[n], name->second) << plan.templates[n];
    }
}

TEST_F(GraphOptionsTest, ApplyCarriesAnEditThroughAndTheSheetStays) {
    constexpr int kGrayscale = 392;
    // Over the graph's own window, where the sheet has Apply.
    for (const char* command : {"wfcreate a 1990 2009", "series x = @trend", "graph gr1.line x", "show gr1"}) Type(command);
    ASSERT_TRUE(Shown().empty()) << Shown().front();
    TBaseWindow* window = WindowCaptioned("Graph: GR1");
    ASSERT_NE(window, nullptr);
    Graph* graph = GraphShownIn(window);
    ASSERT_NE(graph, nullptr);
    const int flags = graph->GetAttributes()->attributeFlags;
    // Each starting value is one that its check below rejects, so a callback that leaves early, or
    // never runs, cannot let the test pass.
    bool before = true, after = false, applyAfter = true, stillShown = false, found = false;
    int appliedFlags = flags;
    frame->Dialogs().SetShownCallback([&](QDialog& dialog, const std::string&) {
        auto* pages = dialog.findChild<QTabWidget*>("sheet-tabs");
        auto* apply = dialog.findChild<QPushButton*>(Name(kIdApply));
        // Even without the widgets the sheet must be ended, or the call that shows it would go on
        // waiting; the result is then not kIdOk and the test fails.
        if (!pages || !apply) return dialog.reject();
        before = apply->isEnabled();
        QCheckBox* box = nullptr;
        // The loop stops as soon as the box is found, which leaves the box's page as the current
        // one.
        for (int index = 0; index < pages->count() && !box; ++index) {
            pages->setCurrentIndex(index);
            box = pages->widget(index)->findChild<QCheckBox*>(Name(kGrayscale));
        }
        if (!box) return dialog.reject();
        found = true;
        box->click();
        after = apply->isEnabled();
        // click does nothing on a disabled button, so an Apply the edit had not enabled would
        // carry nothing through.
        apply->click();
        stillShown = dialog.isVisible();
        applyAfter = apply->isEnabled();
        // Read before OK is clicked, so a change seen here came from Apply. The last check of the
        // test then shows that OK did not alter the flags a second time.
        appliedFlags = graph->GetAttributes()->attributeFlags;
        auto* ok = dialog.findChild<QPushButton*>(Name(kIdOk));
        if (ok) ok->click();
        else dialog.reject();
    });
    EXPECT_EQ(ShowGraphOptionsDialog(graph, window, -1), kIdOk);
    EXPECT_TRUE(Shown().empty()) << (Shown().empty() ? "" : Shown().front());
    // The remaining checks mean something only if the callback got as far as the box.
    ASSERT_TRUE(found) << "the sheet shows Apply and the frame page's grayscale box";
    EXPECT_FALSE(before) << "nothing to apply before an edit";
    EXPECT_TRUE(after) << "an edit enables Apply";
    EXPECT_TRUE(stillShown) << "Apply leaves the sheet open";
    EXPECT_FALSE(applyAfter) << "applied edits leave nothing to apply";
    EXPECT_NE(appliedFlags, flags) << "the edit reached the graph";
    EXPECT_EQ(graph->GetAttributes()->attributeFlags, appliedFlags);
}

// The visible drop-down lists of a page that have no label with text just
// above them or just left of them.
std::vector<std::string> UnlabelledLists(QWidget* page) {
    // A label that is blank or hidden does not count as labelling a list.
    std::vector<QLabel*> labels;
    for (QLabel* label : page->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (label->isVisibleTo(page) && !label->text().trimmed().isEmpty()) labels.push_back(label);
    std::vector<std::string> found;
    for (QComboBox* list : page->findChildren<QComboBox*>(Qt::FindDirectChildrenOnly)) {
        if (!list->isVisibleTo(page)) continue;
        const QRect at = list->geometry();
        bool labelled = false;
        for (QLabel* label : labels) {
            const QRect text = label->geometry();
            // The label may end from 14 pixels above the list's top to 1 below it: for a top of
            // 40, a bottom of 26 to 41. Its left edge must lie over the list, with 4 pixels of
            // slack on the left.
            const bool above = text.bottom() < at.top() + 2 && at.top() - text.bottom() <= 14 &&
                               text.left() >= at.left() - 4 && text.left() < at.right();
            // The label may end from 20 pixels left of the list to 1 inside it: for a left edge of
            // 100, a right of 80 to 101. It must also start above the list's middle line and reach
            // down to within 3 pixels of it.
            const bool before = text.right() < at.left() + 2 && at.left() - text.right() <= 20 &&
                                text.top() < at.center().y() && text.bottom() > at.center().y() - 4;
            // One matching label is enough, and the same label may serve several lists.
            labelled = labelled || above || before;
        }
        if (!labelled) found.push_back(list->objectName().toStdString());
    }
    return found;
}

TEST_F(GraphOptionsTest, TheLinesAndShadingDialogAndTheBoxPlotPageLabelTheirStyleListsAndNothingOverlaps) {
    // Some ids occur in both places, so findings are kept under the place's name and not by
    // control alone.
    const struct {
        const char* where;
        std::vector<std::string> lists;
    } expected[] = {
        {"Lines & Shading", {Name(634).toStdString(), Name(632).toStdString(), Name(635).toStdString()}},
        {"BoxPlot", {Name(632).toStdString(), Name(633).toStdString(), Name(634).toStdString(),
                     Name(635).toStdString(), Name(638).toStdString()}},
    };
    std::map<std::string, std::vector<std::string>> overlaps, unlabelled, lists;
    // Measures the page as it is laid out at that moment, so the caller brings it to the front and
    // lets pending events run first.
    auto look = [&](const std::string& where, QWidget* page) {
        overlaps[where] = Overlaps(page);
        unlabelled[where] = UnlabelledLists(page);
        for (QComboBox* list : page->findChildren<QComboBox*>(Qt::FindDirectChildrenOnly))
            if (list->isVisibleTo(page)) lists[where].push_back(list->objectName().toStdString());
    };
    frame->Dialogs().SetShownCallback([&](QDialog& dialog, const std::string& name) {
        QCoreApplication::processEvents();
        // One callback serves both dialogs and tells them apart by name. Here the page to measure
        // is the parent of a known list, since the controls need not be direct children of the
        // dialog.
        if (name == "GR_LineAndShade") {
            if (auto* colour = dialog.findChild<QComboBox*>(Name(634))) look("Lines & Shading", colour->parentWidget());
        } else if (auto* pages = dialog.findChild<QTabWidget*>("sheet-tabs")) {
            for (int index = 0; index < pages->count(); ++index)
                if (TabText(*pages, index) == "BoxPlot") {
                    pages->setCurrentIndex(index);
                    // Lets the layout requested by the tab change finish before any geometry is
                    // read.
                    QCoreApplication::processEvents();
                    look("BoxPlot", pages->widget(index));
                }
        }
        dialog.reject();
    });
    // The dialog from a graph window's Proc menu, the page from the sheet.
    Type("wfcreate a 1990 2009");
    Type("series x = @trend");
    Type("graph gr1.line x");
    Type("show gr1");
    ASSERT_TRUE(Shown().empty()) << Shown().front();
    ASSERT_TRUE(frame->RunMenu(1216));
    // The sheet is shown for a graph without a window, so it does not depend on gr1 or on what the
    // menu's dialog did.
    LineGraph line;
    EXPECT_EQ(ShowGraphOptionsDialog(&line.graph, nullptr, -1), kIdCancel);
    for (const auto& each : expected) {
        SCOPED_TRACE(each.where);
        // A place the callback never reached yields an empty vector here and fails against the
        // wanted names, instead of passing because no overlap was found.
        std::vector<std::string> shown = lists[each.where], wanted = each.lists;
        // findChildren need not return the lists in the order written above, so both sides are
        // sorted. Comparing whole vectors also catches an extra or repeated list.
        std::sort(shown.begin(), shown.end());
        std::sort(wanted.begin(), wanted.end());
        EXPECT_EQ(shown, wanted) << "the lists looked at";
        for (const std::string& list : unlabelled[each.where]) ADD_FAILURE() << "no label: " << list;
        for (const std::string& pair : overlaps[each.where]) ADD_FAILURE() << "over each other: " << pair;
    }
}

TEST_F(GraphOptionsTest, NoTwoVisibleControlsOfAPageLieOverEachOther) {
    // The sheet of a frozen graph, of a series' graph view (its creation
    // page in place of the type page) and of the graph defaults (their own
    // pages).
    Type("wfcreate a 1990 2009");
    Type("series x = @trend");
    Type("show x");
    Type("x.line");
    ASSERT_TRUE(Shown().empty()) << Shown().front();
    TBaseWindow* series = WindowCaptioned("Series: X");
    ASSERT_NE(series, nullptr);
    Graph* view = GraphShownIn(series);
    ASSERT_NE(view, nullptr);
    LineGraph line;
    // The three cases reach different sheets by graph, owner and request; the first and last share
    // a graph and differ only in the request.
    const struct {
        const char* sheet;
        Graph* graph;
        TBaseWindow* owner;
        int request;
    } sheets[] = {
        {"frozen graph", &line.graph, nullptr, -1},
        {"graph view", view, series, -1},
        {"graph defaults", &line.graph, nullptr, 2},
    };
    for (const auto& each : sheets) {
        SCOPED_TRACE(each.sheet);
        std::map<std::string, std::vector<std::string>> overlaps;
        std::vector<std::string> looked;
        // The callback refers to this pass's locals, so each pass installs its own before showing
        // a sheet.
        frame->Dialogs().SetShownCallback([&](QDialog& dialog, const std::string&) {
            auto* pages = dialog.findChild<QTabWidget*>("sheet-tabs");
            if (!pages) return dialog.reject();
            for (int index = 0; index < pages->count(); ++index) {
                pages->setCurrentIndex(index);
                QCoreApplication::processEvents();
                looked.push_back(TabText(*pages, index));
                const std::vector<std::string> found = Overlaps(pages->widget(index));
                // Only pages with a finding get an entry, so an empty map means that no overlap
                // was seen.
                if (!found.empty()) overlaps[TabText(*pages, index)] = found;
            }
            dialog.reject();
        });
        EXPECT_EQ(ShowGraphOptionsDialog(each.graph, each.owner, each.request), kIdCancel);
        // Guards against an empty success: the number of pages looked at must equal the number
        // planned for the same arguments.
        EXPECT_EQ(looked.size(), PlanGraphOptionsSheet(each.graph, each.owner, each.request).templates.size());
        for (const auto& [page, pairs] : overlaps)
            for (const std::string& pair : pairs) ADD_FAILURE() << page << ": " << pair;
    }
}

TEST_F(GraphOptionsTest, TheSheetOfALineGraphShowsItsPagesAndCancelKeepsTheGraph) {
    std::vector<double> first(20), second(20);
    for (size_t i = 0; i < first.size(); ++i) {
        first[i] = std::sin(static_cast<double>(i) / 3);
        second[i] = static_cast<double>(i) / 10;
    }
    Graph graph(0x10, 0, nullptr);
    graph.AddDataLayers(0x10, 0, {first.data(), second.data()}, static_cast<int>(first.size()), nullptr);
    graph.SetType(0x10, 0, 0);
    const GraphSheetPlan plan = PlanGraphOptionsSheet(&graph, nullptr, -1);
    ASSERT_FALSE(plan.templates.empty());
    // Copied out before the sheet opens, to compare with the graph after Cancel.
    const uint32_t background = graph.GetAttributes()->backgroundColor;
    const int frameCode = graph.GetAttributes()->frameCode;

    std::vector<std::string> tabs;
    // Stays -1 if the sheet has no tab widget, which is no valid page index.
    int current = -1;
    bool shown = false;
    frame->Dialogs().SetShownCallback([&](QDialog& dialog, const std::string&) {
        shown = true;
        if (auto* pages = dialog.findChild<QTabWidget*>()) {
            for (int index = 0; index < pages->count(); ++index) tabs.push_back(pages->tabText(index).toStdString());
            current = pages->currentIndex();
        }
        dialog.reject();
    });
    EXPECT_EQ(ShowGraphOptionsDialog(&graph, nullptr, -1), kIdCancel);
    ASSERT_TRUE(shown) << "the sheet showed as a Qt dialog";
    EXPECT_TRUE(Shown().empty()) << (Shown().empty() ? "" : Shown().front());
    EXPECT_EQ(tabs.size(), plan.templates.size());
    EXPECT_EQ(current, plan.startPage);
    EXPECT_EQ(graph.GetAttributes()->backgroundColor, background);
    EXPECT_EQ(graph.GetAttributes()->frameCode, frameCode);
    // This edit state can be read after the sheet has gone, so Cancel too must leave it marked as
    // closed.
    EXPECT_FALSE(GraphOptionsEditState().sheetOpen);
}

TEST_F(GraphOptionsTest, TheLinesPageListsItsElementsAsTheirPictures) {
    std::vector<double> first(20), second(20);
    for (size_t i = 0; i < first.size(); ++i) {
        first[i] = std::sin(static_cast<double>(i) / 3);
        second[i] = static_cast<double>(i) / 10;
    }
    Graph graph(0x10, 0, nullptr);
    graph.AddDataLayers(0x10, 0, {first.data(), second.data()}, static_cast<int>(first.size()), nullptr);
    graph.SetType(0x10, 0, 0);
    int rows = 0, coloured = 0;
    frame->Dialogs().SetShownCallback([&](QDialog& dialog, const std::string&) {
        auto* pages = dialog.findChild<QTabWidget*>();
        ASSERT_NE(pages, nullptr);
        const QString name = QString::fromStdString(ControlWidgetName(kStyleList));
        // Stops at the first page with a filled list; pages without the list, or with an empty
        // one, are passed over.
        for (int index = 0; index < pages->count() && rows == 0; ++index) {
            pages->setCurrentIndex(index);
            auto* list = pages->widget(index)->findChild<QListWidget*>(name);
            if (!list || list->count() == 0) continue;
            rows = list->count();
            // The rows' items carry no text: what shows is the row's picture
            // of its line sample, in colour.
            list->resize(300, 120);
            const QImage image = list->viewport()->grab().toImage();
            // The row may reach beyond the visible viewport, so it is cut to the image before
            // pixels are read.
            const QRect row = list->visualItemRect(list->item(0)).intersected(image.rect());
            // Saturation runs from 0 to 255 and is 0 for black, white and grey, so plain
            // background and text do not count. A red of (200, 100, 100) has about 127 and counts;
            // a pale (255, 200, 200) has 55 and does not.
            for (int y = row.top(); y <= row.bottom(); ++y)
                for (int x = row.left(); x <= row.right(); ++x)
                    if (image.pixelColor(x, y).saturation() > 100) ++coloured;
        }
        dialog.reject();
    });
    EXPECT_EQ(ShowGraphOptionsDialog(&graph, nullptr, -1), kIdCancel);
    EXPECT_TRUE(Shown().empty()) << (Shown().empty() ? "" : Shown().front());
    EXPECT_EQ(rows, 2) << "a row per series";
    // More than a few pixels are required, so a stray coloured dot does not pass for a line
    // sample.
    EXPECT_GT(coloured, 10);
}

}  // namespace
}  // namespace desktoptest
