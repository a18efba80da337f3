// The grammar of graph view commands of series, groups and matrices (LINE,
// BAR, ... SCAT, DISTPLOT, QQPLOT, SEASPLOT, BOXPLOT, SCATMAT): the type
// and flag words of the graph they ask for, and the statistical layers,
// contraction statistic and factors they leave in the object's attributes.
#pragma once

#include <cstdint>

class GrAttributes;
class nobject;
class vstring;
struct OptionList;

// What the parse needs of the object and its page.
struct GraphViewSubject {
    // The series of a group, the columns of a matrix, 1 for a series.
    int seriesCount = 1;
    // A series or a group (observations of the page), not a matrix.
    bool holdsObservations = true;
    // A group with a member linked to another page.
    bool holdsLinkedSeries = false;
    // The current page: frequency code (0 annual, 1 quarterly, 2 monthly,
    // 6 undated, 7 semiannual), panel structure, identifier structure.
    int pageFrequency = 6;
    bool panelPage = false;
    bool identifierPage = false;
    // Receives the statistical layers, the contraction statistic
    // (categoryMethod, 18 for none; categoryTolerance the quantile x 10000)
    // and the factors; borrowed.
    GrAttributes* attributes = nullptr;
};

// The view words of a parse: the low 32 bits of the result.
inline uint32_t ViewTypeWord(uint64_t words) { return static_cast<uint32_t>(words); }
inline uint32_t ViewFlagWord(uint64_t words) { return static_cast<uint32_t>(words >> 32); }

// The type word (low 32 bits) and flag word (high 32 bits) of the graph that
// the view code (70 to 89), the command's options and its argument words ask
// for; 0 with an error pending when no such graph can be made: 1767 for a
// type the object cannot show, 1119 for a seasonal graph on a page that is
// not semiannual, quarterly or monthly, 1775 for an unknown contraction,
// 1768 for an unknown layer word (the word as detail), or the error of a
// layer's option words. A layer list that does not validate sets 1912 and
// still returns the words. What was stored before a failure stays in the
// attributes.
uint64_t ParseGraphViewSpec(int viewCode, const OptionList& options, const vstring& arguments,
                            const GraphViewSubject& subject);
// The same for a series, group or matrix of the current page; its attribute
// set is made from the global defaults when it has none.
uint64_t ParseGraphViewSpec(int viewCode, const OptionList& options, const vstring& arguments, nobject* object);
// The facts of the object and the current page that the parse reads.
GraphViewSubject DescribeGraphViewSubject(nobject* object);
