// The matrix objects' window and their views as the kit builds them: the
// window type by object type, the spreadsheet and statistics text views, and
// the display and common procedures reaching the kit through the matrix
// layer's dispatch.
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/objects/nobject.h"
#include "core/objects/text_object.h"
#include "core/objects/type_codes.h"
#include "core/objects/view_object.h"
#include "core/objects/view_services.h"
#include "matrix/objects/matrix_objects.h"
#include "matrix/objects/matrix_window.h"
#include "ui/matrix/matrix_object_window.h"
#include "../ui_fixture.h"
#include "support/scoped_hook.h"

namespace uitest {
namespace {

class PlainSeries : public viewObject {
public:
    int GetTypeCode() const override { return kTypeSeries; }
};

// The lines of a text view (CR LF removed).
std::vector<std::string> LinesOf(viewObject* view) {
    auto* text = dynamic_cast<TextObject*>(view);
    EXPECT_NE(text, nullptr) << "the view is a text object";
    std::vector<std::string> lines;
    if (!text) return lines;
    std::string all = text->Text();
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find("\r\n", start);
        if (end == std::string::npos) end = all.size();
        lines.push_back(all.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

std::vector<std::string> WordsOf(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

using Words = std::vector<std::string>;

class MatrixWindowTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        MakeCommandWindow();
        macro = MakeBook("MACRO", "ANNUAL");
        annual = macro->ActivePage();
        SetCurrentWorkfile(macro);
        matrixViews_.emplace(GetMatrixViewAccess());
        RegisterMatrixWindowServices();
    }
    void TearDown() override {
        KitTest::TearDown();  // closes the windows before their views and objects go
        views.clear();
        objects.clear();
        for (int typeCode = kTypeSym; typeCode <= kTypeCoef; ++typeCode) RegisterObjectWindowMaker(typeCode, nullptr);
        matrixViews_.reset();
    }
    std::optional<ScopedHook<RegisterMatrixViewAccess, GetMatrixViewAccess>> matrixViews_;

    template <typename T>
    T* Keep(T* object, const char* name) {
        object->SetNameText(name);
        objects.emplace_back(object);
        return object;
    }
    viewObject* KeepView(viewObject* view) {
        if (view) views.emplace_back(view);
        return view;
    }
    // A matrix of the rows given row by row.
    Matrix* MakeMatrix(const char* name, int rows, int columns, std::vector<double> rowMajor) {
        Matrix* m = Keep(new Matrix(columns, rows), name);
        for (size_t k = 0; k < rowMajor.size(); ++k)
            *m->ElementAt(static_cast<int>(k % columns), static_cast<int>(k / columns)) = rowMajor[k];
        return m;
    }
    viewObject* Sheet(nvMatrix& m) { return KeepView(MatrixMakeView(m, kMatrixViewSheet, 0)); }

    workfile* annual = nullptr;
    workbook* macro = nullptr;
    std::vector<std::unique_ptr<viewObject>> views;
    std::vector<std::unique_ptr<nobject>> objects;
};

TEST_F(MatrixWindowTest, MatrixObjectsOpenInAMatrixWindowOtherObjectsInTheNamedObjectWindow) {
    struct Case {
        nvMatrix* object;
        const char* caption;
    } cases[] = {
        {Keep(new TriangularMatrix(2), "S"), "Sym: S   Workfile: MACRO::ANNUAL\\"},
        {Keep(new Matrix(2, 2), "M"), "Matrix: M   Workfile: MACRO::ANNUAL\\"},
        {Keep(new Vector(3, 0, 1), "V"), "Vector: V   Workfile: MACRO::ANNUAL\\"},
        {Keep(new coefficient(3), "B"), "Coef: B   Workfile: MACRO::ANNUAL\\"},
    };
    for (const Case& c : cases) {
        // The window takes the view it shows.
        viewObject* view = MatrixMakeView(*c.object, kMatrixViewSheet, 0);
        ASSERT_NE(view, nullptr) << c.caption;
        TBaseWindow* window = ShowObjectWindow(c.object, view, 1);
        ASSERT_NE(window, nullptr) << c.caption;
        EXPECT_NE(dynamic_cast<TMatrixWindow*>(window), nullptr) << c.caption;
        EXPECT_EQ(window->Caption(), c.caption);
        EXPECT_EQ(window->Page(), annual);
        EXPECT_EQ(ObjectWindowOf(c.object), window);
        EXPECT_EQ(window->Pane()->View(), view);
    }

    auto* series = Keep(new PlainSeries, "GDP");
    TBaseWindow* window = ShowObjectWindow(series, nullptr, 1);
    ASSERT_NE(window, nullptr);
    EXPECT_NE(dynamic_cast<TNOBWindow*>(window), nullptr);
    EXPECT_EQ(dynamic_cast<TMatrixWindow*>(window), nullptr);
}

TEST_F(MatrixWindowTest, OpeningWithoutAViewShowsTheViewTheObjectShowedLast) {
    Matrix* m = MakeMatrix("M", 2, 2, {1, 2, 3, 4});
    TBaseWindow* window = ShowObjectWindow(m, nullptr, 1);
    ASSERT_NE(window, nullptr);
    EXPECT_NE(dynamic_cast<TMatrixWindow*>(window), nullptr);
    viewObject* sheet = window->Pane()->View();
    EXPECT_EQ(WordsOf(LinesOf(sheet).at(0)), (Words{"C1", "C2"}));

    // The statistics view by its word, then a window opened afresh on it.
    window->DestroyAndUnregister();
    m->Header()->lastViewCode = m->ViewCodeFromWord("STATS");
    window = ShowObjectWindow(m, nullptr, 1);
    ASSERT_NE(window, nullptr);
    std::vector<std::string> lines = LinesOf(window->Pane()->View());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "M");
}

TEST_F(MatrixWindowTest, SpreadsheetLabelsColumnsAndWritesEachElementInItsRow) {
    struct Case {
        const char* what;
        nvMatrix* object;
        std::vector<Words> lines;
    } cases[] = {
        // The default format: compact in nine characters, a blank kept for
        // the sign.
        {"two columns", MakeMatrix("M2", 3, 2, {1.5, -2, 0.25, NA, 1000, 3}),
         {{"C1", "C2"}, {"1", "1.500000", "-2.000000"}, {"2", "0.250000", "NA"}, {"3", "1000.000", "3.000000"}}},
        {"one column takes the name", MakeMatrix("M", 2, 1, {7, -0.5}),
         {{"M"}, {"1", "7.000000"}, {"2", "-0.500000"}}},
        {"symmetric shows its full square", nullptr,
         {{"C1", "C2", "C3"},
          {"1", "1.000000", "2.000000", "4.000000"},
          {"2", "2.000000", "3.000000", "5.000000"},
          {"3", "4.000000", "5.000000", "6.000000"}}},
    };
    auto* s = Keep(new TriangularMatrix(3), "S");
    const double lower[] = {1, 2, 4, 3, 5, 6};  // column after column
    int k = 0;
    for (int j = 0; j < 3; ++j)
        for (int i = j; i < 3; ++i) *s->At(i, j) = lower[k++];
    cases[2].object = s;

    for (const Case& c : cases) {
        viewObject* view = Sheet(*c.object);
        ASSERT_NE(view, nullptr) << c.what;
        EXPECT_EQ(view->GetViewCode(), kMatrixViewSheet);
        std::vector<std::string> lines = LinesOf(view);
        ASSERT_EQ(lines.size(), c.lines.size()) << c.what;
        for (size_t line = 0; line < lines.size(); ++line)
            EXPECT_EQ(WordsOf(lines[line]), c.lines[line]) << c.what << ", line " << line;
    }
    EXPECT_FALSE(ErrorPending());
}

TEST_F(MatrixWindowTest, SpreadsheetFollowsTheDisplayProcedures) {
    Matrix* m = MakeMatrix("M", 1, 2, {1.5, -2});
    int code = kMatrixProcSetFormat;
    MatrixRunProc(*m, &code, "", "F.3");
    code = kMatrixProcSetWidth;
    MatrixRunProc(*m, &code, "", "7");
    code = kMatrixProcSetJust;
    MatrixRunProc(*m, &code, "", "LEFT");
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    std::vector<std::string> lines = LinesOf(Sheet(*m));
    // Row numbers one wide, then two blanks and a seven-wide column each.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "   C1       C2");
    EXPECT_EQ(lines[1], "1  1.500    -2.000");
}

TEST_F(MatrixWindowTest, StatisticsViewIsTheTableAsText) {
    Matrix* m = MakeMatrix("X", 5, 1, {1, 2, 4, 8, 16});
    viewObject* view = KeepView(MatrixMakeView(*m, kMatrixViewStats, 0));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetViewCode(), kMatrixViewStats);
    std::vector<std::string> lines = LinesOf(view);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "X");
    auto row = [&](const std::string& label) {
        for (const std::string& line : lines)
            if (line.rfind(label, 0) == 0) return WordsOf(line.substr(label.size()));
        return Words{};
    };
    EXPECT_EQ(row(" Mean"), Words{"6.200000"});
    EXPECT_EQ(row(" Observations"), Words{"5"});
    // n/6 (S^2 + (K-3)^2/4) of R's moment-ratio skewness and kurtosis.
    Words jarqueBera = row(" Jarque-Bera");
    ASSERT_EQ(jarqueBera.size(), 1u);
    EXPECT_NEAR(std::stod(jarqueBera[0]), 0.7533295975, 1e-6);
}

TEST_F(MatrixWindowTest, ColumnWidthRedrawsTheOpenWindow) {
    Matrix* m = MakeMatrix("M", 2, 2, {1, 2, 3, 4});
    int code = kMatrixProcSetWidth;
    MatrixRunProc(*m, &code, "", "15");  // no window yet: nothing to redraw
    EXPECT_FALSE(ErrorPending());

    TBaseWindow* window = ShowObjectWindow(m, MatrixMakeView(*m, kMatrixViewSheet, 0), 1);
    ASSERT_NE(window, nullptr);
    int redraws = window->Pane()->RedrawCount();
    MatrixRunProc(*m, &code, "", "12.34");
    EXPECT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_EQ(m->cellFormat.width, 123);
    EXPECT_EQ(window->Pane()->RedrawCount(), redraws + 1);

    MatrixRunProc(*m, &code, "", "201");
    EXPECT_EQ(ErrorCode(), kErrorInvalidColumnWidth);
    EXPECT_EQ(window->Pane()->RedrawCount(), redraws + 1) << "a refused width redraws nothing";
}

TEST_F(MatrixWindowTest, CommonProceduresTakeTheOptionTextAsAList) {
    // A label procedure that clears nothing asks for the label view; the
    // fake makes none, whether or not the output layer has registered its own.
    static int labelViewsAsked;
    ViewServicesAccess services = GetViewServicesAccess();
    services.MakeLabelView = [](nobject*) -> viewObject* {
        ++labelViewsAsked;
        return nullptr;
    };
    ScopedHook<RegisterViewServicesAccess, GetViewServicesAccess> scopedServices(services);
    struct Case {
        const char* options;
        bool cleared;
    } cases[] = {{"c", true}, {" x , C ", true}, {"x", false}, {"", false}};
    for (const Case& c : cases) {
        Matrix* m = MakeMatrix("M", 1, 1, {1});
        m->SetDescription("Kept unless cleared");
        int code = kProcLabel;
        labelViewsAsked = 0;
        EXPECT_EQ(MatrixRunProc(*m, &code, c.options, ""), nullptr);
        EXPECT_FALSE(ErrorPending()) << c.options;
        EXPECT_EQ(m->GetLabel(0) == nullptr, c.cleared) << "options \"" << c.options << "\"";
        EXPECT_EQ(labelViewsAsked, c.cleared ? 0 : 1) << "options \"" << c.options << "\"";
    }
}

}  // namespace
}  // namespace uitest
