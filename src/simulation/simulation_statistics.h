// Summary of the simulated likelihood ratios of one true pedigree against a
// scale pedigree: median, mean, extremes, low quantiles and exceedance fractions.
#pragma once

#include <optional>
#include <vector>

#include "core/log_likelihood.h"

namespace relatix {

// The counts of usable ratios below which a statistic is not given.
inline constexpr int kMinimumRatios = 10;            // median, mean and fractions
inline constexpr int kMinimumRatiosQuantile5 = 21;   // the 5 % quantile
inline constexpr int kMinimumRatiosQuantile1 = 101;  // the 1 % quantile

// Every value is nothing when too few ratios were collected for it (or when it
// overflows to infinity); the counts are always known.
struct SimulationStatistics {
    std::optional<double> median;
    std::optional<double> mean;
    std::optional<double> minimum;  // with at least one ratio
    std::optional<double> maximum;
    std::optional<double> quantile5;
    std::optional<double> quantile1;
    int zeroCount = 0;                // data sets impossible under the numerator: LR 0
    int notAvailableCount = 0;        // data sets without a value for the scale, numerator or t
    std::optional<double> above1000;  // fraction of ratios strictly above 1000
    std::optional<double> above10000;
    std::optional<double> above100000;
    int ratioCount = 0;  // usable ratios
};

// The ratios L(h)/L(c) over the data sets drawn under true pedigree t (0-based),
// where sets holds k log-likelihoods per data set, data set s*k + t from
// simulation s, and h is the second hypothesis when c is the first, else the
// first. A missing value for c, h or t makes the data set not available; ln L =
// -inf for h or t (data impossible under it) counts it as LR 0, and for c (an
// infinite ratio) as not available.
SimulationStatistics simulationStatistics(const SimulatedDataSets& sets, int t, int c);

// The numerator hypothesis of the statistics for scale c (0-based).
inline int numeratorHypothesis(int c) {
    return c == 0 ? 1 : 0;
}

}  // namespace relatix
