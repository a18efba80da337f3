// The effects views of a panel equation: its estimated cross-section or period effects as a table.
#pragma once

#include <string>
#include <vector>

class Equation;
class FixedEffectSpec;
class series;
class viewObject;
class workfile;
struct PanelFit;

// The page's identifier series of a dimension (1 cross-section, 2 period),
// in the order they were listed: the period is the date dimension, the
// cross-section the others. Empty on a page without an identifier index.
std::vector<series*> PanelIdentifierSeries(const workfile& page, int dimension);
// Whether the series is the page's date identifier.
bool IsPageDateIdentifier(const workfile& page, const series& identifier);
// The date part of a dated panel's observation label ("1 - 1935" names
// cross-section 1 in 1935).
std::string PanelPeriodLabel(const workfile& page, int observation);
// The effects of one dimension of the fit with the values of the page's
// identifiers that name them, in the fit's group order (ascending
// identifiers); a new spec owned by the caller, or null with error 1738
// when the fit has no such effects.
FixedEffectSpec* MakeEffectSpecOfFit(const PanelFit& fit, const workfile& page, int dimension);

// The table of the estimated cross-section (period clear) or period
// effects the equation's panel estimates keep (a fresh fit's for older
// files): one row per group with its identifier values and effect, titled "Cross-section Fixed Effects",
// "Period Random Effects" and so on. Null with the error pending: 53
// without estimates, 1738 when the estimates have no such effects.
viewObject* ShowPanelEffects(Equation& equation, bool period);

// The @EFFECTS member: the estimated cross-section effects followed by the
// period effects of the equation's panel estimates (a fresh fit's when
// they were read from a file that kept none). False
// with the error pending (639 with the subject "Equation" without effects).
bool PanelEffectsVector(Equation& equation, std::vector<double>& values);

// The substituted-coefficients line of an equation with panel effects: the
// effects a forecast adds, written as a bracket before the AR bracket (or
// at the end), "Y = 1.2 + 0.3*X + [CX=F, PER=R] + [AR(1)=0.5]". The text
// comes back unchanged without fixed or random effects; differenced
// equations carry their period dummies as regressors.
std::string AddPanelEffectsBracket(const std::string& text, int crossEffect, int periodEffect);
// The same for the equation's own effects options; the text unchanged
// when they do not parse.
std::string PanelSubstitutionText(Equation& equation, const std::string& text);
