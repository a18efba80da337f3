// The "Graph Options" sheet of a line graph shows through the Qt dialog
// driver: a tab for each page of the graph's plan, opened at its start page,
// and Cancel leaves the graph as it was.
#include <QDialog>
#include <QListWidget>
#include <QTabWidget>

#include <cmath>
#include <string>
#include <vector>

#include "frame_fixture.h"
#include "graph/graph.h"
#include "ui/kit/dialog.h"
#include "desktop/qt_dialog_driver.h"
#include "ui/graph/element_style_pages.h"
#include "ui/graph/graph_options_sheet.h"

namespace desktoptest {
namespace {

class GraphOptionsTest : public FrameTest {};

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
    const uint32_t background = graph.GetAttributes()->backgroundColor;
    const int frameCode = graph.GetAttributes()->frameCode;

    std::vector<std::string> tabs;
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
        for (int index = 0; index < pages->count() && rows == 0; ++index) {
            pages->setCurrentIndex(index);
            auto* list = pages->widget(index)->findChild<QListWidget*>(name);
            if (!list || list->count() == 0) continue;
            rows = list->count();
            // The rows' items carry no text: what shows is the row's picture
            // of its line sample, in colour.
            list->resize(300, 120);
            const QImage image = list->viewport()->grab().toImage();
            const QRect row = list->visualItemRect(list->item(0)).intersected(image.rect());
            for (int y = row.top(); y <= row.bottom(); ++y)
                for (int x = row.left(); x <= row.right(); ++x)
                    if (image.pixelColor(x, y).saturation() > 100) ++coloured;
        }
        dialog.reject();
    });
    EXPECT_EQ(ShowGraphOptionsDialog(&graph, nullptr, -1), kIdCancel);
    EXPECT_TRUE(Shown().empty()) << (Shown().empty() ? "" : Shown().front());
    EXPECT_EQ(rows, 2) << "a row per series";
    EXPECT_GT(coloured, 10);
}

}  // namespace
}  // namespace desktoptest
