// The variables of a running program and of a typed line: string variables
// ("%" names, the arguments %0, %1, ... among them) and control variables
// ("!" names, numbers), the order in which call frames and the program's
// table are asked, the kinds of names, and brace and percent substitution
// of text.
#pragma once

#include <unordered_map>
#include <vector>

#include "command/parser/program_variable.h"

// The compatibility flag of the execution mode: substitution ignores double
// quotes, percent values go in unquoted, unresolved "%" names are dropped,
// and nested braces resolve by repetition. Off by default.
void SetSubstitutionCompatibility(bool on);
bool SubstitutionCompatibility();

// Whether a name is a valid variable name of its kind ('!' or '%'; 0 only
// checks the length of at most 24). Unless quiet, an invalid name sets
// error 17 with the name (or "An empty string") as subject.
bool IsValidVariableName(const char* name, char kind, bool quiet);

// The declared type code that a name declared for the object would have
// (scalar 1414, matrix 1406, vector 1402 or row vector 1413, ...; 1409 for
// a type without one).
int ObjectTypeToDeclaredType(const object* target);

// The text of a control variable's number in substituted text: at most 15
// significant digits, NA for a missing value.
vstring ControlValueText(double x);

class ProgramVariables {
public:
    // slots: 1 for a typed line, 257 for a program.
    explicit ProgramVariables(int slots);

    ProgramVariableTable& Table() { return table_; }

    // A subroutine call's tables, the newest on top: its parameter table,
    // and for a LOCAL subroutine its own table (null otherwise). The
    // caller owns both; PopFrame drops the top one.
    void PushFrame(ProgramVariableTable* parameters, ProgramVariableTable* routine);
    void PopFrame();
    bool HasFrames() const { return !frames_.empty(); }

    // The record of the name: the top frame's parameters, then its own
    // table when it has one (whose answer is final), else the program's.
    ProgramVariable* FindVariable(const char* name) const;
    // Finds or creates the name: a new record gets the kind given, or the
    // kind its name classifies as when that is 0, in the top frame's own
    // table when there is one, else the program's; a record still
    // undecided takes a given kind. Null with an error pending.
    ProgramVariable* DeclareVariable(const char* name, int kind);
    // Finds or creates the string variable and stores the value.
    ProgramVariable* SetStringVariable(const char* name, const vstring& value);
    // Finds or creates the control variable and stores the number.
    ProgramVariable* SetControlVariable(const char* name, double value);

    // The kind of a record's name (1400, 1417, 1412, an object's declared
    // type, 257, 1408), stored in the record.
    int ClassifyVariableName(ProgramVariable& record);
    // The declared type of the object of that name on the current page;
    // otherwise 257 for a number, 1408 for a name of at most 24 characters,
    // else error 17 (left of "=") or 201 (right of it) and 0.
    int DeclaredTypeOfName(const char* name) const;

    // Passes a value through before it lands in the text (a shell
    // command quotes it so that it stays one inert word).
    using ValueQuote = void (*)(vstring& value);
    // Brace substitution in place: {%name} and {!name} outside double
    // quotes. False with the error set (103, 166, 6).
    bool SubstituteBraces(vstring& text, int depth = 0, ValueQuote quote = nullptr);
    // Percent substitution in place of bare %name and !name; a string
    // value goes in double-quoted unless a quote function is given, which
    // then decides its form.
    bool SubstitutePercent(vstring& text, ValueQuote quote = nullptr);
    // Braces, then percent: what the name of a replacement name stands for.
    bool SubstituteName(vstring& text);
    // The lookup name of a name with replacement parts: its text after
    // SubstituteName, upper case, whether that text is a number, and
    // whether it is known to pass the object-name rule (false when it was
    // not checked: the caller checks it). Null
    // with the error set when the substitution fails. The text stays valid
    // until the next call for the same record. A loop line asks for the
    // same name on every pass: a name made of plain characters and brace
    // groups of variables that hold values keeps its answer while no
    // record is made or dropped and those values stay as they were.
    const vstring* SubstitutedLookupName(const ProgramVariable& symbol, bool* numeric, bool* legal);
    // Brace substitution of a program line that runs again and again, kept
    // under the key (the line's record) on the same terms: the text, the
    // substituted copy in scratch or the kept one. On an error the error
    // is set and scratch holds what was done.
    const vstring& SubstituteLineBraces(const void* key, const vstring& text, vstring& scratch);
    // Whether a word of the text holds "{", or with marks, "!" or "%" after
    // its first character.
    static bool NeedsSubstitution(const char* text, bool withMarks);

    // Defines %0, %1, ... from the blank-delimited words of the text
    // (quoted words kept whole with their quotes), as typed.
    void SetArguments(const char* argumentText);

private:
    // The tables to ask in turn, the first first.
    int TablesInOrder(ProgramVariableTable* tables[2]) const;
    ProgramVariableTable* PlacementTable();

    struct Frame {
        ProgramVariableTable* parameters;
        ProgramVariableTable* routine;
    };
    ProgramVariableTable table_;
    std::vector<Frame> frames_;

    // One brace group of a kept lookup name: the variable it read and the
    // value it had.
    struct NameSource {
        const ProgramVariable* record = nullptr;
        bool isString = false;
        vstring text;
        double number = 0;
    };
    struct NameMemo {
        // ProgramVariableTable::Changes() when it was made; 0 for none.
        unsigned long long changes = 0;
        // The text it was made from (a key may come to stand for another).
        vstring source;
        std::vector<NameSource> sources;
        vstring name;
        bool numeric = false;
        bool legal = false;
    };
    // Whether each source still holds the value it had.
    static bool SourcesHold(const NameMemo& memo);
    // The sources of a text that may be kept, or false when it may not.
    // bracesOnly: the text has brace substitution alone (a line), so marks
    // outside the groups and in the values are plain text.
    bool ReadSources(const vstring& text, bool bracesOnly, std::vector<NameSource>* sources) const;
    std::unordered_map<const ProgramVariable*, NameMemo> nameMemos_;
    std::unordered_map<const void*, NameMemo> lineMemos_;
    // The answer for a name that is not kept.
    vstring unkeptName_;
};
