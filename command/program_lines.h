// The reader of command lines from a program's text or from the terminal:
// one road for both, so that a line reads the same wherever it was typed.
#pragma once

#include <functional>
#include <string>
#include <string_view>

// Whether a line goes on in the next one: it ends in " _" (a blank, then an
// underscore). Joining drops the underscore and keeps the blank, so that the
// words on either side stay apart. Program files and the command window
// join by this one rule.
bool EndsInLineContinuation(std::string_view line);

// The 1-based number of the physical line (counted as ProgramLineReader
// counts them) that holds the first NUL byte of the text; 0 when none does.
// A NUL cannot stand in a line of text, and a text cut at it would lose the
// rest without a word: the readers of programs and typed lines refuse such
// a text with error 9804 naming this line.
int LineOfNulByte(std::string_view text);

// Splits bytes into command lines. A physical line ends at LF, CR LF or CR,
// or at the end of the input (a last line without an end is still a line);
// a line that ends in " _" is joined with the next one (the underscore
// goes, the space stays); a UTF-8 byte order mark before the first line is
// skipped. Each command line that is valid UTF-8 is converted to
// Windows-1252 (platform::Utf8ToWindows1252IfValid); any other text is taken
// to be Windows-1252 already. Lines are read whole, whatever their length.
class ProgramLineReader {
public:
    // Appends the next bytes of the input to `bytes` (at least one), or
    // returns false at the end of the input. It is asked for more only when
    // no complete line is buffered, so a terminal source may block;
    // `continuation` says that a line ending in " _" waits for the next one
    // (a terminal prompts differently then).
    using ByteSource = std::function<bool(std::string& bytes, bool continuation)>;

    explicit ProgramLineReader(ByteSource source);
    // A reader over a text held whole (a program file read into memory).
    static ProgramLineReader OverText(std::string text);

    // The next command line, without its line end; false at the end of the
    // input. A joined line left waiting at the end of the input is given as
    // it stands.
    bool NextLine(std::string* line);
    // The 1-based number of the first physical line of the line that
    // NextLine gave last (a joined line spans several).
    int FirstLineNumber() const { return firstLineNumber_; }
    // How many characters of the line that NextLine gave last were not
    // Windows-1252 and read as "?"; the caller, who knows where the line
    // came from, warns of them.
    size_t ReplacedCharacters() const { return replacedCharacters_; }
    // Whether lines ending in " _" are joined here (the default). The
    // command window joins them itself and turns this off.
    void SetJoinLines(bool join) { joinLines_ = join; }
private:
    // Asks the source for more bytes; false (and the end noted) when none.
    bool Fill();
    // Skips the byte order mark once enough of the input is buffered.
    void SkipByteOrderMark();

    ByteSource source_;
    std::string buffer_;
    size_t position_ = 0;
    // Where the search for the next line end goes on: the bytes from
    // position_ up to here hold none.
    size_t scanned_ = 0;
    bool atEnd_ = false;
    bool markChecked_ = false;
    // The last physical line ended in CR: an LF that follows belongs to it.
    bool afterCarriageReturn_ = false;
    bool joining_ = false;
    bool joinLines_ = true;
    int physicalLines_ = 0;
    int firstLineNumber_ = 0;
    size_t replacedCharacters_ = 0;
};

// The warning's text for a line that lost characters in its conversion:
// how many, and the line as it now reads (in quotes).
std::string ReplacedCharactersWarning(size_t replaced, const std::string& line);
