/*
 * Gathers samples under a pair of row and candidate and reduces them to medians and a printed
 * table. The map sorts by name, so the order of the rows is kept in a list of its own.
 */
#include "Report.h"

#include <algorithm>
#include <cstdio>

// Takes a copy because it sorts. An even count averages the middle two: 1, 2, 4, 9 gives 3.
double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void Report::Add(const std::string& row, const std::string& candidate, double value)
{
    if (std::find(rows_.begin(), rows_.end(), row) == rows_.end())
        rows_.push_back(row);
    samples_[{row, candidate}].push_back(value);
}

const std::vector<double>& Report::Samples(const std::string& row, const std::string& candidate) const
{
    // A shared empty list stands in for a missing pair, so a lookup adds nothing to the map and
    // the reference stays valid.
    static const std::vector<double> none;
    const auto it = samples_.find({row, candidate});
    return it == samples_.end() ? none : it->second;
}

double Report::Ratio(const std::string& row, const std::string& a, const std::string& b) const
{
    const double below = Median(Samples(row, b));
    // 0 means there is no ratio: the second candidate has no samples, or their median is 0.
    return below ? Median(Samples(row, a)) / below : 0;
}

void Report::Print(const std::vector<std::string>& columns) const
{
    std::printf("%-36s", "");
    for (const std::string& c : columns)
        std::printf("  %-22s", c.c_str());
    std::printf("\n");
    for (const std::string& row : rows_) {
        if (std::none_of(columns.begin(), columns.end(),
                         [&](const std::string& c) { return !Samples(row, c).empty(); }))
            continue;
        std::printf("%-36s", row.c_str());
        for (const std::string& c : columns) {
            const std::vector<double>& v = Samples(row, c);
            // No samples leave the dash, one is shown alone with two decimals, and 12, 13 and 20
            // become "12.0 / 13.0 / 20.0".
            char cell[64] = "-";
            if (v.size() == 1)
                std::snprintf(cell, sizeof cell, "%.2f", v.front());
            else if (!v.empty())
                std::snprintf(cell, sizeof cell, "%.1f / %.1f / %.1f", *std::min_element(v.begin(), v.end()), Median(v),
                              *std::max_element(v.begin(), v.end()));
            std::printf("  %-22s", cell);
        }
        std::printf("\n");
    }
}
