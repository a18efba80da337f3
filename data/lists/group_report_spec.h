// The table-view settings of a group: the settings of its formatted table
// (rows per member, column groups by frequency, sample mode, labels) and, in
// each member's entry, the row specification of that member. The group owns
// both; they travel with the group when it is copied or redefined, and the
// formatted table view reads them.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

// Row flags: a transformation (low byte) and a frequency conversion (high
// byte) of a member row.
inline constexpr int kReportRowTableDefault = 0x4020;  // the table's transformation and conversion
inline constexpr int kReportFirstRowDefault = 0x1002;  // level, average then transform
inline constexpr int kReportSecondRowNone = 0x1001;    // no second row
// Number formats of a row: the table's format, or automatic.
inline constexpr int kReportFormatOfTable = -99;
inline constexpr int kReportFormatAutomatic = -999;
// The table font as its 50-byte packed form (the record's layout); all zero
// stands for the application's table font.
inline constexpr int kReportFontBytes = 50;
using ReportFont = std::array<unsigned char, kReportFontBytes>;

// Column-group frequencies beside the frequency codes: the page's own, none.
inline constexpr int kReportNativeFrequency = 51;
inline constexpr int kReportNoFrequency = 50;

// An optional text: absent differs from empty (an empty heading still puts
// a heading row above the member's rows).
using ReportText = std::optional<std::string>;

// The row specification of one member.
struct GroupMemberRowSpec {
    int firstRowFlags = kReportRowTableDefault;
    int secondRowFlags = kReportRowTableDefault;
    int firstRowFormat = kReportFormatOfTable;
    int secondRowFormat = kReportFormatOfTable;
    ReportText firstRowLabel;
    ReportText secondRowLabel;
    ReportText heading;

    // A record with the two labels and the heading of the source, or the
    // defaults when there is none.
    static std::unique_ptr<GroupMemberRowSpec> CopyLabels(const GroupMemberRowSpec* source) {
        auto made = std::make_unique<GroupMemberRowSpec>();
        if (source) {
            made->firstRowLabel = source->firstRowLabel;
            made->secondRowLabel = source->secondRowLabel;
            made->heading = source->heading;
        }
        return made;
    }
    std::unique_ptr<GroupMemberRowSpec> Copy() const { return std::make_unique<GroupMemberRowSpec>(*this); }
};

// The settings of the group's formatted table.
struct GroupReportSpec {
    // The defaults for a page with the periods per cycle and whether it is
    // annual (five years per row then).
    GroupReportSpec(int periodsPerCycle, bool annualPage)
        : observations(periodsPerCycle), yearsPerRow(annualPage ? 5 : 1) {}

    int firstRowFlags = kReportFirstRowDefault;
    int secondRowFlags = kReportSecondRowNone;
    int firstRowFormat = kReportFormatAutomatic;
    int secondRowFormat = kReportFormatAutomatic;
    ReportText title;
    ReportText secondText;
    ReportText heading;
    int firstFrequency = kReportNativeFrequency;
    int secondFrequency = 0;  // annual
    int sampleMode = 0;       // 0 current sample; 1 last N, 2 first N observations
    int observations;         // N of sample modes 1 and 2
    int yearsPerRow;
    bool displayNamesAsLabels = true;
    ReportFont font{};
    std::string missingText = "-- ";

    std::unique_ptr<GroupReportSpec> Copy() const { return std::make_unique<GroupReportSpec>(*this); }
};
