#pragma once

#include <string>
#include <vector>

namespace game {

// The fields of one CSV row, and the line last written for it.
class CSVRow : public std::vector<std::string> {
 public:
  using std::vector<std::string>::vector;

  std::string LineText;
};

}  // namespace game
