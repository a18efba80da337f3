// The executor's pre-scan: reads a program's lines into records, splits
// one-line IFs, follows INCLUDE, and links every IF, loop, CALL, SUBROUTINE
// and label once, so that a jump at run time is a stored line index.
#include "command/program/program_executor.h"

#include <cstring>
#include <iterator>
#include <new>
#include <utility>
#include <vector>

#include "command/keyword_tables.h"
#include "command/program/program.h"
#include "command/program/program_executor_words.h"
#include "command/program_lines.h"
#include "core/text/current_error.h"
#include "data/lists/var_list.h"

using namespace program_words;

// A kind outside the list, kStepNone among them, gives an empty string, not null, so callers can
// put the result straight into a message. Opener and FinishLinks use it as the subject of their
// errors.
const char* FlowKindName(int kind) {
    switch (kind) {
        case kStepExitloop: return "Exitloop";
        case kStepCall: return "Call";
        case kStepReturnFromCall: return "Return from call";
        case kStepElse: return "Else";
        case kStepEndif: return "Endif";
        case kStepEndsub: return "Endsub";
        case kStepFor: return "For";
        case kStepGoto: return "Goto";
        case kStepGotoSub: return "Goto (sub)";
        case kStepIf: return "If";
        case kStepNext: return "Next";
        case kStepRepeat: return "Repeat";
        case kStepReturn: return "Return";
        case kStepStop: return "Stop";
        case kStepForString: return "For (string)";
        case kStepSubroutine: return "Subroutine";
        case kStepUntil: return "Until";
        case kStepWend: return "Wend";
        case kStepWhile: return "While";
        case kStepLabel: return "Label";
        default: return "";
    }
}

// Programs are compared by address, not by path or text. PreScan enters a program in the list
// before it reads the first line, so a program that includes itself, directly or through another,
// is found here too.
bool ProgramExecutor::IsIncluded(const Program* program) const {
    for (const Program* included : includedPrograms_)
        if (included == program) return true;
    return false;
}

namespace {

// Kinds a closer may pair with, and the two that bound a subroutine.
bool OpensOrBounds(int kind) {
    return kind == kStepIf || kind == kStepElse || kind == kStepFor || kind == kStepForString || kind == kStepWhile ||
           kind == kStepCall || kind == kStepSubroutine || kind == kStepEndsub;
}

}  // namespace

// Stores the record and returns its 1-based index, the form in which all flow links are kept. The
// record takes the routine that is current at this moment, so callers must push before or after
// changing currentRoutine_ with care.
int ProgramExecutor::PushRecord(ProgramLineRecord record) {
    record.routine = currentRoutine_;
    // A closer (ELSE among them) joins once it is linked: only then is it
    // known whether it stays open.
    const int kind = record.flow.kind;
    // ENDIF, NEXT, WEND and the return from a call need no mention, since OpensOrBounds already
    // refuses them. ELSE and ENDSUB pass that test and would otherwise be entered twice, here and
    // again in Link.
    const bool closer = kind == kStepElse || kind == kStepEndsub;
    const bool open = OpensOrBounds(kind) && !closer && !record.flow.matched;
    lines_.push_back(std::move(record));
    if (open) openFlow_.push_back(LineCount());
    return LineCount();
}

bool ProgramExecutor::PreScan(const Program& program) {
    // A record for each physical line at most (a one-line IF or a CALL
    // makes more, blank and comment lines none): taken in one block, the
    // records of a long program need no room for copies while they grow.
    const char* text = program.Text();
    const size_t length = static_cast<size_t>(program.Length());
    // Counting starts at 1 because the last line may have no line end: "a\nb\nc" holds two line
    // ends but three lines.
    size_t lineEnds = 1;
    for (const char* at = text; (at = static_cast<const char*>(std::memchr(at, '\n', length - (at - text)))); ++at)
        ++lineEnds;
    lines_.reserve(lines_.size() + lineEnds);
    ProgramLineReader reader = ProgramLineReader::OverText(std::string(text, length));
    return PreScan(reader, &program);
}

// Links a whole program or fails with the error set. FinishLinks runs only after a successful
// pre-scan, because it relies on the targets that Link stored.
bool ProgramExecutor::Prepare(const Program& program) {
    try {
        return PreScan(program) && FinishLinks();
    } catch (const std::bad_alloc&) {
        // The records made so far go, and with them the memory they held.
        std::vector<ProgramLineRecord>().swap(lines_);
        std::vector<int>().swap(openFlow_);
        routines_.clear();
        ClearError();
        SetError(kErrorOutOfMemory);
        return false;
    }
}

// Reads statements until the text ends or an error is pending; an error already pending on entry
// means that no line is read. Included programs come through here again by way of AddStatement and
// IncludeProgram, and append to the same records.
bool ProgramExecutor::PreScan(ProgramLineReader& reader, const Program* source) {
    if (source) {
        if (IsIncluded(source)) {
            SetErrorWithText(kErrorIncludedTwice, source->FilePath(), EmptyVString());
            return false;
        }
        // Entered before any line is read, so that an INCLUDE leading back to this program ends in
        // the error above instead of recursing without end.
        includedPrograms_.push_back(source);
    }
    // Remembered so that the check after the loop can tell whether this text left a subroutine
    // open. An included program must therefore close its own subroutines and cannot leave that to
    // the program including it.
    const int routineBefore = currentRoutine_;
    std::string physical;
    while (!ErrorPending() && reader.NextLine(&physical)) {
        // The line is named as an error's place is: the file's name and the
        // line. An encrypted program's text is not shown.
        const size_t replaced = reader.ReplacedCharacters();
        if (replaced && !(source && source->Encrypted())) {
            std::string warning = ReplacedCharactersWarning(replaced, physical);
            if (source) {
                const std::string path = source->FilePath().c_str();
                // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is
                // shown; "lib/bad.prg" gives "bad.prg".
                warning += " (" + path.substr(path.rfind('/') + 1) + ", line " +
                           std::to_string(reader.FirstLineNumber()) + ")";
            }
            ShowWarning(vstring(warning.c_str()));
        }
        vstring text(physical.c_str());
        text.StripComment();
        text.Trim();
        if (text.IsEmpty()) continue;
        // All statements split from one line get the same line number, so an error in the ELSE
        // branch of a one-line IF still names the line where the IF stands.
        for (const vstring& statement : SplitStatements(text)) {
            AddStatement(statement, reader.FirstLineNumber(), source);
            if (ErrorPending()) {
                // An error from an included program has passed through this loop already with the
                // inner statement as its context. Filling only an empty context keeps that more
                // exact place instead of the INCLUDE statement.
                if (CurrentError().context.IsEmpty()) {
                    bool encrypted = source && source->Encrypted();
                    CurrentError().context.AssignUpper(encrypted ? kEncryptedLine : statement.c_str());
                }
                break;
            }
        }
    }
    if (!ErrorPending() && currentRoutine_ != routineBefore) {
        const vstring& name = routines_[currentRoutine_ - 1].name;
        SetErrorWithText(kErrorSubroutineNotEnded, name.IsEmpty() ? vstring("Subroutine") : name, EmptyVString());
    }
    return !ErrorPending();
}

// Turns one statement into records and links it as far as the lines read so far allow. Most
// statements make one record, CALL and SUBROUTINE make two, and INCLUDE makes none of its own. The
// tests run in order: assignment or member access, label, command keyword, flow word, plain
// statement.
void ProgramExecutor::AddStatement(const vstring& text, int lineNumber, const Program* source) {
    ProgramLineRecord record;
    record.text = text;
    record.lineNumber = lineNumber;
    record.source = source;
    record.head = ReadLeadingName(text);
    const LeadingName head = record.head;
    // A first word that holds a brace, or a "!" or "%" after its first
    // character, may name something else on every run.
    const char* first = head.name.c_str();
    // The first character is left out of the search for "!" and "%" because there it only marks a
    // program variable: "!i" keeps its kind, while "x!i" is decided anew on each run.
    record.reclassify = std::strchr(first, '{') || (head.name.Length() > 1 && std::strpbrk(first + 1, "!%")) ||
                        IndexOf(text, '{') >= 0;
    // The 1-based index that the next pushed record will get. The links below are computed from
    // it, so nothing may be pushed between this line and their use.
    const int own = LineCount() + 1;
    auto flowRecord = [&](int kind, ProgramLineRecord::Type type) {
        record.type = type;
        record.flow.kind = kind;
        record.flow.next = own + 1;
        record.flow.line = own;
    };

    // Tested before the keywords, so that "next=3" is stored as a plain statement and does not try
    // to close a loop.
    if (head.delimiter == '.' || head.delimiter == '=') {
        PushRecord(record);
        return;
    }
    if (head.name.Length() > 1 && head.name[head.name.Length() - 1] == ':' && text.Trimmed().Length() == head.name.Length()) {
        // A label: the place a GOTO of the same routine continues at.
        flowRecord(kStepLabel, ProgramLineRecord::kStepWord);
        record.flow.target = own + 1;
        record.flow.matched = true;
        PushRecord(record);
        return;
    }
    if (IsCommandKeyword(head.name.c_str())) {
        record.type = ProgramLineRecord::kCommand;
        PushRecord(record);
        return;
    }
    const vstring& word = head.name;
    if (word.EqualsChars("CALL")) {
        // A CALL at 7 puts its return record at 8 with target 9. Link copies the 9 into the CALL,
        // and Call takes it as the frame's return line, so that RETURN continues behind both
        // records.
        flowRecord(kStepCall, ProgramLineRecord::kStatement);
        PushRecord(record);
        ProgramLineRecord back;
        back.text = text;
        back.lineNumber = lineNumber;
        back.source = source;
        back.type = ProgramLineRecord::kStepWord;
        back.flow.kind = kStepReturnFromCall;
        back.flow.target = own + 2;
        back.flow.line = own + 1;
        Link(PushRecord(back));
    } else if (word.EqualsChars("ELSE") || word.EqualsChars("ENDIF") || word.EqualsChars("NEXT") ||
               word.EqualsChars("WEND")) {
        int kind = word.EqualsChars("ELSE") ? kStepElse
                   : word.EqualsChars("ENDIF") ? kStepEndif
                   : word.EqualsChars("NEXT") ? kStepNext
                                              : kStepWend;
        flowRecord(kind, ProgramLineRecord::kStepWord);
        // Link hands this target to the opener: with FOR at 3 and NEXT at 8, the FOR leaves the
        // loop to 9, while the NEXT receives 4, the first line of the body, as its next.
        record.flow.target = own + 1;
        Link(PushRecord(record));
    } else if (word.EqualsChars("ENDSUB")) {
        if (currentRoutine_ == 0) {
            SetError(kErrorEndsubOutsideSubroutine);
            return;
        }
        flowRecord(kStepEndsub, ProgramLineRecord::kStepWord);
        record.flow.target = own + 1;
        Link(PushRecord(record));
    } else if (word.EqualsChars("EXITLOOP") || word.EqualsChars("RETURN")) {
        flowRecord(word.EqualsChars("EXITLOOP") ? kStepExitloop : kStepReturn, ProgramLineRecord::kStepWord);
        PushRecord(record);
    } else if (word.EqualsChars("FOR") || word.EqualsChars("GOTO") || word.EqualsChars("IF") ||
               word.EqualsChars("STOP") || word.EqualsChars("WHILE")) {
        int kind = word.EqualsChars("FOR") ? kStepFor
                   : word.EqualsChars("GOTO") ? kStepGoto
                   : word.EqualsChars("IF") ? kStepIf
                   : word.EqualsChars("STOP") ? kStepStop
                                              : kStepWhile;
        flowRecord(kind, ProgramLineRecord::kStatement);
        PushRecord(record);
    } else if (word.EqualsChars("INCLUDE")) {
        // Refused inside a subroutine, because the included text may define subroutines of its
        // own, and only one can be open at a time.
        if (currentRoutine_ != 0) {
            SetError(kErrorNestedSubroutine);
            return;
        }
        IncludeProgram(text);
    } else if (word.EqualsChars("SUBROUTINE")) {
        if (currentRoutine_ != 0) {
            SetError(kErrorNestedSubroutine);
            return;
        }
        // Copied before the definition's fields are set. For a SUBROUTINE at 5, the jump is record
        // 5, the definition 6 and the body starts at 7; running into 5 from above skips the body
        // once FinishLinks has given it a target.
        ProgramLineRecord jump = record;
        jump.type = ProgramLineRecord::kStepWord;
        jump.flow.kind = kStepGotoSub;
        jump.flow.next = own + 1;
        jump.flow.line = own;
        PushRecord(jump);
        command words(AfterFirstWord(text));
        words.ResetCursor();
        RoutineRecord routine;
        routine.name = words.NextWord();
        // The parenthesis may follow the name without a blank: the word "calc(!x)" has it at index
        // 4 and is cut to "calc". The parameters are not read here but by Call, from the
        // definition's text.
        int paren = IndexOf(routine.name, '(');
        if (paren >= 0) routine.name.Truncate(paren);
        routine.name.MakeUpperAll();
        if (routine.name.EqualsChars("LOCAL")) {
            routine.local = true;
            routine.name = words.NextWord();
            paren = IndexOf(routine.name, '(');
            if (paren >= 0) routine.name.Truncate(paren);
            routine.name.MakeUpperAll();
        }
        routine.definition = own + 1;
        routine.first = own + 2;
        routines_.push_back(routine);
        record.type = ProgramLineRecord::kSubroutineDefinition;
        record.flow.kind = kStepSubroutine;
        record.flow.next = own + 2;
        record.flow.line = own + 1;
        PushRecord(record);
        currentRoutine_ = RoutineCount();
        // PushRecord stamped the definition while currentRoutine_ was still 0, so its routine is
        // corrected here. The jump before it keeps 0, as it belongs to the main text.
        lines_.back().routine = currentRoutine_;
    } else {
        PushRecord(record);
    }
}

// Returns the 1-based index of the opener for a closer, or 0 with the closer's name in subject;
// subject is left alone on success.
int ProgramExecutor::Opener(int closerKind, vstring* subject) {
    // The nearest earlier record that fits: every record passed over on the
    // way (plain lines, matched blocks, GOTO, STOP ...) neither fits nor
    // bounds, so only the open records need looking at.
    for (auto at = openFlow_.rbegin(); at != openFlow_.rend(); ++at) {
        const int index = *at;
        const FlowRecord& flow = lines_[index - 1].flow;
        // A closer never pairs across the start or the end of a
        // subroutine definition.
        if (flow.kind == kStepEndsub || (flow.kind == kStepSubroutine && closerKind != kStepEndsub)) break;
        if (flow.kind == kStepNone || flow.matched) continue;
        bool fits = false;
        switch (closerKind) {
            case kStepElse: fits = flow.kind == kStepIf; break;
            case kStepEndif: fits = flow.kind == kStepIf || flow.kind == kStepElse; break;
            case kStepNext: fits = flow.kind == kStepFor || flow.kind == kStepForString; break;
            case kStepWend: fits = flow.kind == kStepWhile; break;
            case kStepEndsub: fits = flow.kind == kStepSubroutine; break;
            case kStepReturnFromCall: fits = flow.kind == kStepCall; break;
        }
        if (fits) return index;
    }
    subject->AssignFromChars(FlowKindName(closerKind));
    return 0;
}

void ProgramExecutor::Link(int closerIndex) {
    // The references to closer and opener stay valid because nothing is added to lines_ in this
    // method; only openFlow_ changes.
    ProgramLineRecord& closer = lines_[closerIndex - 1];
    vstring subject;
    int openerIndex = Opener(closer.flow.kind, &subject);
    if (openerIndex == 0) {
        vstring detail;
        if (currentRoutine_ != 0) {
            detail.AssignFromChars("inside ");
            detail.Append(routines_[currentRoutine_ - 1].name);
        }
        SetErrorWithText(kErrorOutsideLoopOrIf, subject, detail);
        return;
    }
    FlowRecord& opener = lines_[openerIndex - 1].flow;
    opener.target = closer.flow.target;
    closer.flow.next = opener.next;
    opener.matched = true;
    closer.flow.matched = true;
    // A matched opener pairs with nothing more; a SUBROUTINE still bounds
    // the closers after it.
    if (opener.kind != kStepSubroutine) {
        for (auto at = openFlow_.rbegin(); at != openFlow_.rend(); ++at)
            if (*at == openerIndex) {
                // A reverse iterator's base() lies one element further on, so it is advanced first
                // to erase the very element it names. The erase invalidates the iterators, hence
                // the break.
                openFlow_.erase(std::next(at).base());
                break;
            }
    }
    if (closer.flow.kind != kStepEndsub) closer.flow.line = opener.line;
    if (closer.flow.kind == kStepElse) {
        // The ENDIF that follows pairs with the ELSE, which thereby jumps
        // past it, while the IF keeps the line after the ELSE.
        closer.flow.matched = false;
        openFlow_.push_back(closerIndex);
    } else if (closer.flow.kind == kStepEndsub) {
        // PushRecord has already stamped the ENDSUB with the routine, so currentRoutine_ can be
        // set to 0 only now, after its last use as an index.
        routines_[currentRoutine_ - 1].last = closerIndex;
        currentRoutine_ = 0;
        openFlow_.push_back(closerIndex);
    }
}

void ProgramExecutor::IncludeProgram(const vstring& text) {
    vstring name(AfterFirstWord(text));
    name.Dequote();
    name.Trim();
    if (name.Length() > 2 && name[0] == '.' && (name[1] == '\\' || name[1] == '/')) name.AssignFromChars(name.c_str() + 2);
    Program* program = FindOrLoadProgram(name, GetProgramDirectory());
    if (!program) return;
    // The executor takes over a program loaded for this INCLUDE, since the line records keep
    // pointers to it as their source. Clearing the flag keeps it from being taken over a second
    // time.
    if (program->LoadedHere()) {
        program->SetLoadedHere(false);
        loadedPrograms_.push_back(program);
    }
    if (PumpMessages() != 0) return;
    // The result is not needed: a failure stays pending, and the loop of the including program
    // checks for it after each statement.
    PreScan(*program);
}

bool ProgramExecutor::FinishLinks() {
    // One past the last record, so a jump there leaves nothing more to run: with 20 records it is
    // 21. A GOTO without a label gets the same target as STOP.
    const int end = LineCount() + 1;
    for (int index = 1; index <= LineCount() && !ErrorPending(); ++index) {
        ProgramLineRecord& record = lines_[index - 1];
        FlowRecord& flow = record.flow;
        if (flow.kind == kStepStop) {
            flow.target = end;
        } else if (flow.kind == kStepGoto) {
            vstring label(AfterFirstWord(record.text));
            label.MakeUpperAll();
            flow.target = end;
            if (label.IsEmpty()) continue;
            label.AppendChar(':');
            bool found = false;
            for (int other = 1; other <= LineCount(); ++other) {
                const ProgramLineRecord& candidate = lines_[other - 1];
                // Labels count only within the GOTO's own routine, so a jump cannot enter or leave
                // a subroutine, and two routines may use the same label. Within one routine the
                // first of two equal labels is taken.
                if (candidate.flow.kind != kStepLabel || candidate.routine != record.routine) continue;
                vstring name(candidate.text.Trimmed());
                name.MakeUpperAll();
                if (name.Equals(label)) {
                    flow.target = other;
                    found = true;
                    break;
                }
            }
            if (!found) {
                label.Truncate(label.Length() - 1);
                SetErrorWithText(kErrorUndefinedLabel, label, EmptyVString());
                // The context is set here because the loop in PreScan that fills it in for other
                // statements has already ended.
                CurrentError().context.Assign(DescribeLine(index));
            }
        } else if (flow.kind == kStepGotoSub) {
            // With a 1-based index, lines_[index] is the record after this one, the definition,
            // whose target Link set to the line after ENDSUB. The bound check keeps the access
            // inside the records.
            flow.target = index < LineCount() ? lines_[index].flow.target : end;
        } else if ((flow.kind == kStepElse || flow.kind == kStepEndif) && !flow.matched) {
            vstring detail("at \"");
            detail.Append(record.source && record.source->Encrypted() ? vstring(kEncryptedLine) : record.text);
            detail.AppendChar('"');
            SetErrorWithText(kErrorStatementUnterminated, vstring(FlowKindName(flow.kind)), detail);
        }
    }
    return !ErrorPending();
}
