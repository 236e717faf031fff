#pragma once
// Prints every run as the console reporter does and keeps each benchmark's real time by its name
// (without the "/min_time:…", "/iterations:…" or "/manual_time" suffixes; with repetitions, the
// median stands for it), then prints the ratios a program asks for at the end.
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

namespace bench {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  using Times = std::map<std::string, double>;
  // Prints the program's ratios from the kept times.
  using Summary = std::function<void(const Times&)>;

  explicit RatioReporter(Summary summary) : summary_(std::move(summary)) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      std::string name = r.run_name.str();
      for (const char* suffix : {"/min_time", "/iterations", "/manual_time"}) {
        if (const std::size_t cut = name.find(suffix); cut != std::string::npos) {
          name.erase(cut);
        }
      }
      if (r.aggregate_name == "median") {
        medians_.insert(name);
        times_[name] = r.GetAdjustedRealTime();
      } else if (r.aggregate_name.empty() && medians_.count(name) == 0) {
        times_[name] = r.GetAdjustedRealTime();
      }
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    summary_(times_);
  }

  // Prints "label = top / bottom" when both were measured.
  static void PrintRatio(const Times& times, const std::string& top, const std::string& bottom,
                         const std::string& label) {
    const auto t = times.find(top);
    const auto b = times.find(bottom);
    if (t != times.end() && b != times.end() && b->second > 0.0) {
      std::printf("%s = %.3f\n", label.c_str(), t->second / b->second);
    }
  }

 private:
  Summary summary_;
  Times times_;
  std::set<std::string> medians_;
};

}  // namespace bench
