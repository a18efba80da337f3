// The panel data matrix by observation: transformed values written back to
// page observations, fitted values with an offset, and the transformed mean
// and squares of a single vector.

#include <algorithm>
#include <memory>
#include <vector>

#include "core/text/current_error.h"
#include "estimation/panel/estimator_settings.h"
#include "estimation/panel/panel_data_matrix.h"
#include "estimation/panel/panel_sample_structure.h"
#include "estimation/panel/panel_transform_spec.h"

void PanelDataMatrix::WriteTransformed(RealMatrix& target, PanelTransformSpec* spec) const {
    if (ErrorPending()) return;
    const int dimension = spec ? spec->SpecDimension(1) : 1;
    const bool spread = spec && spec->HasSur();
    const int columns = ColumnCount();
    const int rows = spread ? structure_->OtherGroupCount(dimension)
                            : (dimension == 1 ? structure_->LargestCrossSection() : structure_->LargestPeriod());
    RealMatrix block;
    if (!block.Allocate(std::max(1, rows), std::max(1, columns))) return;
    for (int g = 0; g < structure_->GroupCount(dimension); ++g) {
        FillBlock(dimension, g, block, spec, spread);
        if (ErrorPending()) return;
        const int* obs = nullptr;
        const int* ordinals = nullptr;
        const int count = structure_->GetGroupObs(dimension, g, &obs, &ordinals, nullptr);
        for (int q = 0; q < count; ++q) {
            const int row = spread ? ordinals[q] : q;
            for (int c = 0; c < columns; ++c) target(c, obs[q]) = block(row, c);
        }
    }
}

void PanelDataMatrix::AddProductByObservation(const RealMatrix& b, const PanelDataMatrix& other, RealMatrix& result,
                                              PanelTransformSpec* spec, PanelTransformSpec* otherSpec) const {
    if (ErrorPending()) return;
    result.Fill(0.0);
    const int columns = ColumnCount(), periods = structure_->PeriodCount();
    RealMatrix block, otherBlock;
    if (!block.Allocate(std::max(1, periods), std::max(1, columns)) ||
        !otherBlock.Allocate(std::max(1, periods), std::max(1, other.ColumnCount())))
        return;
    // Rows are laid out by period only where a SUR step mixes them; else
    // row q of a block is the cross-section's q-th observation.
    const bool spread = (spec && spec->HasSur()) || (otherSpec && otherSpec->HasSur());
    std::vector<double> fitted(static_cast<size_t>(std::max(1, periods)));
    // Untransformed levels at consecutive rows are read in place.
    const double *base = nullptr, *otherBase = nullptr;
    int ld = 0, otherLd = 0;
    if (!spread && (!spec || !spec->IsActive()) && (!otherSpec || !otherSpec->IsActive()) &&
        InPlaceColumns(&base, &ld) && other.InPlaceColumns(&otherBase, &otherLd)) {
        int offset = 0;
        for (int i = 0; i < structure_->CrossSectionCount(); ++i) {
            const int* obs = nullptr;
            const int count = structure_->GetCrossSectionObs(i, &obs, nullptr, nullptr);
            double* f = fitted.data();
            for (int j = 0; j < b.rows; ++j) {
                std::fill_n(f, count, 0.0);
                for (int c = 0; c < columns; ++c) {
                    const double coefficient = b(j, c);
                    const double* x = base + static_cast<ptrdiff_t>(c) * ld + offset;
                    for (int q = 0; q < count; ++q) f[q] += coefficient * x[q];
                }
                const double* y = otherBase + static_cast<ptrdiff_t>(j) * otherLd + offset;
                for (int q = 0; q < count; ++q) result(j, obs[q]) = f[q] + y[q];
            }
            offset += count;
        }
        return;
    }
    for (int i = 0; i < structure_->CrossSectionCount(); ++i) {
        FillBlock(1, i, block, spec, spread);
        other.FillBlock(1, i, otherBlock, otherSpec, spread);
        if (ErrorPending()) return;
        const int* obs = nullptr;
        const int* periodOf = nullptr;
        const int count = structure_->GetCrossSectionObs(i, &obs, &periodOf, nullptr);
        auto row = [&](int q) { return spread ? periodOf[q] : q; };
        for (int j = 0; j < b.rows; ++j) {
            // Column by column, so that each row's sum runs over the
            // columns in order while the rows are read in sequence.
            std::fill_n(fitted.begin(), count, 0.0);
            for (int c = 0; c < columns; ++c) {
                const double coefficient = b(j, c);
                const double* x = &block(0, c);
                double* f = fitted.data();
                if (spread)
                    for (int q = 0; q < count; ++q) f[q] += coefficient * x[periodOf[q]];
                else
                    for (int q = 0; q < count; ++q) f[q] += coefficient * x[q];
            }
            for (int q = 0; q < count; ++q) result(j, obs[q]) = fitted[static_cast<size_t>(q)] + otherBlock(row(q), j);
        }
    }
}

void PanelEstVector::TransformedMeanAndSquares(const TsCxEstimatorSettings& settings,
                                               const RandomEffectsComponents& weights, bool withFixed,
                                               bool withRandom, bool centred, double* meanOut, double* squaresOut) {
    if (ErrorPending()) return;
    PanelTransformSpec spec;
    if (withFixed) spec.SetupFixedEffects(settings, means, false);
    if (withRandom) spec.SetupRandomEffectsAndWeights(settings, means, weights, false);
    // The transformed values are a vector of their own: levels, with the
    // first row of each cross-section left out under differences. Without
    // a transformation and in levels that vector reads as this one does.
    RealMatrix values;
    std::unique_ptr<PanelEstVector> written;
    const PanelEstVector* source = this;
    if (spec.IsActive() || settings.GetTransformation() != 0 || !PlainLevels()) {
        if (!values.Allocate(1, std::max(1, structure_->PageLength()))) return;
        values.Fill(0.0);
        WriteTransformed(values, &spec);
        if (ErrorPending()) return;
        written = std::make_unique<PanelEstVector>(values.data, structure_);
        written->Prepare(settings.GetTransformation());
        source = written.get();
    }
    const PanelEstVector& transformed = *source;
    RealVector mean;
    if (!mean.Allocate(1)) return;
    transformed.ComputeOverallMeans(mean);
    PanelTransformSpec about;
    RealVector negated;
    if (!negated.Allocate(1)) return;
    negated[0] = -mean[0];
    // An added vector alone leaves a spec inactive; zero weights do not,
    // so the centring goes through the overall-means member.
    about.overallMeans = centred ? &negated : nullptr;
    PackedSymMatrix squares;
    transformed.CrossProduct(squares, &about);
    if (ErrorPending()) return;
    if (meanOut) *meanOut = mean[0];
    if (squaresOut) *squaresOut = squares(0, 0);
}
