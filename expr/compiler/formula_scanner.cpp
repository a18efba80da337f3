// The formula scanner's word reader and name tables.
#include "expr/compiler/formula_scanner.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/text/command.h"
#include "core/text/current_error.h"

namespace {

inline bool IsBlankChar(unsigned char c) { return c != 0 && c <= 32; }
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

inline bool IsTerminator(char c) {
    return std::strchr("\"'+-*/^=,()<>[]", c) != nullptr;
}

// The @-function table from token 25060 on; "-" keeps a number free. It
// ends at 25418.
const char* const kAtFunctionNames =
    // 25060-25141: one argument
    "SQRT PCH PCHA PCHY PC PCA PCY ASIN ACOS TAN ATAN FLOOR CEIL CEILING ISNA ISEMPTY ROUND LOGIT INV "
    "CNORM DNORM QNORM CLOGISTIC DLOGISTIC QLOGISTIC CEXTREME DEXTREME QEXTREME CLOGLOG CLAPLACE DLAPLACE "
    "QLAPLACE FACT FACTLOG GAMMA GAMMALOG GAMMADER DIGAMMA ERF ERFC TRIGAMMA RTDIST REXP RPOISSON RCHISQ "
    "RGED LOG10 LEN LENGTH VAL STR LTRIM RTRIM TRIM UPPER LOWER STRDATE DATEPART DATEVAL DATESTR STRNOW "
    "ISPERIOD COLUMNS RNAS ROBS RFIRST RLAST RSUM RMEAN RMIN RMAX RIMIN RIMAX RIFIRST RILAST RSTDEV RSTDEVP "
    "RSTDEVS RVAR RVARP RVARS RSUMSQ "
    // 25142-25173: operators
    "- - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - "
    // 25174-25264: two arguments
    "EQNA eqna NEQNA neqna TDIST DTDIST CTDIST QTDIST CHISQ CCHISQ DCHISQ QCHISQ CPOISSON DPOISSON "
    "QPOISSON BINOMIAL BINOMIALLOG BETA BETALOG GAMMAINC GAMMAINCINV NAN MODULUS MOD RFDIST RBETA RGAMMA "
    "RWEIB RBINOM RNEGBIN RLOGNORM RCAUCHY RPARETO CEXP DEXP QEXP RUNIF CGED DGED QGED DLOGGED LOGX LEFT "
    "RIGHT MID STR2 INSTR VAL2 DATEPART2 DATEVAL2 DATESTR2 MAKEDATE DATEFLOOR RVALCOUNT LAG MOVAV MOVAVC "
    "MOVSUM MOVSTDEV MOVSTDEVP MOVSTDEVS MOVVAR MOVVARP MOVVARS MOVMAX MOVMIN MOVSUMSQ MOVSKEW MOVKURT "
    "MOVOBS MOVNAS MAV MAVC MSUM MSTDEV MSTDEVP MSTDEVS MVAR MVARP MVARS MMAX MMIN MSUMSQ MSKEW MKURT MOBS "
    "MNAS - - - - "
    // 25265-25326: three arguments
    "FDIST DFDIST CFDIST QFDIST CWEIB DWEIB QWEIB CBINOM DBINOM QBINOM CNEGBIN DNEGBIN QNEGBIN CLOGNORM "
    "DLOGNORM QLOGNORM BETADER BETAINC BETAINCINV BETALOGDER DBETA CBETA QBETA GAMMAINCDER DGAMMA CGAMMA "
    "QGAMMA RECODE RECODE IIF DUNIF CUNIF QUNIF CPARETO DPARETO QPARETO MID INSTR INSERT DATEADD DATEDIFF "
    "MAKEDATE3 DATEFLOOR3 CBVNORM DBVNORM REPLACE MOVCOV MOVCOVP MOVCOVS MOVCOR MOVINNER MCOV MCOVP MCOVS "
    "MCOR MINNER PV PMT FV RATE NPER - "
    // 25327-25341: four and five arguments
    "BETAINCDER MAKEDATE4 REPLACE4 PV4 PMT4 FV4 RATE4 NPER4 - PV5 PMT5 FV5 RATE5 NPER5 - "
    // 25342-25417: special functions
    "OBS SUM MEAN MIN MAX MEDIAN VAR VARP VARS STDEV STDEVP STDEVS SUMSQ SKEW KURT NAS PROD GMEAN COV COVP "
    "COVS COR CROSS INNER QUANTILE ELEM OBSBY SUMSBY MEANSBY MINSBY MAXSBY MEDIANSBY VARSBY VARPSBY VARSSBY "
    "STDEVSBY STDEVPSBY STDEVSSBY SUMSQSBY QUANTILESBY SKEWSBY KURTSBY NASBY GROUPID CUMMEAN CUMSUM CUMPROD "
    "CUMSTDEV CUMSTDEVP CUMSTDEVS CUMVAR CUMVARP CUMVARS CUMMAX CUMMIN CUMSUMSQ CUMOBS CUMNAS CUMBMEAN "
    "CUMBSUM CUMBPROD CUMBSTDEV CUMBSTDEVP CUMBSTDEVS CUMBVAR CUMBVARP CUMBVARS CUMBMAX CUMBMIN CUMBSUMSQ "
    "CUMBOBS CUMBNAS MAP UNMAP UNMAPTXT RANKS";
constexpr int32_t kAtFunctionFirst = 25060;
constexpr int32_t kAtFunctionEnd = 25418;

const char* const kOldStyleNames[] = {"LOG", "SQR", "ABS", "EXP", "SIN", "COS"};
constexpr int32_t kOldStyleFirst = 25054;
const char* const kArgumentFreeNames[] = {"RNORM", "REXTREME", "RLOGISTIC", "RLAPLACE", "NOW", "OBSRANGE", "OBSSMPL"};
const int32_t kArgumentFreeTokens[] = {25043, 25044, 25045, 25046, 25047, 25048, 25049};
const char* const kDatePartNames[] = {"YEAR", "QUARTER", "MONTH", "DAY", "WEEKDAY", "DATE", "ENDDATE"};
constexpr int32_t kDatePartFirst = 25019;

// Names by token number, from the tables above.
struct NameTable {
    std::vector<std::string> atNames;  // index token - 25060
    NameTable() {
        std::string all(kAtFunctionNames);
        size_t start = 0;
        while (start < all.size()) {
            size_t end = all.find(' ', start);
            if (end == std::string::npos) end = all.size();
            std::string name = all.substr(start, end - start);
            atNames.push_back(name == "-" ? std::string() : name);
            start = end + 1;
        }
    }
};
const NameTable& Names() {
    static const NameTable table;
    return table;
}

// The display names are built once per token and kept.
std::vector<std::string>& DisplayNames() {
    static std::vector<std::string> names(kAtFunctionEnd - 25000 + 1);
    return names;
}

}  // namespace

void ReadFormulaToken(command& cursor, vstring& word) {
    word.Clear();
    if (ErrorPending()) return;
    const char* s = cursor.c_str();
    int p = cursor.Cursor();
    while (IsBlankChar(static_cast<unsigned char>(s[p]))) ++p;
    cursor.SetMark(p);
    std::string out;
    char c = s[p];
    if (c == 0 || c == '\'') {
        cursor.SetCursor(p);
        return;
    }
    if (c == '"') {
        out.push_back('"');
        ++p;
        for (;;) {
            if (s[p] == 0) {
                SetError(kErrorUnmatchedQuotes);
                cursor.SetCursor(p);
                return;
            }
            if (s[p] == '"') {
                if (s[p + 1] == '"') {
                    out.append("\"\"");
                    p += 2;
                    continue;
                }
                out.push_back('"');
                ++p;
                break;
            }
            out.push_back(s[p++]);
        }
    } else if (IsTerminator(c)) {
        out.push_back(c);
        ++p;
    } else {
        auto readRun = [&]() {
            while (s[p] && !IsBlankChar(static_cast<unsigned char>(s[p])) && !IsTerminator(s[p])) out.push_back(s[p++]);
        };
        readRun();
        if (!out.empty() && static_cast<unsigned char>(out[0]) <= '9') {
            // Exponents: "1.5 E - 3", "1.5D-3" and "1.5e-3" are one number.
            for (;;) {
                int q = p;
                while (IsBlankChar(static_cast<unsigned char>(s[q]))) ++q;
                char last = out.back();
                if (s[q] == 'E' && (IsDigit(last) || last == '.')) {
                    out.push_back('E');
                    p = q + 1;
                    last = 'E';
                } else if (!(last == 'D' || last == 'E' || last == 'e')) {
                    break;
                }
                int r = p;
                while (IsBlankChar(static_cast<unsigned char>(s[r]))) ++r;
                size_t digitAt = out[0] == '.' ? 1 : 0;
                if (!(s[r] == '+' || s[r] == '-' || IsDigit(s[r])) || digitAt >= out.size() || !IsDigit(out[digitAt]))
                    break;
                out.back() = 'E';
                out.push_back(s[r]);
                p = r + 1;
                while (IsBlankChar(static_cast<unsigned char>(s[p]))) ++p;
                readRun();
                break;
            }
        }
        if (!out.empty() && out.back() == '@') out.pop_back();
    }
    cursor.SetCursor(p);
    if (static_cast<int>(out.size()) > kMaxFormulaTokenLength) {
        SetError(kErrorSyntax);
        return;
    }
    word.AssignFromBytes(out.data(), static_cast<int>(out.size()));
}

bool IsNumberText(const char* text) {
    int dots = 0, exponents = 0, signs = 0;
    bool digitAfterExponent = false, anyDigit = false;
    char previous = 0;
    for (const char* p = text; *p; ++p) {
        char c = *p;
        if (IsDigit(c)) {
            anyDigit = true;
            if (exponents) digitAfterExponent = true;
        } else if (c == '.') {
            if (exponents || ++dots > 1) return false;
        } else if (c == 'D' || c == 'E' || c == 'd' || c == 'e') {
            // "1.E5" is a number: the letter may follow the point of a digit.
            bool afterDigit = IsDigit(previous) || (previous == '.' && p - text >= 2 && IsDigit(p[-2]));
            if (++exponents > 1 || !afterDigit) return false;
        } else if (c == '+' || c == '-') {
            if (!exponents || ++signs > 1 || !(previous == 'D' || previous == 'E' || previous == 'd' || previous == 'e'))
                return false;
        } else {
            return false;
        }
        previous = c;
    }
    return exponents ? digitAfterExponent : anyDigit;
}

int32_t LookupFunctionName(const char* name, bool atSign) {
    if (std::strlen(name) == 3)
        for (int i = 0; i < 6; ++i)
            if (std::strcmp(name, kOldStyleNames[i]) == 0) return kOldStyleFirst + i;
    if (!atSign) return 0;
    const NameTable& table = Names();
    for (size_t i = 0; i < table.atNames.size(); ++i)
        if (!table.atNames[i].empty() && table.atNames[i] == name) return kAtFunctionFirst + static_cast<int32_t>(i);
    for (int i = 0; i < 7; ++i)
        if (std::strcmp(name, kArgumentFreeNames[i]) == 0) return kArgumentFreeTokens[i];
    for (int i = 0; i < 7; ++i)
        if (std::strcmp(name, kDatePartNames[i]) == 0) return kDatePartFirst + i;
    return 0;
}

const char* TokenDisplayName(int32_t token) {
    if (token >= kOldStyleFirst && token < kOldStyleFirst + 6) return kOldStyleNames[token - kOldStyleFirst];
    std::string& shown = DisplayNames()[token >= 25000 && token <= kAtFunctionEnd ? token - 25000 : 0];
    if (!shown.empty()) return shown.c_str();
    const char* name = "";
    if (token >= kDatePartFirst && token < kDatePartFirst + 7) name = kDatePartNames[token - kDatePartFirst];
    for (int i = 0; i < 7; ++i)
        if (kArgumentFreeTokens[i] == token) name = kArgumentFreeNames[i];
    if (token >= kAtFunctionFirst && token < kAtFunctionEnd) name = Names().atNames[token - kAtFunctionFirst].c_str();
    if (!*name || token < 25000 || token > kAtFunctionEnd) return "";
    shown = std::string("@") + name;
    return shown.c_str();
}

int CountCallArguments(const command& cursor) {
    const char* s = cursor.c_str();
    int p = cursor.Cursor();
    while (IsBlankChar(static_cast<unsigned char>(s[p]))) ++p;
    if (s[p] != '(') return 0;
    int depth = 0, count = 0;
    bool content = false;
    for (;; ++p) {
        char c = s[p];
        if (c == 0) {
            SetError(kErrorUnmatchedParenthesis);
            return -1;
        }
        if (c == '"') {
            const char* close = std::strchr(s + p + 1, '"');
            if (!close) {
                SetError(kErrorUnmatchedQuotes);
                return -1;
            }
            p = static_cast<int>(close - s);
            content = true;
            continue;
        }
        if (c == '(') {
            if (depth++ > 0) content = true;
            continue;
        }
        if (c == ')') {
            if (--depth == 0) return count + (content ? 1 : 0);
            continue;
        }
        if (c == ',' && depth == 1) {
            if (content) ++count;
            content = false;
            continue;
        }
        if (!IsBlankChar(static_cast<unsigned char>(c))) content = true;
    }
}

int FunctionArity(int32_t token) {
    if (token >= 25053 && token <= 25146) return 1;
    if (token >= 25148 && token <= 25263) return 2;
    if (token >= 25265 && token <= 25325) return 3;
    if (token >= 25327 && token <= 25334) return 4;
    if (token >= 25336 && token <= 25340) return 5;
    return 0;
}

int32_t CheckArity(int32_t token, int count) {
    struct Variant {
        int32_t token;
        int count;
        int32_t variant;
    };
    static const Variant kVariants[] = {
        {25109, 2, 25221}, {25110, 2, 25219}, {25117, 2, 25222}, {25118, 2, 25223}, {25119, 2, 25224},
        {25218, 3, 25301}, {25220, 3, 25302}, {25225, 3, 25306}, {25225, 4, 25328}, {25226, 3, 25307},
        {25310, 4, 25329}, {25321, 4, 25330}, {25322, 4, 25331}, {25323, 4, 25332}, {25324, 4, 25333},
        {25325, 4, 25334}, {25321, 5, 25336}, {25322, 5, 25337}, {25323, 5, 25338}, {25324, 5, 25339},
        {25325, 5, 25340},
    };
    int32_t shownToken = token;
    for (const Variant& v : kVariants)
        if (v.token == token && v.count == count) token = v.variant;
    int wanted = FunctionArity(token);
    if (token <= 25340 && wanted != count) {
        vstring detail(TokenDisplayName(shownToken));
        detail.AppendChars(" function");
        SetErrorWithText(kErrorArgumentCount, vstring(), detail);
    }
    return token;
}
