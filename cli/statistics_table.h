// The table of simulation statistics that simulate and engine-files print: per
// method and true hypothesis (or pedigree) one text row or one JSON object, with
// NA or null for a value that is not known.
#pragma once

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "simulation/simulation_statistics.h"

namespace relatix::cli {

// The heading line; `unit` names the second column ("Hypothesis", "Pedigree").
void writeStatisticsHeading(std::ostream& out, const char* unit);
// One row: the method, the 1-based true hypothesis, its name and the statistics.
void writeStatisticsRow(std::ostream& out, const std::string& method, int number,
                        const std::string& name, const SimulationStatistics& statistics);
nlohmann::json statisticsJson(int number, const std::string& name,
                              const SimulationStatistics& statistics);

}  // namespace relatix::cli
