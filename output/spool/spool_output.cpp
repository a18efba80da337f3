// The spool as a document: plain text and RTF (when output is redirected to
// a file) and printing through the print manager.
#include <strings.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/objects/object_label.h"
#include "core/objects/text_object.h"
#include "core/objects/type_codes.h"
#include "core/settings/program_settings.h"
#include "core/settings/settings_keys.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "output/filters/output_filter.h"
#include "output/filters/pdf_writer.h"
#include "output/filters/spool.h"
#include "output/spool/print_manager.h"
#include "output/spool/spool_object.h"
#include "output/table/table.h"
#include "platform/text_encoding.h"

namespace {

// The text with every line ended by CR LF.
void WriteLinesCrLf(Spool& sink, const char* text) {
    // A null text counts as empty. The lines go out by length, and CR LF is added after the last
    // line too, whether or not the text ended with a line break.
    for (const std::string& line : SplitTextLines(text ? text : "")) {
        sink.Write(line.data(), static_cast<int>(line.size()));
        sink.WriteChars("\r\n");
    }
}

// GetLabel(0) may give no label, and the result is then an empty list, so Print reserves no height
// for remarks and the writers put none out.
std::vector<std::string> RemarkLines(viewObject* member) {
    std::vector<std::string> lines;
    ObjectLabel* label = member->GetLabel(0);
    if (!label) return lines;
    for (int i = 0; i < label->remarks.Count(); ++i) lines.push_back(label->remarks.Get(i).c_str());
    return lines;
}

}  // namespace

// Walks the members in order and calls itself for a nested spool, so a whole tree lands in the one
// sink. The loop condition tests ErrorPending, so an error raised inside a member stops this level
// and the levels above it before their next member.
void SpoolViewObject::WriteAsText(Spool& sink) {
    const SpoolPrintOptions& print = TheSpoolPrintOptions();
    for (int i = 0; i < GetMemberCount() && !ErrorPending(); ++i) {
        viewObject* member = members_[i];
        if (print.printTitles || print.printComments) {
            if (print.printTitles) {
                sink.WriteString(GetMemberTitle(i));
                sink.WriteChars("\r\n");
            }
            if (print.printComments) {
                const std::vector<std::string> remarks = RemarkLines(member);
                for (const std::string& line : remarks) sink.Write(line.data(), static_cast<int>(line.size()));
                if (!remarks.empty()) sink.WriteChars("\r\n");
            }
            // Closes the heading with an empty line. It is written when either option is on, even
            // for a member that has no remarks.
            sink.WriteChars("\r\n");
        }
        if (auto* nested = dynamic_cast<SpoolViewObject*>(member)) {
            nested->WriteAsText(sink);
        } else if (auto* table = dynamic_cast<Table*>(member)) {
            // ToText makes a new text object that belongs to this function, and the unique_ptr
            // frees it. The null test lets a failed conversion pass without output.
            std::unique_ptr<TextObject> text(table->ToText(-1, -1, -1, -1, 1));
            if (text) WriteLinesCrLf(sink, text->Text());
        } else if (auto* text = dynamic_cast<TextObject*>(member)) {
            WriteLinesCrLf(sink, text->Text());
        }
        // A graph has no branch above and writes no content in plain text, so the separating blank
        // line is left out for it.
        if (member->GetTypeCode() != kTypeGraph) sink.WriteChars("\r\n");
    }
}

// Follows the same walk as WriteAsText but leaves the markup to the filter. The same filter and
// sink go down into nested spools, so state kept in the filter carries across levels.
void SpoolViewObject::WriteAsRtf(Spool& sink, OutputFilter& filter) {
    const SpoolPrintOptions& print = TheSpoolPrintOptions();
    for (int i = 0; i < GetMemberCount() && !ErrorPending(); ++i) {
        viewObject* member = members_[i];
        if (print.printTitles) filter.WriteLine(sink, GetMemberTitle(i));
        if (print.printComments)
            for (const std::string& line : RemarkLines(member)) filter.WriteLine(sink, vstring(line.c_str()));
        if (print.printTitles || print.printComments) sink.WriteChars("\\line\r\n");
        if (auto* nested = dynamic_cast<SpoolViewObject*>(member)) {
            nested->WriteAsRtf(sink, filter);
        } else if (auto* table = dynamic_cast<Table*>(member)) {
            int rows = 0, columns = 0;
            // The extent is measured for what is visible in the window, and these counts then
            // bound the request, so rows and columns beyond them are not asked for.
            table->GetUsedExtent(&rows, &columns, kVisibleInWindow);
            TableWriteRequest request;
            request.rowCount = rows;
            request.columnCount = columns;
            request.writeStyleTables = 1;
            filter.WriteTable(sink, *table, request);
        } else if (auto* text = dynamic_cast<TextObject*>(member)) {
            filter.WriteTextObject(sink, *text, 1.0);
        } else if (member->GetTypeCode() == kTypeGraph) {
            // Graphs are the one kind here that takes the member's own scale. Text is written at
            // 1.0, and a table request carries no scale.
            filter.WriteGraph(sink, *member, GetMemberScale(i, 0));
        }
    }
}

// --- printing ------------------------------------------------------------------------------------

namespace {

// One member's content on the job's pages: each kind prints itself into the
// running job, from the place and at the scale the spool gave it, leaving
// its end position in the manager.
void PrintContent(PrintManager& job, viewObject* member, double scale, int flags) {
    // Only this branch uses the scale argument. For text and graphs the caller has already put the
    // same value in job.memberScale.
    if (auto* table = dynamic_cast<Table*>(member)) {
        // The table's own page layout, laid into the job's current page at
        // the member's scale.
        const double kept = job.scaleFactor;
        // A scale of zero or less falls back to 1. The earlier factor is put back after the table
        // prints, because the job is shared with the members that follow.
        job.scaleFactor = scale > 0 ? scale : 1;
        table->Print(nullptr, flags);
        job.scaleFactor = kept;
        job.freshPage = 0;
        return;
    }
    if (member->GetTypeCode() == kTypeGraph || dynamic_cast<TextObject*>(member)) {
        member->Print(nullptr, flags);
        return;
    }
    // A member of another kind prints nothing. Setting endY to the start position gives it zero
    // height; otherwise Print would place the next member from the end left by an earlier one.
    job.endY = job.currentY;
}

}  // namespace

namespace {

// The choices that a spool's print sets for its members (the whole of each
// table, portrait pages) and puts back when it ends: the selection choice
// and the text and graph orientations ("portrait" or "landscape" in the
// printer settings).
class KeptPrintChoices {
public:
    // The initialisers read the three current choices before the body overwrites them. That order
    // matters, since reading later would save the print's own settings.
    explicit KeptPrintChoices(PrintManager& job)
        : job_(job), selection_(job.printRange), textLandscape_(IsLandscape(kKeyTextOrientation)),
          graphLandscape_(IsLandscape(kKeyGraphOrientation)) {
        job_.printRange = 0;
        Write(kKeyTextOrientation, 0);
        Write(kKeyGraphOrientation, 0);
    }
    // There is no destructor that does this, so the owner has to call it. Print does so both when
    // the job cannot start and after the job ends; a new early return after construction needs the
    // call too.
    void PutBack() {
        job_.printRange = selection_;
        Write(kKeyTextOrientation, textLandscape_);
        Write(kKeyGraphOrientation, graphLandscape_);
    }

private:
    // Any word other than "landscape", compared without regard to case, counts as portrait, so
    // PutBack writes one of two exact words and not the text that was read.
    static int IsLandscape(int key) {
        char word[16] = "";
        GetProgramSettings().ReadString(kSectionPrinters, key, word, sizeof word);
        return strcasecmp(word, "landscape") == 0 ? 1 : 0;
    }
    static void Write(int key, int landscape) {
        GetProgramSettings().WriteString(kSectionPrinters, key, landscape ? "landscape" : "portrait");
    }

    PrintManager& job_;
    int selection_, textLandscape_, graphLandscape_;
};

}  // namespace

// Runs in two roles. With no job open it is the top level: it opens the file, copies the options
// into the manager and closes the job. Inside a job it is a nested spool, takes its position from
// job.currentX and currentY, and reports its end through job.endY.
void SpoolViewObject::Print(const char* printerText, int flags) {
    if (members_.empty()) return;
    PrintManager& job = ThePrintManager();
    const SpoolPrintOptions& options = TheSpoolPrintOptions();
    const bool topLevel = !job.InJob();
    std::unique_ptr<KeptPrintChoices> kept;
    if (topLevel) {
        // A nonzero result ends the print here, before the settings are changed or a file is
        // opened.
        if (OutputView(-1, -1, -1, -1)) return;
        std::string path = printerText && *printerText ? printerText : "";
        if (path.empty()) {
            // Without a given path the file is named after the spool in lower case: REPORT gives
            // "report.pdf", and a spool with no name gives "untitled.pdf".
            path = GetNameChars();
            for (char& c : path) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            path = (path.empty() ? std::string("untitled") : path) + ".pdf";
        }
        printFlag_ = 1;
        kept = std::make_unique<KeptPrintChoices>(job);
        if (!job.StartJob(path, flags & 1)) {
            kept->PutBack();
            SetErrorWithChars(kErrorFileOpen, "", path.c_str());
            printFlag_ = 0;
            return;
        }
        // The percent becomes a factor, so 50 gives 0.5. Without a custom size the factor is 1.
        job.spoolScale = options.customSize ? options.percent * 0.01 : 1;
        job.printMode = options.printMode;
        job.applyToChildren = options.applyToChildren;
        job.printTitles = options.printTitles;
        job.printComments = options.printComments;
        job.childSize = options.childSize;
        job.customSize = options.customSize;
    } else {
        printFlag_ = parent_ ? parent_->printFlag_ : 1;
    }
    const int dpiY = job.LogPixelsY();
    const int dpiX = job.LogPixelsX();
    const bool fixed = IsFixed();
    // The page-break rules act on a nested spool only when the options extend them to children or
    // the spool is fixed. Otherwise its members flow on from the current position.
    const bool modeApplies = topLevel || job.applyToChildren || fixed;
    const double rootZoom = GetRootSpool()->GetZoom();
    int y = std::max(job.PageTop(), job.currentY);
    const int left = std::max(job.PageLeft(), job.currentX);
    for (int i = 0; i < GetMemberCount() && !ErrorPending(); ++i) {
        viewObject* member = members_[i];
        double scale = job.customSize ? job.spoolScale : 1;
        // Takes the window zoom out of the member's scale. With a member scale of 0.8, a spool
        // scale of 0.5 and a root zoom of 2, the result is 0.8 * 0.5 / 2 = 0.2. A zoom of zero or
        // less divides by 1.
        if (job.childSize == 1) scale = GetMemberScale(i, 0) * scale / (rootZoom > 0 ? rootZoom : 1);
        job.currentY = y;
        if (modeApplies) {
            // Mode 2 starts a page before every member except the first, which stays on the page
            // already open.
            if (job.printMode == 2 && !fixed && i > 0) {
                job.NewPage();
            } else if (job.printMode == 1 || fixed || y > job.PageBottom()) {
                int need = static_cast<int>(member->GetPrintHeight() * scale);
                // Tables measure in printer pixels; the spool's page in
                // the job's units.
                if (dynamic_cast<Table*>(member)) need = job.UnitsFromDevice(need);
                // The tenth of an inch matches the two gaps added below, dpiY / 20 above the title
                // and dpiY / 20 after it. At 600 units per inch that is 60 = 30 + 30. Change both
                // places together, or the height reserved will not match the height used.
                if (job.printTitles) need += dpiY / 10 + job.lineHeight;
                if (job.printComments) need += static_cast<int>(RemarkLines(member).size()) * job.lineHeight;
                // With y at 700, need at 400 and the page bottom at 1000, the member moves to a
                // new page. On a fresh page it stays even if it is too tall, since another page
                // would give it no more room.
                if ((y + need > job.PageBottom() && !job.freshPage) || y > job.PageBottom()) job.NewPage();
            }
        }
        // NewPage moves the job's position but not the local y, so y has to be read back before
        // anything is placed.
        if (job.freshPage) y = job.currentY;
        if ((job.printTitles || job.printComments) && !fixed) {
            y = std::max(job.PageTop(), y) + dpiY / 20;
            if (y + job.lineHeight > job.PageBottom()) {
                job.NewPage();
                y = job.currentY;
            }
            if (job.printTitles) {
                job.WriteText(left, y, platform::Windows1252ToUtf8(member->GetNameChars()));
                y += dpiY / 20 + job.lineHeight;
            }
            if (job.printComments)
                for (const std::string& line : RemarkLines(member)) {
                    // Remarks are checked line by line, so a long comment can run over several
                    // pages while the title stays where it was written.
                    if (y + job.lineHeight > job.PageBottom()) {
                        job.NewPage();
                        y = job.currentY;
                    }
                    job.WriteText(left, y, platform::Windows1252ToUtf8(line));
                    y += job.lineHeight;
                }
            job.freshPage = 0;
        }
        // Half the spacing goes above the member and half below, except that nothing is added at
        // the top of a fresh page. With a spacing of 4 at 600 units per inch, that is 120 units
        // above and 120 below.
        const int spacing = job.freshPage ? 0 : verticalSpacing_ / 2;
        const WinInfo* record = records_[i];
        // Indents are in tenths of an inch: 5 at 600 units per inch moves the member 300 units
        // right. A nested spool takes this position as its own left edge, so indents add up
        // through the levels.
        job.currentX = left + record->horizontalIndent * dpiX / 10;
        job.currentY = y + (record->verticalIndent + spacing) * dpiY / 10;
        job.memberScale = scale;
        if (auto* nested = dynamic_cast<SpoolViewObject*>(member)) nested->Print(nullptr, flags);
        else PrintContent(job, member, scale, flags);
        job.memberScale = 1;
        job.freshPage = 0;
        y = job.endY + static_cast<int>(verticalSpacing_ * dpiY * 0.05);
    }
    // Hands the end position to the enclosing spool, which reads job.endY for its next member.
    // currentX goes back to the edge this level started from.
    job.endY = y;
    job.currentX = left;
    if (topLevel) {
        job.EndJob();
        job.freshPage = 1;
        job.spoolScale = 1;
        job.currentX = job.currentY = 0;
        kept->PutBack();
        printFlag_ = 0;
    }
}

// Works alone or inside a spool's job. Alone, it opens the file and starts at the page margins;
// inside a job, it keeps the position the spool has set and leaves the job open.
void PrintTextObject(TextObject* text, const char* printerText, int flags) {
    if (ErrorPending() || !text) return;
    PrintManager& job = ThePrintManager();
    const bool ownJob = !job.InJob();
    if (ownJob) {
        std::string path = printerText && *printerText ? printerText : "";
        if (path.empty()) {
            path = text->HasName() ? text->GetNameChars() : "untitled";
            for (char& c : path) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            path += ".pdf";
        }
        if (!job.StartJob(path, flags & 1)) {
            SetErrorWithChars(kErrorFileOpen, "", path.c_str());
            return;
        }
        job.currentX = job.PageLeft();
        job.currentY = job.PageTop();
    }
    // The text wraps at the right margin in the member's scale.
    job.PrintTextLines(std::string(text->Text(), text->Length()));
    job.freshPage = 0;
    if (ownJob) job.EndJob();
}
