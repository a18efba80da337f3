// The graph window in the frame: its pane view draws the graph, the right
// button selects what is under it and drops down the menu of what it hit,
// Zoom +/- draws the graph at its own size and back, Remove selected
// deletes the object selected, the menus' items run the graph's actions
// (its options, and a text and a band added through their dialogs),
// Print asks with the graphs' print dialog, and Save As saves the graph's
// workfile where the file dialog says; the closed style lists of the text
// and shading dialogs show the pictures the dialogs draw.
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionComboBox>
#include <QTest>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "desktop/pane_views.h"
#include "desktop/qt_dialog_driver.h"
#include "frame_fixture.h"
#include "graph/graph.h"
#include "graph/graph_object.h"
#include "ui/graph/graph_element_dialogs.h"
#include "ui/kit/dialog.h"
#include "ui/kit/file_dialog.h"
#include "ui/kit/frame_menus.h"
#include "ui/shell/menu_commands.h"

namespace desktoptest {
namespace {

class GraphWindowTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        for (const char* line : {"wfcreate a 1990 2009", "series x = @trend", "series y = 2*x + @sin(x)",
                                 "graph gr1.line x y", "gr1.addtext(t) \"A note\"", "show gr1"})
            Type(line);
        ASSERT_TRUE(Shown().empty()) << Shown().front();
        window = WindowCaptioned("Graph: GR1");
        ASSERT_NE(window, nullptr);
        graph = GraphShownIn(window);
        ASSERT_NE(graph, nullptr);
        QMdiSubWindow* sub = frame->SubWindowOf(window);
        ASSERT_NE(sub, nullptr);
        sub->resize(520, 420);
        view = sub->widget()->findChild<GraphPaneView*>();
        ASSERT_NE(view, nullptr);
        view->SetRenderOnPaint(true);
    }
    // The view painted now, the render finished.
    QImage Painted() {
        view->InvalidateGraph();
        view->repaint();
        return view->ShownImage();
    }
    static int Inked(const QImage& image) {
        int inked = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y).lightness() < 160) ++inked;
        return inked;
    }
    int TextObjects() const {
        int texts = 0;
        for (int i = 0; i < graph->GetChildCount(); ++i)
            if (GraphObject* child = graph->GetChild(i); child && child->GetKind() == kTextObjectKind) ++texts;
        return texts;
    }

    // Runs the item from the menu the right button drops down over the graph.
    void RunFromMenu(int id) {
        emit view->customContextMenuRequested(QPoint(view->width() / 2, view->height() / 2));
        QMenu* menu = frame->ShownMenu();
        ASSERT_NE(menu, nullptr);
        QAction* item = nullptr;
        for (QAction* action : menu->actions())
            if (!action->isSeparator() && action->data().toInt() == id) item = action;
        ASSERT_NE(item, nullptr) << id;
        menu->close();
        item->trigger();
    }

    TBaseWindow* window = nullptr;
    Graph* graph = nullptr;
    GraphPaneView* view = nullptr;
};

TEST_F(GraphWindowTest, TheGraphIsDrawnAndZoomShowsItAtItsOwnSizeAndBack) {
    const QImage fitted = Painted();
    ASSERT_FALSE(fitted.isNull());
    EXPECT_GT(Inked(fitted), 200) << "the lines, axes and text are drawn";
    EXPECT_EQ(view->DeviceSize(), view->size() * view->devicePixelRatioF());
    ASSERT_TRUE(frame->RunMenu(kGraphZoomCommand));
    EXPECT_EQ(graph->zoomed, 1);
    const QSize own(graph->GetScaledPrintWidth(view->devicePixelRatioF()), graph->GetScaledPrintHeight(view->devicePixelRatioF()));
    EXPECT_EQ(view->DeviceSize(), own);
    const QImage zoomed = Painted();
    EXPECT_EQ(zoomed.size(), own) << "drawn at its own size, not the window's";
    EXPECT_GT(Inked(zoomed), 200);
    ASSERT_TRUE(frame->RunMenu(kGraphZoomCommand));
    EXPECT_EQ(graph->zoomed, 0);
    EXPECT_EQ(Painted().size(), fitted.size());
    EXPECT_TRUE(Shown().empty()) << Shown().front();
}

TEST_F(GraphWindowTest, TheRightButtonSelectsAndDropsDownTheMenuOfWhatItHit) {
    Painted();
    // The middle of the plot hits the graph itself: the single graph's
    // menu, whose Remove selected then has nothing to remove.
    const QPoint middle(view->width() / 2, view->height() / 2);
    emit view->customContextMenuRequested(middle);
    QMenu* menu = frame->ShownMenu();
    ASSERT_NE(menu, nullptr);
    std::vector<int> ids;
    for (QAction* action : menu->actions())
        if (!action->isSeparator()) ids.push_back(action->data().toInt());
    std::vector<int> expected;
    for (const MenuItem& item : ViewEqPopup(kSingleGraphProcPopup).items)
        if (!item.text.empty()) expected.push_back(item.id);
    EXPECT_EQ(ids, expected);
    menu->close();
    EXPECT_NE(view->Pane().Selection(), nullptr);
    EXPECT_TRUE(Shown().empty()) << Shown().front();
}

TEST_F(GraphWindowTest, RemoveSelectedDeletesTheTextSelectedWithTheMouse) {
    Painted();
    const int before = TextObjects();
    ASSERT_GE(before, 1);
    // Click every few pixels until the pane selects an object that is not
    // the graph (the text), as a user aims at it.
    GraphObject* hit = nullptr;
    for (int y = 2; y < view->height() && !hit; y += 4)
        for (int x = 2; x < view->width() && !hit; x += 4) {
            QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
            GraphObject* selected = view->Pane().Selection();
            if (selected && selected->GetKind() == kTextObjectKind) hit = selected;
            else if (selected) QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
        }
    ASSERT_NE(hit, nullptr) << "the text is under the mouse somewhere";
    ASSERT_TRUE(frame->RunMenu(kGraphRemoveSelectedCommand));
    EXPECT_EQ(TextObjects(), before - 1);
    EXPECT_EQ(view->Pane().Selection(), nullptr);
    EXPECT_TRUE(Shown().empty()) << Shown().front();
}

TEST_F(GraphWindowTest, PrintAsksWithTheGraphsPrintDialog) {
    std::vector<std::string> asked;
    frame->Dialogs().SetShownCallback([&](QDialog& shown, const std::string& name) {
        asked.push_back(name);
        shown.reject();
    });
    ASSERT_TRUE(frame->RunMenu(229));
    EXPECT_EQ(asked, std::vector<std::string>{"PRINTOPT_GRAPH"});
    EXPECT_TRUE(Shown().empty()) << Shown().front();
}

TEST_F(GraphWindowTest, SaveAsWithTheGraphCurrentSavesItsWorkfileWhereTheDialogSays) {
    ASSERT_EQ(frame->CurrentWindow(), window);
    const std::string path = home.Root() + "/saved.wf1";
    std::vector<std::string> asked;
    frame->Dialogs().SetShownCallback([&](QDialog& shown, const std::string& name) {
        asked.push_back(name);
        // The file dialog takes the path; the save options are taken as
        // they come.
        auto* file = shown.findChild<QLineEdit*>(QString::fromStdString(ControlWidgetName(kFileNameEdit)));
        auto* ok = shown.findChild<QPushButton*>(QString::fromStdString(ControlWidgetName(kIdOk)));
        if (!ok) return shown.reject();
        if (file) file->setText(QString::fromStdString(path));
        ok->click();
    });
    ASSERT_TRUE(frame->RunMenu(24334));
    EXPECT_EQ(asked, (std::vector<std::string>{"FOpen95", "WF_SAVEOPT"})) << "the file dialog asks, then WFSAVE";
    EXPECT_TRUE(std::ifstream(path).good()) << "the workfile went where the dialog said";
    EXPECT_TRUE(Shown().empty()) << Shown().front();
    // Cancelled, nothing is saved and nothing is said.
    std::remove(path.c_str());
    frame->Dialogs().SetShownCallback([](QDialog& shown, const std::string&) { shown.reject(); });
    ASSERT_TRUE(frame->RunMenu(24334));
    EXPECT_FALSE(std::ifstream(path).good());
    EXPECT_TRUE(Shown().empty()) << Shown().front();
}

TEST_F(GraphWindowTest, AProcItemRunsTheGraphsActionAndLeavesTheGraphDrawn) {
    Painted();
    std::vector<std::string> asked;
    frame->Dialogs().SetShownCallback([&](QDialog& shown, const std::string& name) {
        asked.push_back(name);
        shown.reject();
    });
    // Options: the graph's options sheet, cancelled.
    ASSERT_TRUE(frame->RunMenu(1217));
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_TRUE(Shown().empty()) << Shown().front();
    EXPECT_GT(Inked(Painted()), 200) << "the graph is drawn again after its dialog";
}

TEST_F(GraphWindowTest, TheClosedStyleListsOfTheTextAndShadingDialogsShowTheirPictures) {
    // The lists of each dialog whose closed field shows the item the dialog
    // draws: a colour swatch, a line pattern, a line width.
    const std::map<std::string, std::vector<int>> lists = {
        {"GR_Text", {kTextFillColorCombo, kTextFrameColorCombo}},
        {"GR_LineAndShade", {kShadeColorCombo, kShadePatternCombo, kShadeWidthCombo}},
    };
    std::map<std::string, std::map<int, int>> drawn;
    frame->Dialogs().SetShownCallback([&](QDialog& shown, const std::string& name) {
        auto found = lists.find(name);
        if (found != lists.end())
            for (int id : found->second) {
                auto* combo = shown.findChild<QComboBox*>(QString::fromStdString(ControlWidgetName(id)));
                if (!combo) continue;
                QStyleOptionComboBox option;
                option.initFrom(combo);
                const QRect field = combo->style()
                                        ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo)
                                        .adjusted(2, 2, -2, -2);
                // What a closed box of no picture shows, beside it.
                QComboBox plain(combo->parentWidget());
                plain.addItem(QString());
                plain.setGeometry(combo->geometry());
                const QImage image = combo->grab().toImage(), empty = plain.grab().toImage();
                int differing = 0;
                for (int y = field.top(); y <= field.bottom(); ++y)
                    for (int x = field.left(); x <= field.right(); ++x)
                        if (image.rect().contains(x, y) && empty.rect().contains(x, y) &&
                            image.pixel(x, y) != empty.pixel(x, y))
                            ++differing;
                drawn[name][id] = differing;
            }
        shown.reject();
    });
    RunFromMenu(1215);
    RunFromMenu(1216);
    for (const auto& [name, ids] : lists)
        for (int id : ids) {
            ASSERT_TRUE(drawn[name].count(id)) << name << " shows list " << id;
            EXPECT_GT(drawn[name][id], 5) << name << " list " << id << " shows its item closed";
        }
}

TEST_F(GraphWindowTest, ProcItemsOfThePanesMenuAddTextAndShadingAndLeaveTheGraphDrawn) {
    // A copy: the view's image stands over pixels the next paint replaces.
    const QImage before = Painted().copy();
    // The Qt dialogs filled in as a user would: the text's label, the band's
    // kind and ends, each closed with OK.
    std::vector<std::string> asked;
    frame->Dialogs().SetShownCallback([&](QDialog& shown, const std::string& name) {
        asked.push_back(name);
        auto edit = [&](int id, const char* text) {
            if (auto* field = shown.findChild<QLineEdit*>(QString::fromStdString(ControlWidgetName(id))))
                field->setText(text);
        };
        if (name == "GR_Text") edit(kTextLabelEdit, "Added from the menu");
        if (name == "GR_LineAndShade") {
            if (auto* area = shown.findChild<QRadioButton*>(QString::fromStdString(ControlWidgetName(kShadeAreaRadio))))
                area->click();
            edit(kShadeStartEdit, "1995");
            edit(kShadeEndEdit, "1999");
        }
        auto* ok = shown.findChild<QPushButton*>(QString::fromStdString(ControlWidgetName(kIdOk)));
        if (!ok) return shown.reject();
        ok->click();
    });
    const int texts = TextObjects();
    RunFromMenu(1215);
    EXPECT_EQ(asked, std::vector<std::string>{"GR_Text"});
    EXPECT_EQ(TextObjects(), texts + 1);
    asked.clear();
    RunFromMenu(1216);
    EXPECT_EQ(asked, std::vector<std::string>{"GR_LineAndShade"});
    int bands = 0;
    for (int i = 0; i < graph->GetChildCount(); ++i)
        if (GraphObject* child = graph->GetChild(i); child && child->GetKind() == kDrawObjKind) ++bands;
    EXPECT_EQ(bands, 1);
    EXPECT_TRUE(Shown().empty()) << Shown().front();
    const QImage after = Painted().copy();
    ASSERT_EQ(after.size(), before.size());
    EXPECT_GT(Inked(after), 200) << "the graph is drawn again after its dialogs";
    EXPECT_NE(after, before) << "the text and the band show";
}

}  // namespace
}  // namespace desktoptest
