// The services of the output and estimation-test layers that the
// named-object interface calls: the label view, the graph of estimation
// results, the frozen copy's spool and the print dialog's output choices. Without them there is no such view or
// object: the defaults answer null, and output goes to the printer.
#pragma once

class TextObject;
class nobject;
class viewObject;
class vstring;

// The choices of the print dialog that decide where a view's output goes.
struct PrintOutputSettings {
    bool toPrinter = true;
    int destination = 0;  // 0 RTF spool file, 1 text spool file, 2 freeze, 3 spool object
    const char* freezeName = "";
    const char* textFileName = "";
    const char* rtfFileName = "";
    const char* spoolName = "";
    bool scaling = false;
    double scalePercent = 100;
    int graphSize = 1;  // 0 small, 2 large, 3 custom percentage, others normal
};

struct ViewServicesAccess {
    // The label view of an object (a table of its label lines).
    viewObject* (*MakeLabelView)(nobject* object) = nullptr;
    // The print dialog's current choices.
    void (*GetPrintOutputSettings)(PrintOutputSettings& settings) = nullptr;
    // Writes a view to a text (destination 1) or RTF (0) spool file; 1 when
    // handled or an error was set, 0 to print normally.
    int (*WriteViewToFile)(viewObject* view, int destination, const char* path) = nullptr;
    // Prints a text object through the print manager: inside a running job
    // from the job's place at its member scale, else in a job of its own
    // written to the PDF file of the printer text (flag bit 1 landscape).
    // Error 46 when that job cannot start.
    void (*PrintText)(TextObject* text, const char* printerText, int flags) = nullptr;
};
void RegisterViewServicesAccess(const ViewServicesAccess& access);
const ViewServicesAccess& GetViewServicesAccess();
// The registered label view of the object; null before registration.
inline viewObject* MakeObjectLabelView(nobject* object) {
    auto make = GetViewServicesAccess().MakeLabelView;
    return make ? make(object) : nullptr;
}
