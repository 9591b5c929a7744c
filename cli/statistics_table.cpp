#include "statistics_table.h"

#include <optional>

#include "core/decimal_text.h"

namespace relatix::cli {

namespace {

nlohmann::json json(const std::optional<double>& v) {
    if (!v) return nullptr;
    return *v;
}

std::string text(const std::optional<double>& v) {
    return v ? formatGeneral(*v, 6) : std::string("NA");
}

}  // namespace

void writeStatisticsHeading(std::ostream& out, const char* unit) {
    out << "method\tTrue\t" << unit
        << "\tmedian\tmean\tminimum\tmaximum\tq5%\tq1%\tLR=0\tNA\t"
           "P(LR>1000)\tP(LR>10000)\tP(LR>100000)\n";
}

void writeStatisticsRow(std::ostream& out, const std::string& method, int number,
                        const std::string& name, const SimulationStatistics& s) {
    out << method << '\t' << number << '\t' << name;
    for (const std::optional<double>* v :
         {&s.median, &s.mean, &s.minimum, &s.maximum, &s.quantile5, &s.quantile1})
        out << '\t' << text(*v);
    out << '\t' << s.zeroCount << '\t' << s.notAvailableCount;
    for (const std::optional<double>* v : {&s.above1000, &s.above10000, &s.above100000})
        out << '\t' << text(*v);
    out << '\n';
}

nlohmann::json statisticsJson(int number, const std::string& name, const SimulationStatistics& s) {
    return {{"true", number},
            {"name", name},
            {"ratios", s.ratioCount},
            {"median", json(s.median)},
            {"mean", json(s.mean)},
            {"minimum", json(s.minimum)},
            {"maximum", json(s.maximum)},
            {"quantile5", json(s.quantile5)},
            {"quantile1", json(s.quantile1)},
            {"zeroCount", s.zeroCount},
            {"notAvailableCount", s.notAvailableCount},
            {"pAbove1000", json(s.above1000)},
            {"pAbove10000", json(s.above10000)},
            {"pAbove100000", json(s.above100000)}};
}

}  // namespace relatix::cli
