// The RPN interpreter and the process-wide evaluation state.
#include "expr/eval/rpn_interpreter.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/text/current_error.h"
#include "data/lists/var_list.h"
#include "data/series/alpha_series.h"
#include "expr/eval/builtin_functions.h"
#include "expr/eval/equation_arma_terms.h"
#include "expr/eval/rpn_code.h"
#include "expr/eval/rpn_equation.h"
#include "expr/eval/special_functions.h"
#include "expr/eval/window_functions.h"
#include "platform/collation.h"

namespace {

// A stack cell: a number, or a string taken from the ring. The kind of each
// cell is fixed by its position in the code (the type check sees to it).
using Cell = FormulaCell;

// Cell 0 stands below the stack so that an empty stack has a top; the
// stack's cells are 1 to kEvaluationStackCells.
Cell evaluationStack[kEvaluationStackCells + 1];
// The values stay from one evaluation to the next; nothing here clears them. The code must
// therefore run OP_STORE_TEMP for a register before OP_PUSH_TEMP reads it.
// FormulaTemporaryRegisters hands out this same array, so an evaluator outside the interpreter
// reads and writes the same registers.
double aliasRegisters[10];

// The string ring: entries handed out in turn from the start of every
// evaluation. It holds at least as many entries as the formula being
// evaluated takes temporaries, so no entry is handed out twice within one
// evaluation.
std::vector<vstring>& StringRing() {
    // Built at the first call. Cells and lastStringResult hold plain pointers to the entries, so
    // the vector must not grow while such a pointer is still in use.
    static std::vector<vstring> ring(kMinimumStringRing);
    return ring;
}
// Index of the entry NextString hands out next. It may equal the ring's size, and NextString wraps
// it before use.
int ringNext = 0;
vstring emptyResult;
// Points at emptyResult from the start of an evaluation until a text result is finished, so an
// evaluation that fails or gives a number leaves an empty string here.
const vstring* lastStringResult = &emptyResult;

// The entry still holds the text of its last use, so the caller has to assign or clear it before
// anything reads it.
vstring& NextString() {
    std::vector<vstring>& ring = StringRing();
    if (ringNext >= static_cast<int>(ring.size())) ringNext = 0;
    return ring[ringNext++];
}

inline bool EitherIsNA(double a, double b) { return IsMissing(a) || IsMissing(b); }

inline double Truth(bool value) { return value ? 1.0 : 0.0; }

// The default branch stands for OP_LE; the dispatch passes nothing but the six ordinary
// comparisons.
inline double Compare(int32_t op, double a, double b) {
    if (EitherIsNA(a, b)) return NA;
    switch (op) {
    case OP_EQ: return Truth(a == b);
    case OP_NE: return Truth(a != b);
    case OP_GT: return Truth(a > b);
    case OP_LT: return Truth(a < b);
    case OP_GE: return Truth(a >= b);
    default: return Truth(a <= b);
    }
}

// Two empty strings give 1 under OP_SEQNA but NA under OP_SEQ: the NA forms treat the empty string
// as an ordinary value and so must be decided before the test for empty operands. Equality goes by
// the exact bytes, and only the four order comparisons depend on the locale.
double CompareText(int32_t op, const vstring& a, const vstring& b) {
    switch (op) {
    case OP_SEQNA: return Truth(std::strcmp(a.c_str(), b.c_str()) == 0);
    case OP_SNEQNA: return Truth(std::strcmp(a.c_str(), b.c_str()) != 0);
    default: break;
    }
    if (a.IsEmpty() || b.IsEmpty()) return NA;
    if (op == OP_SEQ) return Truth(std::strcmp(a.c_str(), b.c_str()) == 0);
    if (op == OP_SNE) return Truth(std::strcmp(a.c_str(), b.c_str()) != 0);
    int order = platform::CompareStringLocale(a.c_str(), a.Length(), b.c_str(), b.Length());
    switch (op) {
    case OP_SGT: return Truth(order > 0);
    case OP_SLT: return Truth(order < 0);
    case OP_SGE: return Truth(order >= 0);
    default: return Truth(order <= 0);
    }
}

// Does no range test of its own. The caller must know that obs + lag lies inside the data, or test
// it first as load does under Checked.
inline double SeriesValue(const SeriesSlot& slot, int obs) { return slot.data[obs + slot.lag]; }

// Element t of a bound text array into a new string of the ring, the empty
// string where t is outside it.
vstring* SlotText(const SeriesSlot& slot, int t) {
    // An entry is taken even when the element does not exist, so that the cell gets a string to
    // point at in either case.
    vstring& s = NextString();
    if (!slot.texts || slot.width <= 0 || t < 0 || t >= slot.length) {
        s.Clear();
        return &s;
    }
    // Widened before multiplying, so that the byte offset of a late element in a wide array does
    // not overflow an int.
    const char* bytes = slot.texts + static_cast<size_t>(t) * static_cast<size_t>(slot.width);
    // The elements have a fixed width and need no terminator: with width 8, an 8-character text
    // fills its element, and the bound stops the scan from running into the next one.
    s.AssignFromBytes(bytes, static_cast<int>(strnlen(bytes, static_cast<size_t>(slot.width))));
    return &s;
}

// The lag a computed index gives: the value rounded toward zero; false for
// NA or a value outside the 32-bit range.
bool ComputedLag(double value, int* lag) {
    // The test for NA has to be explicit, because a NaN compares false with both limits and would
    // reach the cast, whose result is then undefined. By the cast, 2.9 gives 2 and -2.9 gives -2.
    if (IsMissing(value) || value < -2147483648.0 || value > 2147483647.0) return false;
    *lag = static_cast<int>(value);
    return true;
}

// Whether observation obs + offset of a series length values long exists
// and, on a page with cross-sections, lies in obs's cross-section.
bool MemberOffsetExists(const RPNequation* eq, int obs, int offset, int length) {
    const int t = obs + offset;
    // The length is the member's own. It is tested here because a group's member may be shorter or
    // longer than equation->observationLimit, which ObsOffsetInRange uses.
    if (t < 0 || t >= length || t >= CurrentPageObservationCount()) return false;
    // Offset 0 stays in its own cross-section by definition, which saves the page lookup.
    return !eq->panelPage || offset == 0 || IsSameCrossSectionOf(GetCurrentPage(), obs, offset);
}

// The value of numeric member i of the group of an auxiliary slot at obs plus
// the member's lag (and the slot's); NA where that observation does not exist
// or the member holds no numbers.
double GroupMemberValue(const RPNequation* eq, const AuxiliarySlot& slot, int i, int obs) {
    // Position i counts from 0. An empty slot or an object of another type makes the cast null and
    // so ends in NA, not in an error.
    auto* group = dynamic_cast<var_list*>(slot.object);
    if (!group || i < 0 || i >= group->Count()) return NA;
    nobject* member = group->GetMember(i);
    // A link is read through the series holding its values (computed when
    // the formula was bound).
    if (member && member->IsSeries()) member = static_cast<series*>(member)->GetValueHolder();
    if (!member || dynamic_cast<fstringArray*>(member)) return NA;
    auto* values = dynamic_cast<nvMatrix*>(member);
    const double* data = values ? values->Data() : nullptr;
    if (!data) return NA;
    // The two lags add up: a member entered with lag -1 in a slot with lag -2 is read at
    // observation 7 when obs is 10.
    const int offset = group->GetMemberLag(i) + slot.lag;
    if (!MemberOffsetExists(eq, obs, offset, values->GetLength())) return NA;
    return data[obs + offset];
}

// A row statistic over the members of the group of an auxiliary slot at obs.
double RowStatistic(const RPNequation* eq, int32_t op, int32_t auxIndex, int obs, double value) {
    const AuxiliarySlot& slot = eq->auxiliaries[auxIndex];
    auto* group = dynamic_cast<var_list*>(slot.object);
    const int count = group ? group->Count() : 0;
    // Kept between calls to avoid an allocation for each observation. The buffer is shared, so a
    // member's value must not be computed by a nested call of this function.
    static std::vector<double> values;
    values.resize(static_cast<size_t>(count));
    // Missing members stay in the array as NA, so RowFunction sees the full member count and
    // decides itself how to treat them.
    for (int i = 0; i < count; ++i) values[i] = GroupMemberValue(eq, slot, i, obs);
    return RowFunction(op, values.data(), count, value);
}

// The instructions outside the short loop. Returns false for an invalid
// opcode (error 500 set).
bool ExecuteGeneral(RPNequation* eq, int32_t op, const int32_t*& pc, Cell*& top, int obs) {
    // On entry pc stands just past the opcode and top on the uppermost cell. Each case must
    // consume exactly its own operand words and leave top on its result; otherwise the next
    // instruction is read from the wrong word or works on the wrong cell.
    switch (op) {
    case OP_PUSH_TEMP:
        (++top)->number = aliasRegisters[*pc++];
        return true;
    case OP_STORE_TEMP:
        aliasRegisters[*pc++] = (top--)->number;
        return true;
    // Pushes the slot number, not a value. OP_LAG_DYN or its text form later finds it beneath the
    // computed lag.
    case OP_PUSH_SERIES_REF:
        (++top)->slot = *pc++;
        return true;
    case OP_PUSH_OBJREF:
        (++top)->number = eq->specialFunctions[*pc++]->ValueAt(obs);
        return true;
    case OP_PUSH_OBJREF_ALPHA: {
        vstring& s = NextString();
        // The text is copied into the ring so that the cell does not depend on how long the string
        // returned by TextAt lives, and so that a final result can be packed as a ring index.
        s.AssignFromChars(eq->specialFunctions[*pc++]->TextAt(obs).c_str());
        (++top)->text = &s;
        return true;
    }
    case OP_PUSH_ALPHA: {
        const SeriesSlot& slot = eq->series[*pc++];
        // Text reads are always range-tested: outside the page the text is
        // empty, the missing value of text.
        const bool exists = ObsOffsetInRange(eq, obs, slot.lag);
        (++top)->text = SlotText(slot, exists ? obs + slot.lag : -1);
        return true;
    }
    // Membership has no missing value: an absent mask or an observation that does not exist counts
    // as outside the sample and gives 0.
    case OP_PUSH_SAMPLE: {
        const AuxiliarySlot& slot = eq->auxiliaries[*pc++];
        const int t = obs + slot.lag;
        const bool exists = slot.mask && t >= 0 && t < slot.length && ObsOffsetInRange(eq, obs, slot.lag);
        (++top)->number = exists && slot.mask[t] ? 1 : 0;
        return true;
    }
    // Pushes the number of an auxiliary slot, which the group member and row statistic
    // instructions take from the stack to find their group.
    case OP_PUSH_AUX_REF:
        (++top)->slot = *pc++;
        return true;
    case OP_SEAS: {
        const int season = pc[0], lag = pc[1];
        pc += 2;
        const int t = obs + lag;
        // ObsOffsetInRange comes first because it also rules out a negative t, which the
        // comparison with the size does not.
        const bool exists = ObsOffsetInRange(eq, obs, lag) && t < static_cast<int>(eq->seasons.size());
        (++top)->number = exists ? Truth(eq->seasons[t] == season) : NA;
        return true;
    }
    case OP_LAG_DYN:
    case OP_LAG_DYN_ALPHA: {
        // The computed lag lies above the slot number. It is known only now, so the range is
        // tested whether or not the run is Checked. The computed lag is the whole offset, slot.lag
        // not being added: at obs 10 an index of -2.7 becomes -2 and reads observation 8.
        const double index = (top--)->number;
        const SeriesSlot& slot = eq->series[top->slot];
        int lag = 0;
        const bool exists = ComputedLag(index, &lag) && ObsOffsetInRange(eq, obs, lag);
        if (op == OP_LAG_DYN_ALPHA) top->text = SlotText(slot, exists ? obs + lag : -1);
        else top->number = exists && slot.data ? slot.data[obs + lag] : NA;
        return true;
    }
    case OP_GROUP_MEMBER: {
        const double index = (top--)->number;
        int position = 0;
        // Members count from 1 in the formula and from 0 in the group. Testing index >= 1 before
        // the conversion matters because 0.5 - 1 = -0.5 would truncate to 0 and pass for the first
        // member. An index of 2.7 gives position 1, the second member.
        const bool known = !IsMissing(index) && index >= 1 && ComputedLag(index - 1, &position);
        top->number = known ? GroupMemberValue(eq, eq->auxiliaries[top->slot], position, obs) : NA;
        return true;
    }
    case OP_RVALCOUNT: {
        // The value to count lies above the slot number of the group, unlike the other row
        // statistics, which have the slot number alone on the stack.
        const double value = (top--)->number;
        top->number = RowStatistic(eq, op, top->slot, obs, value);
        return true;
    }
    case OP_PUSH_STRING: {
        vstring& s = NextString();
        // Copied although the constant outlives the evaluation, because PackedStringReference can
        // name a string only by its place in the ring.
        s.Assign(eq->strings[*pc++]);
        (++top)->text = &s;
        return true;
    }
    case OP_OBSNUM:
        (++top)->number = obs + *pc++;
        return true;
    case OP_CELLID:
    case OP_OBSID: {
        // k is the lag plus 1: @CELLID counts the cell of obs + lag from 1,
        // @OBSID obs's place in its cross-section from k.
        const int k = *pc++;
        const int t = obs + k - 1;
        double value = NA;
        if (ObsOffsetInRange(eq, obs, k - 1)) {
            // Positions exist only for some pages; without them the observation number serves. At
            // obs 4 with lag -1, k is 0, t is 3 and the value is 4, which is observation 3 counted
            // from 1.
            if (eq->positions.empty()) value = obs + k;
            else if (t < static_cast<int>(eq->positions.size()))
                value = op == OP_CELLID ? eq->positions[t].cell + 1 : eq->positions[obs].row + k;
        }
        (++top)->number = value;
        return true;
    }
    case OP_TREND:
    case OP_TRENDC: {
        // The operands are the number to add and the lag. With base -4 and lag -1, observation 10
        // counts as 9 - 4 = 5 where no positions apply.
        const int base = pc[0], lag = pc[1];
        pc += 2;
        const int t = obs + lag;
        double value = NA;
        if (ObsOffsetInRange(eq, obs, lag)) {
            // Without cross-sections @TREND counts observations.
            if (eq->positions.empty() || (op == OP_TREND && !eq->panelPage)) value = t + base;
            else if (t < static_cast<int>(eq->positions.size()))
                value = (op == OP_TREND ? eq->positions[t].cell : eq->positions[t].calendar) + base;
        }
        (++top)->number = value;
        return true;
    }
    // An equation without ARMA terms pushes 0, so the stack keeps the depth the code expects and a
    // sum is unchanged.
    case OP_PUSH_ARMA:
        (++top)->number = eq->arma ? eq->arma->TermAt(obs) : 0.0;
        return true;
    // Sections are stored from 0 and reported from 1; a page without positions counts as a single
    // cross-section.
    case OP_CROSSID:
        (++top)->number = eq->positions.empty() || obs >= static_cast<int>(eq->positions.size())
                              ? 1
                              : eq->positions[obs].section + 1;
        return true;
    case OP_OBSRANGE:
        (++top)->number = GetCurrentPage() ? CurrentPageObservationCount() : NA;
        return true;
    case OP_YEAR: case OP_QUARTER: case OP_MONTH: case OP_DAY: case OP_WEEKDAY: case OP_DATE:
    case OP_ENDDATE:
        (++top)->number = ObservationDateFunction(op, obs, *pc++);
        return true;
    case OP_NOW:
        (++top)->number = NowDateNumber();
        return true;
    case OP_OBSSMPL:
        (++top)->number = CurrentSampleObservationCount();
        return true;
    case OP_AF_ADD: case OP_AF_SUB: case OP_AF2_ADD: case OP_AF2_SUB: {
        const int kind = op == OP_AF2_ADD || op == OP_AF2_SUB ? 1 : 0;
        const double sign = op == OP_AF_ADD || op == OP_AF2_ADD ? 1.0 : -1.0;
        double value = top->number;
        const double* factor = eq->addFactorData[kind];
        // A missing add factor counts as no adjustment and does not turn the result into NA. The
        // first kind also takes the shift below, which applies even when addFactorsOn is false.
        if (eq->addFactorsOn && factor && obs >= 0 && obs < eq->addFactorLength[kind] && !IsMissing(factor[obs]))
            value += sign * factor[obs];
        if (kind == 0 && eq->addFactorShift) value += sign * *eq->addFactorShift;
        top->number = value;
        return true;
    }
    case OP_NOT: {
        double a = top->number;
        top->number = IsMissing(a) ? NA : Truth(a == 0);
        return true;
    }
    case OP_AND: {
        double b = (top--)->number, a = top->number;
        // Three-valued logic: a known 0 settles the result, so 0 AND NA is 0, while 1 AND NA is
        // NA. Both operands have already been evaluated, as there is no short circuit in the code.
        if ((!IsMissing(a) && a == 0) || (!IsMissing(b) && b == 0)) top->number = 0;
        else top->number = EitherIsNA(a, b) ? NA : 1;
        return true;
    }
    case OP_OR: {
        double b = (top--)->number, a = top->number;
        // The mirror of OP_AND: NA OR 1 is 1, and NA OR 0 is NA.
        if ((!IsMissing(a) && a != 0) || (!IsMissing(b) && b != 0)) top->number = 1;
        else top->number = EitherIsNA(a, b) ? NA : 0;
        return true;
    }
    case OP_EQ: case OP_NE: case OP_GT: case OP_LT: case OP_GE: case OP_LE: {
        double b = (top--)->number;
        top->number = Compare(op, top->number, b);
        return true;
    }
    case OP_EQNA:
    case OP_NEQNA: {
        double b = (top--)->number, a = top->number;
        bool na = IsMissing(a), nb = IsMissing(b);
        // Two missing values are equal and a missing one differs from any number, so these two
        // comparisons give 0 or 1 and not NA.
        bool equal = (na && nb) || (!na && !nb && a == b);
        top->number = Truth(op == OP_EQNA ? equal : !equal);
        return true;
    }
    case OP_SEQ: case OP_SNE: case OP_SGT: case OP_SLT: case OP_SGE: case OP_SLE:
    case OP_SEQNA: case OP_SNEQNA: {
        vstring* b = (top--)->text;
        top->number = CompareText(op, *top->text, *b);
        return true;
    }
    case OP_CONCAT: {
        vstring* b = (top--)->text;
        // The result goes into a fresh entry and leaves both operands unchanged. This relies on
        // the ring being large enough: if the new entry were the one b points at, the Assign would
        // overwrite b before it is appended.
        vstring& s = NextString();
        s.Assign(*top->text);
        s.Append(*b);
        top->text = &s;
        return true;
    }
    case OP_RECODE: {
        // The condition was pushed first and the alternative for false last, so they come off in
        // reverse; the declarators are evaluated left to right. Both alternatives have been
        // computed by now, whichever is chosen.
        double b = (top--)->number, a = (top--)->number, c = top->number;
        top->number = IsMissing(c) ? NA : (c != 0 ? a : b);
        return true;
    }
    case OP_SRECODE: {
        vstring* b = (top--)->text;
        vstring* a = (top--)->text;
        double c = top->number;
        // A missing condition gives the empty string, the missing value of text. Otherwise the
        // cell takes over the chosen operand's pointer and no text is copied.
        if (IsMissing(c)) {
            vstring& s = NextString();
            s.Clear();
            top->text = &s;
        } else {
            top->text = c != 0 ? a : b;
        }
        return true;
    }
    case OP_ISEMPTY:
        top->number = Truth(top->text->IsEmpty());
        return true;
    case OP_LEN:
    case OP_LENGTH:
        top->number = top->text->Length();
        return true;
    case OP_TRIM:
    case OP_UPPER:
    case OP_LOWER: {
        vstring& s = NextString();
        s.Assign(*top->text);
        if (op == OP_TRIM) s.Trim();
        else if (op == OP_UPPER) s.ToUpper();
        else s.ToLower();
        top->text = &s;
        return true;
    }
    default:
        break;
    }
    // Opcodes with a case of their own never get here, OP_RVALCOUNT among them, so NA can stand in
    // for the value to count.
    if (IsRowFunctionOpcode(op)) {
        top->number = RowStatistic(eq, op, top->slot, obs, NA);
        return true;
    }
    const BuiltinFunction* function = FindBuiltinFunction(op);
    if (function) {
        const int arity = SignatureArity(function->signature);
        // Moves top to the first argument, where the result also belongs. With three arguments it
        // goes down two cells; with none it goes up one, which makes room for the result.
        top -= arity - 1;
        // Such a function gets the cells themselves, which may hold text or slot numbers. It has
        // to deal with missing arguments and leave its result in the cell at top.
        if (function->general) {
            function->general(top, op, eq, obs);
            return true;
        }
        // Bounds the arity: a function with a plain body may take at most five numbers.
        double arguments[5];
        bool missing = false;
        for (int i = 0; i < arity; ++i) {
            arguments[i] = top[i].number;
            missing |= IsMissing(arguments[i]);
        }
        // The body is not called on missing arguments unless it declares that it takes them, so it
        // raises no error for them.
        top->number = missing && !function->takesNA ? NA : function->body(arguments);
        return true;
    }
    SetErrorWithChars(kErrorInternal, "", "invalid opcode");
    return false;
}

// Runs the code; out receives the top cell at OP_END. False when the
// evaluation stopped at an invalid opcode.
template <bool Checked>
bool Run(RPNequation* eq, int obs, Cell& out) {
    // The code must end in OP_END and keep within the stack's cells, as the loop relies on both.
    // The most frequent numeric instructions are handled here and the rest go through
    // ExecuteGeneral.
    const int32_t* pc = eq->code.data() + kCodeHeaderWords;
    const SeriesSlot* slots = eq->series.data();
    // The stack pointer starts below the first cell.
    Cell* top = evaluationStack;
    eq->drawCursor = 0;
    // With Checked false the test is compiled out and the series are read directly, so checkFlag
    // may be off only when obs plus every lag is known to lie in range.
    auto load = [&](int32_t slot) -> double {
        const SeriesSlot& s = slots[slot];
        if (Checked && !ObsOffsetInRange(eq, obs, s.lag)) return NA;
        return SeriesValue(s, obs);
    };
    for (;;) {
        int32_t op = *pc++;
        switch (op) {
        case OP_PUSH_SERIES:
            (++top)->number = load(*pc++);
            break;
        // The stack holds a and b, and the series value x is the operand: 1, 2 and x = 3 leave 1 +
        // 2 * 3 = 7.
        case OP_MULADD_SERIES: {
            double x = load(*pc++);
            double b = (top--)->number;
            top->number += b * x;
            break;
        }
        case OP_PUSH_LOG_SERIES:
            (++top)->number = FormulaLog(load(*pc++));
            break;
        case OP_ADD_SERIES:
            top->number += load(*pc++);
            break;
        case OP_MUL_SERIES:
            top->number *= load(*pc++);
            break;
        case OP_DIV_SERIES:
            top->number = FormulaDivide(top->number, load(*pc++));
            break;
        // Read through the pointer at each evaluation, so a changed coefficient takes effect
        // without new code.
        case OP_PUSH_COEF:
            (++top)->number = *eq->coefficientPointers[*pc++];
            break;
        case OP_PUSH_SCALAR:
            (++top)->number = eq->scalarValues[*pc++];
            break;
        case OP_PUSH_CONST:
            (++top)->number = ReadInlineDouble(pc);
            // The double fills two 32-bit code words, which must be skipped or its bits would be
            // run as opcodes.
            pc += 2;
            break;
        case OP_MUL_CONST:
            top->number *= ReadInlineDouble(pc);
            pc += 2;
            break;
        case OP_ADD_COEF_TIMES_SERIES: {
            // The operand words are the coefficient's index and then the series slot; pc moves on
            // only after both have been read.
            double c = *eq->coefficientPointers[pc[0]];
            top->number += c * load(pc[1]);
            pc += 2;
            break;
        }
        case OP_ADD_SCALAR_TIMES_SERIES: {
            double c = eq->scalarValues[pc[0]];
            top->number += c * load(pc[1]);
            pc += 2;
            break;
        }
        case OP_PUSH_LOG_RATIO_SAFE: {
            double a = load(pc[0]), b = load(pc[1]);
            pc += 2;
            (++top)->number = FormulaLogRatioSafe(a, b);
            break;
        }
        case OP_PUSH_LOG_RATIO: {
            double a = load(pc[0]), b = load(pc[1]);
            pc += 2;
            (++top)->number = FormulaLogRatio(a, b, Checked);
            break;
        }
        case OP_NEG:
            top->number = -top->number;
            break;
        case OP_LOG:
            top->number = FormulaLog(top->number);
            break;
        case OP_SQR:
            top->number = FormulaSqrt(top->number);
            break;
        case OP_ABS:
            top->number = std::fabs(top->number);
            break;
        case OP_EXP:
            top->number = FormulaExp(top->number);
            break;
        case OP_ADD: {
            double b = (top--)->number;
            top->number += b;
            break;
        }
        case OP_SUB: {
            double b = (top--)->number;
            top->number -= b;
            break;
        }
        // The reversed form, for a right operand that was pushed first: 3 below 10 gives 10 - 3 =
        // 7. OP_RDIV does the same for division, so 2 below 10 gives 5.
        case OP_RSUB: {
            double b = (top--)->number;
            top->number = b - top->number;
            break;
        }
        case OP_MUL: {
            double b = (top--)->number;
            top->number *= b;
            break;
        }
        case OP_DIV: {
            double b = (top--)->number;
            top->number = FormulaDivide(top->number, b);
            break;
        }
        case OP_RDIV: {
            double b = (top--)->number;
            top->number = FormulaDivide(b, top->number);
            break;
        }
        case OP_POW: {
            double b = (top--)->number;
            top->number = FormulaPow(top->number, b);
            break;
        }
        case OP_MULADD: {
            double c = (top--)->number;
            double b = (top--)->number;
            top->number += b * c;
            break;
        }
        case OP_END:
            // Copies the whole cell, because only the caller knows from targetKind whether it
            // holds a number or a string.
            out = *top;
            return true;
        default:
            // Takes pc and top by reference, so the loop goes on after the instruction's operands
            // and with the new top.
            if (!ExecuteGeneral(eq, op, pc, top, obs)) return false;
            break;
        }
    }
}

}  // namespace

vstring& FormulaResultString() { return NextString(); }

double FormulaLogRatioSafe(double a, double b) {
    double ratio = a / b;
    // The direct form needs b > 0 as well as a positive ratio, so two negative operands do not
    // pass as a valid ratio. An overflowing quotient falls through: with a = 1e200 and b = 1e-200
    // the ratio is infinite, but the difference of the logarithms is about 921.03.
    if (!IsMissing(a) && !IsMissing(b) && b > 0 && std::isfinite(ratio) && ratio > 0) return std::log(ratio);
    // Separate statements fix the order, so that a is handled before b when both would raise an
    // error.
    double la = FormulaLog(a);
    double lb = FormulaLog(b);
    return la - lb;
}

double FormulaLogRatio(double a, double b, bool checked) {
    // Under the range tests an operand may be NA just because its observation does not exist;
    // passing NA on skips the division and any error from it.
    return FormulaLog(checked && (IsMissing(a) || IsMissing(b)) ? NA : FormulaDivide(a, b));
}

double* FormulaTemporaryRegisters() { return aliasRegisters; }

void RPNBeginEvaluation(RPNequation* equation) {
    // RPNEvaluate and Run reset the same three things themselves; a change to the starting state
    // has to be made in both places.
    ringNext = 0;
    lastStringResult = &emptyResult;
    equation->drawCursor = 0;
}

bool RPNExecuteInstruction(RPNequation* equation, int32_t codeIndex, FormulaCell* top, int obs) {
    // The local pc and the by-value top are what ExecuteGeneral moves, so the caller does not see
    // the change and must work out from the instruction where the result cell lies.
    const int32_t* pc = equation->code.data() + codeIndex;
    const int32_t op = *pc++;
    return ExecuteGeneral(equation, op, pc, top, obs);
}

double PackedStringReference(const vstring* text) {
    // The ring's index of the string; a string outside the ring (none is
    // expected) packs as the index past its end.
    std::vector<vstring>& ring = StringRing();
    uint32_t index = static_cast<uint32_t>(ring.size());
    if (!ring.empty() && text >= ring.data() && text < ring.data() + ring.size())
        index = static_cast<uint32_t>(text - ring.data());
    // The high word makes a quiet NaN, so code that expects a number sees a missing value while
    // the low word carries the index. Entry 3 packs as 0x7FF8000000000003.
    const uint64_t bits = (uint64_t{0x7FF80000} << 32) | index;
    double packed;
    std::memcpy(&packed, &bits, sizeof packed);
    return packed;
}

const vstring& FormulaStringAt(uint32_t index) {
    std::vector<vstring>& ring = StringRing();
    // The index past the end, which PackedStringReference gives for a string outside the ring,
    // comes back as the empty string.
    return index < ring.size() ? ring[index] : emptyResult;
}

double RPNFinishTextResult(const FormulaCell* result) {
    // With an error pending, LastStringResult stays empty, though the reference returned still
    // names the string that was computed.
    if (!ErrorPending()) lastStringResult = result->text;
    return PackedStringReference(result->text);
}

double RPNFinishMissingResult(double result) {
    // An infinite value counts as missing and arrives here too. An error already pending is kept,
    // since it tells more about the cause than the overflow. Returning NA also drops the infinity
    // itself.
    if (!ErrorPending() && std::isinf(result)) SetError(kErrorMathOverflow);
    return NA;
}

void RPNKeepOnlyValidResult() {
    // The freeze error is the exception and stays pending even beside a valid result.
    if (ErrorPending() && ErrorCode() != kErrorFreeze) ClearError();
}

bool ObsOffsetInRange(const RPNequation* equation, int obs, int offset) {
    int t = obs + offset;
    if (t < 0 || t >= equation->observationLimit) return false;
    // The page is asked only for a nonzero offset on a page with cross-sections, which keeps the
    // usual test to two comparisons.
    if (equation->panelPage && offset != 0) return IsSameCrossSectionOf(GetCurrentPage(), obs, offset);
    return true;
}

void ReserveFormulaStrings(int count) {
    std::vector<vstring>& ring = StringRing();
    // The ring only grows. Growing may move the entries, so this belongs before an evaluation,
    // once the last string result is no longer needed.
    if (static_cast<int>(ring.size()) < count) ring.resize(count);
}

const vstring& LastStringResult() { return *lastStringResult; }

double RPNEvaluate(RPNequation* eq, int obs) {
    if (ErrorPending()) return NA;
    ringNext = 0;
    lastStringResult = &emptyResult;
    Cell result;
    bool ran = eq->checkFlag ? Run<true>(eq, obs, result) : Run<false>(eq, obs, result);
    // Covers text formulas as well: they get a plain NA instead of a packed reference, and
    // LastStringResult is empty.
    if (!ran) return NA;
    // Decided before the cell is read as a number, because a text result holds a pointer there.
    if (eq->targetKind == kTargetAlphaSeries) {
        // The result cell holds a string; the caller takes it from
        // LastStringResult before the next evaluation.
        return RPNFinishTextResult(&result);
    }
    double r = result.number;
    if (IsMissing(r)) return RPNFinishMissingResult(r);
    // An error raised in a branch that did not decide the result (the unused
    // alternative of @RECODE, an argument that @NAN replaced) does not
    // survive a valid result.
    RPNKeepOnlyValidResult();
    return r;
}

double EquationArmaTerms::TermAt(int obs) const {
    // Without stored terms each observation contributes 0, whereas with them an observation
    // outside first to last is NA. The array starts at first: with first = 5, observation 7 is
    // element 2.
    if (!terms_.values) return 0.0;
    if (obs < terms_.first || obs > terms_.last) return NA;
    return terms_.values[obs - terms_.first];
}
