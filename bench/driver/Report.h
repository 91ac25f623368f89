// The benchmark's table: one row a measure, one column a candidate, each
// cell the minimum, median and maximum of its samples.
#pragma once

#include <map>
#include <string>
#include <vector>

double Median(std::vector<double> v);

class Report {
public:
    explicit Report(std::vector<std::string> candidates) : candidates_(std::move(candidates)) {}

    void Add(const std::string& row, const std::string& candidate, double value);
    const std::vector<double>& Samples(const std::string& row, const std::string& candidate) const;
    // Median of the row for the first candidate over that of the second.
    double Ratio(const std::string& row, const std::string& a, const std::string& b) const;
    // The rows that have samples in any of `columns`, for those columns.
    void Print(const std::vector<std::string>& columns) const;

private:
    std::vector<std::string> candidates_;  // every column, for the ratios
    std::vector<std::string> rows_;  // in the order first added
    std::map<std::pair<std::string, std::string>, std::vector<double>> samples_;
};
