#pragma once

#include <string>
#include <vector>

namespace protocol {

// What loading an authored data file found. Each line names the file and the field:
// "levels.json: levels[3].number_of_buildings: must be at least 1". Data with errors is not
// taken; warnings point at data that loads but never takes effect.
struct DataLoadResult {
  std::vector<std::string> errors;
  std::vector<std::string> warnings;

  bool ok() const { return errors.empty(); }
};

}  // namespace protocol
