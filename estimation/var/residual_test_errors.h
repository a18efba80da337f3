// The error codes of the residual tests and the conditional covariance
// output.
#pragma once

constexpr int kErrorPortmanteauLagOrder = 1110;
constexpr int kErrorTwoOrMoreSeries = 1427;
constexpr int kErrorViewRequires = 1428;
constexpr int kErrorVarianceOnlyForMatrix = 1429;
