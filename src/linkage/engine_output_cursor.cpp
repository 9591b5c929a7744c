#include "linkage/engine_output_cursor.h"

#include <fstream>
#include <limits>
#include <sstream>

#include "core/decimal_text.h"

namespace relatix {

std::optional<double> engineNumber(std::string_view word) {
    if (word == "-inf" || word == "-Inf" || word == "-INF")
        return -std::numeric_limits<double>::infinity();
    return parseDecimal(word);
}

LogLikelihood familyValue(const std::string& skipReason, std::string_view numberWord) {
    if (!skipReason.empty())
        return meansInconsistent(skipReason)
                   ? LogLikelihood(-std::numeric_limits<double>::infinity())
                   : LogLikelihood::missing(skipReason);
    const std::optional<double> value = engineNumber(numberWord);
    if (!value)
        return LogLikelihood::missing("the linkage program printed '" + std::string(numberWord) +
                                      "'");
    if (*value > 0)
        return LogLikelihood::missing("the linkage program printed a positive log-likelihood (" +
                                      std::string(numberWord) + ")");
    return *value;
}

std::optional<std::string> readWholeFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

}  // namespace relatix
