// Shared set-up of the table pane tests: small tables of each kind, a pane
// over FixedMetrics96 (8-point cells: 10 pixels high, 5 wide), and pixel
// helpers in pane coordinates.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "output/table/dense_table.h"
#include "../ui_fixture.h"
#include "ui/kit/canvas.h"
#include "ui/kit/event_driver.h"
#include "ui/table/table_pane.h"

namespace panetest {

// A dense table that answers as another kind of sheet (kind code, uniform
// columns, a used extent smaller than the whole).
class SheetLike : public DenseTable {
public:
    SheetLike(int columns, int rows, int kind, bool uniform = false) : DenseTable(columns, rows, 120, 1) {
        kind_ = kind;
        uniform_ = uniform;
    }
    int HasUniformColumns() const override { return uniform_; }
    int AllowsBlockDrag() const override { return blockDrag; }
    void GetUsedExtent(int* rows, int* columns, int mode) override {
        if (usedRows < 0) return DenseTable::GetUsedExtent(rows, columns, mode);
        *rows = usedRows;
        *columns = usedColumns;
    }
    int usedRows = -1;
    int usedColumns = -1;
    int blockDrag = 0;

private:
    int uniform_ = 0;
};

class PaneTest : public uitest::KitTest {
protected:
    // A table the fixture keeps until after the pane has gone.
    template <class T, class... Args>
    T& Make(Args&&... args) {
        auto table = std::make_unique<T>(std::forward<Args>(args)...);
        T& made = *table;
        tables.push_back(std::move(table));
        return made;
    }
    // A stored table of 60-pixel columns with grid lines.
    DenseSheet* StoredTable(int columns, int rows, bool editMode = false) {
        DenseSheet& table = Make<DenseSheet>(columns, rows, 120, 0);
        table.SetGridLines(1);
        table.SetEditMode(editMode ? 1 : 0);
        return &table;
    }
    TTableSubWindow& Show(Table& table, int width = 600, int height = 300) {
        pane = std::make_unique<TTableSubWindow>(nullptr, &table, metrics);
        pane->Create(width, height);
        return *pane;
    }
    // The pane pixel at the centre of a display cell (or offset inside it).
    CanvasPoint At(int column, int row, int dx = -1, int dy = -1) {
        TTableWinSection* cells = pane->CellSection();
        const UiRect place = pane->SectionRect(cells);
        const UiRect r = cells->CellRect(column, row);
        return CanvasPoint{place.left + (dx < 0 ? (r.left + r.right) / 2 : r.left + dx),
                           place.top + (dy < 0 ? (r.top + r.bottom) / 2 : r.top + dy)};
    }
    // The pane x of a column boundary in the top header.
    int TopBoundaryX(int boundary) {
        TTopHeader* top = pane->TopHeader();
        return pane->SectionRect(top).left + top->ColumnPos(boundary) - top->ScrollX();
    }
    int TopY() { return pane->SectionRect(pane->TopHeader()).top + 2; }
    void Play(const std::vector<InputEvent>& script) {
        ScriptedEventDriver events(pane.get(), &pane->Requests());
        events.Replay(script);
    }
    void Click(int column, int row, unsigned modifiers = 0) {
        const CanvasPoint p = At(column, row);
        Play({InputEvent::Press(p.x, p.y, modifiers), InputEvent::Release(p.x, p.y, modifiers)});
    }
    std::string CellText(Table& table, int column, int row) {
        vstring* text = table.GetCellText(column, row, 0);
        return text ? std::string(text->c_str()) : std::string();
    }
    std::array<int, 4> Block() {
        const int* s = pane->CellSection()->Selection();
        return {s[0], s[1], s[2], s[3]};
    }
    std::pair<int, int> Current() { return {pane->CellSection()->CurrentColumn(), pane->CellSection()->CurrentRow()}; }

    FixedMetrics96 metrics;
    // The pane goes first: it hands the selection back to its table.
    std::vector<std::unique_ptr<Table>> tables;
    std::unique_ptr<TTableSubWindow> pane;
};

}  // namespace panetest
