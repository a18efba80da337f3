// The classifiers that the symbol tables of the expression engine give the
// symbolic library: what kind of thing a name in a formula stands for.
#pragma once

// The name upper-cased: an "@" word is a series (44) when it is one of the
// date and position words (@YEAR, @MONTH, @QUARTER, @DAY, @WEEKDAY, @DATE,
// @ENDDATE, @OBSNUM, @OBSID, @CROSSID, @CELLID) and a coefficient vector
// (43) for @COEF; any other name is looked up in the current page and gets
// its object's type code (a link the code of its values). Names that are no
// object, and other @ words, get 44: the Jacobians treat them as series.
// An error pending at entry gives 199.
int JacobianIdentifierClass(const char* name);
// The same with 199 (a plain object) in place of the default 44, for the
// specifications of state-space objects.
int ObjectIdentifierClass(const char* name);
