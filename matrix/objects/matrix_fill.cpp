// The FILL procedure of the numeric objects: values from a comma list,
// by column or by row, from a start element, optionally repeated.
#include <cctype>
#include <string>

#include "core/text/command.h"
#include "core/text/current_error.h"
#include "core/text/specification_services.h"
#include "core/text/text_case.h"
#include "matrix/objects/matrix_objects.h"
#include "matrix/objects/matrix_services.h"

namespace {

// Parses a comma list of expressions and stores their values straight into an object's doubles.
// FillObject first has ReadOptions turn the option text into a FillOptions, then walks a storage
// position and a reading cursor side by side until the elements or the values run out. Both public
// methods go through it and differ only in the symmetric flag, which rules out the ordering option
// and skips the recalculation of dependents.
struct FillOptions {
    bool loop = false;
    bool byRow = false;
    int start = 0;
};

// Reads the option list; false with the error pending.
bool ReadOptions(const char* options, bool symmetric, int elementCount, FillOptions* out) {
    std::string list = options ? options : "";
    size_t position = 0;
    // The bound includes the list's size so that the text after the last comma is read too. Once
    // no comma is left, position moves one past the size and ends the loop.
    while (position <= list.size()) {
        size_t comma = list.find(',', position);
        std::string item = TrimmedBlanks(
            list.substr(position, comma == std::string::npos ? std::string::npos : comma - position), kSpacesAndTabs);
        position = comma == std::string::npos ? list.size() + 1 : comma + 1;
        if (item.empty()) continue;
        // Only the first letter of an option counts, in either case, and letters not handled below
        // are ignored.
        char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(item[0])));
        size_t equals = item.find('=');
        std::string value = equals == std::string::npos ? "" : TrimmedBlanks(item.substr(equals + 1), kSpacesAndTabs);
        switch (letter) {
            case 'L':
                out->loop = true;
                break;
            case 'B': {
                char order = value.empty() ? 0 : static_cast<char>(std::toupper(static_cast<unsigned char>(value[0])));
                // A symmetric object refuses this option even with a valid R or C.
                if (symmetric || (order != 'R' && order != 'C')) {
                    SetError(kErrorFillOption);
                    return false;
                }
                out->byRow = order == 'R';
                break;
            }
            case 'S':
                SetError(kErrorFillOption);
                return false;
            case 'O': {
                vstring number(value.c_str());
                if (!number.IsInteger()) {
                    out->start = 0;
                    SetError(kErrorBadStart);
                    return false;
                }
                // The option counts from 1 and the field from 0: "O=3" gives start 2, which needs
                // an object of at least 3 elements.
                out->start = number.ToInt() - 1;
                // The start is checked against the elements the object holds
                // now, not the room its block happens to have.
                if (out->start < 0 || out->start >= elementCount) {
                    SetError(kErrorBadIndex);
                    return false;
                }
                break;
            }
            default:
                break;
        }
    }
    return true;
}

void FillObject(BaseMatrix& object, const char* values, const char* options, bool symmetric) {
    if (ErrorPending()) return;
    if (!object.IsListed()) {
        SetErrorWithText(kErrorCannotModify, object.GetNameText(), EmptyVString());
        return;
    }
    const int elementCount = object.GetLength();
    FillOptions fill;
    if (!ReadOptions(options, symmetric, elementCount, &fill)) return;
    command reader(values ? values : "");
    reader.ResetCursor();
    if (reader.Trimmed().IsEmpty()) {
        SetError(kErrorFillCount);
        return;
    }
    // Kept at 1 or more because it serves as the step and as the divisor of the by-row walk.
    const int rows = object.GetRowCount() > 0 ? object.GetRowCount() : 1;
    // By row, the start counts along the first row. With 2 rows, start 1 becomes position 2, which
    // is element (0, 1).
    int64_t position = fill.byRow ? static_cast<int64_t>(fill.start) * rows : fill.start;
    double* data = object.Data();
    bool stoppedEarly = false;
    while (position < elementCount) {
        vstring text = reader.ReadUntil(',', true);
        text.Trim();
        if (text.IsEmpty()) {
            if (!fill.loop) {
                stoppedEarly = true;
                break;
            }
            // A repeated list begins again at its first value. If that is empty too, the fill
            // ends, as it could otherwise circle forever without storing anything.
            reader.ResetCursor();
            text = reader.ReadUntil(',', true);
            text.Trim();
            if (text.IsEmpty()) break;
        }
        // Each value is an expression: NA, 2*3 and @SQRT(2) are values.
        double value = EvaluateExpressionAsNumber(text.c_str());
        if (ErrorPending()) return;
        data[position] = value;
        if (fill.byRow) {
            position += rows;
            // Past the last column, the walk moves to the start of the next row. In a 2 x 3 matrix
            // the positions run 0, 2, 4, then 6 % 2 + 1 = 1, 3, 5; after that 7 % 2 + 1 = 2 equals
            // the row count and the fill is complete.
            if (position >= elementCount) {
                position = position % rows + 1;
                if (position >= rows) break;
            }
        } else {
            ++position;
        }
        // Without repetition a short list is no error: the elements not reached keep their old
        // values. With it, "1,2" fills five elements as 1, 2, 1, 2, 1.
        if (reader.AtEnd()) {
            if (!fill.loop) break;
            reader.ResetCursor();
        }
    }
    // Filling three values into two elements leaves the third unread and sets the error, though
    // the first two are already stored. A repeating fill skips this test.
    if (!fill.loop && (!reader.AtEnd() || stoppedEarly) && !ErrorPending()) {
        // Values left over, or an empty value before further values.
        std::string rest = TrimmedBlanks(reader.c_str() + reader.Cursor(), kSpacesAndTabs);
        if (!rest.empty()) SetError(kErrorFillCount);
    }
    object.MarkModified();
    if (!symmetric) RecalculateObjectDependents(&object);
}

}  // namespace

void BaseMatrix::FillFromList(const char* values, const char* options) { FillObject(*this, values, options, false); }

void TriangularMatrix::FillFromList(const char* values, const char* options) { FillObject(*this, values, options, true); }
