// The specification records of covariance computations: the base record
// (method, weighting, d.f. correction, listwise or pairwise samples,
// sample, variables and conditioning list), the one-statistic record that
// principal components decompose, and the several-statistic record of the
// covariance analysis view. Each reads the argument text and option list of
// a command, validates itself for the command line (error set) or for a
// dialog (status text only), and prints itself back.
#pragma once

#include <cstdint>
#include <string>

struct OptionList;

// Methods of the method table.
enum CovarMethodCode {
    kCovarMethodOrdinary = 0,
    kCovarMethodUncentered = 1,
    kCovarMethodRank = 2,
    kCovarMethodKendall = 3,
    kCovarMethodKendallA = 4,
    kCovarMethodKendallB = 5,
};

// Weightings of the weighting table.
enum CovarWeightCode {
    kCovarWeightNone = 0,
    kCovarWeightFrequency = 1,
    kCovarWeightVariance = 2,
    kCovarWeightStdDev = 3,
    kCovarWeightScaledVariance = 4,
    kCovarWeightScaledStdDev = 5,
};

// The power of the weights in the moments (0, 1 or 2) of a weighting.
int CovarWeightPower(int weighting);

class CovarBaseSpecTran {
public:
    // Sizes of the dialog buffers; a longer text is cut when copied into
    // its buffer (the full text stays in the record).
    static constexpr int kVariableBuffer = 8192;
    static constexpr int kSampleBuffer = 4096;
    static constexpr int kConditioningBuffer = 4096;
    static constexpr int kWeightBuffer = 1024;

    int method = kCovarMethodOrdinary;
    int weighting = kCovarWeightNone;
    int dfCorrection = 0;
    int balanced = 1;
    // Buffers (what a dialog edits, upper-cased and cut) and full texts.
    std::string variableBuffer, variableText;
    std::string sampleBuffer, sampleText;
    std::string conditioningBuffer, conditioningText;
    std::string weightName;
    // Matrices analyse all their rows: their records need no sample text.
    bool sampleMatters = true;
    const char* methodLabels[6];
    const char* methodKeywords[6];

    virtual ~CovarBaseSpecTran() = default;
    virtual void ParseOptions(const char* arguments, const OptionList* options);
    virtual std::string GetExtraText() const { return std::string(); }
    virtual void PrintArguments(std::string* arguments, std::string* sampleOut) const;
    // Appends option words; returns how many were written.
    virtual int PrintOptions(OptionList& options) const;
    // 1 when the record can be computed. In command mode a failure sets the
    // error; otherwise the status text is shown and no error is set.
    virtual int Validate(bool commandMode);
    virtual int IsTooLongForDialog() const;
    virtual uint32_t GetStatisticCode() const = 0;
    // Bit 4: d.f. correction; the several-statistic record adds 1 for
    // Bonferroni and 2 for Dunn-Sidak.
    virtual int GetAdjustFlags() const { return dfCorrection ? 4 : 0; }
    virtual bool AllowsDfCorrection() const { return method < kCovarMethodKendall; }

    void SetSample(const char* text);
    const char* GetMethodLabel() const;
    bool HasConditioning() const { return !conditioningText.empty(); }
    // The status text the last dialog-mode validation showed.
    const std::string& StatusText() const { return statusText_; }

protected:
    CovarBaseSpecTran();
    // The failure of a check: error code with detail in command mode, else
    // the status text.
    int Fail(bool commandMode, int code, const char* subject, const char* detail, const std::string& status);
    // Methods 2 to 5 with a weight use frequency weights.
    void ApplyRankWeighting();

private:
    std::string statusText_;
};

// One statistic: a correlation or covariance by the record's method (or a
// matrix given by the user, when the owner allows it).
class CovarSpecTran : public CovarBaseSpecTran {
public:
    enum StatisticKind { kCorrelation = 0, kCovariance = 1, kUserMatrix = 2 };

    int statistic = kCorrelation;
    const char* statisticLabels[3];
    std::string userMatrix, observationsText, columnNames, columnNamesText;
    std::string dfAdjustment = "1";
    std::string optionName;

    // ownerFlags bit 0 allows the user-matrix form; optionName is the option
    // that carries the statistic ("cov" for principal components).
    CovarSpecTran(const char* arguments, const OptionList* options, int ownerFlags, const char* optionNameText,
                  bool parseNow);
    void ParseOptions(const char* arguments, const OptionList* options) override;
    void PrintArguments(std::string* arguments, std::string* sampleOut) const override;
    int PrintOptions(OptionList& options) const override;
    int Validate(bool commandMode) override;
    int IsTooLongForDialog() const override;
    // Error 500 and 0 for a method without a single-statistic code.
    uint32_t GetStatisticCode() const override;
    bool AllowsDfCorrection() const override { return true; }
    uint32_t GetBareStatisticCode() const { return GetStatisticCode() & ~static_cast<uint32_t>(0x80000000u); }

protected:
    int ownerFlags_ = 0;
};

// Several statistics of one method, their multiple-comparison adjustment,
// the output layout and the basename of saved results.
class CovarMultiSpecTran : public CovarBaseSpecTran {
public:
    enum LayoutCode { kLayoutSingle = 0, kLayoutMultiple = 1, kLayoutList = 2, kLayoutSheet = 3 };
    enum GroupBits { kGroupOrdinary = 1, kGroupRank = 2, kGroupKendall = 4, kGroupUncentered = 8 };

    int wantSSCP = 0, wantCovariance = 0, wantCorrelation = 0, wantStatistic = 0, wantKendallCD = 0,
        wantProbability = 0, wantCases = 0, wantObservations = 0, wantWeights = 0;
    int groups = 0;
    int multipleComparison = 0;  // 0 none, 1 Bonferroni, 2 Dunn-Sidak
    int layout = kLayoutSheet;
    std::string basename;  // at most 19 characters

    CovarMultiSpecTran(const char* arguments, const OptionList* options);
    void ParseOptions(const char* arguments, const OptionList* options) override;
    int Validate(bool commandMode) override;
    uint32_t GetStatisticCode() const override;
    int GetAdjustFlags() const override;
    int CountOutputs() const;
};

// Copies text upper-cased outside double quotes and cut to size - 1
// characters: what a dialog buffer of that size holds.
std::string CovarBufferText(const std::string& text, int size);
