/*
 * Turns authored JSON into checked values and collects the mistakes as text lines. Load and
 * LoadFile start a fresh result, get the document parsed by Read, pass it to the caller's
 * DocumentReader and log what was found. That callback builds a JsonFieldReader for each object;
 * the typed reads all go through Find, which also remembers the requested keys. RejectUnknownKeys
 * compares against that memory, so it has to be called after the last read of an object.
 */
#include "game/levels/JsonFieldReader.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/core/Log.h"

namespace game {
namespace {

// An empty path drops the middle part: "levels.json: malformed JSON: ..." against "levels.json:
// levels[3].name: missing".
std::string Line(const std::string& file, std::string_view path, std::string_view message) {
  std::string line = file + ": ";
  if (!path.empty()) {
    line.append(path).append(": ");
  }
  line.append(message);
  return line;
}

}  // namespace

// Only the path is owned. The reader points into value and keeps references to file and result, so
// all three have to outlive it.
JsonFieldReader::JsonFieldReader(const nlohmann::json& value, std::string path,
                                 const std::string& file, DataLoadResult& result)
    : path_(std::move(path)), file_(file), result_(result) {
  if (value.is_object()) {
    object_ = value.get_ptr<const nlohmann::json::object_t*>();
  } else {
    Error(path_, "must be a JSON object");
  }
}

// Inside "levels[3]" the key "name" gives "levels[3].name"; at the document's root, where the path
// is empty, it gives just "name" without a leading dot.
std::string JsonFieldReader::PathOf(std::string_view key) const {
  return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
}

std::string JsonFieldReader::PathOf(std::string_view key, std::size_t index) const {
  return PathOf(key) + "[" + std::to_string(index) + "]";
}

void JsonFieldReader::Error(std::string_view path, std::string_view message) const {
  result_.errors.push_back(Line(file_, path, message));
}

void JsonFieldReader::Warning(std::string_view path, std::string_view message) const {
  result_.warnings.push_back(Line(file_, path, message));
}

const nlohmann::json* JsonFieldReader::Find(std::string_view key, bool required) {
  // Noted before any check, so a known key with a value of the wrong type gets its type error only
  // and is not reported as unknown as well.
  readKeys_.emplace_back(key);
  // The constructor has already reported the value that is not an object, so even a required key
  // adds no "missing" error here.
  if (object_ == nullptr) {
    return nullptr;
  }
  const auto it = object_->find(std::string(key));
  if (it == object_->end()) {
    if (required) {
      Error(PathOf(key), "missing");
    }
    return nullptr;
  }
  return &it->second;
}

bool JsonFieldReader::Int(std::string_view key, int& out, bool required) {
  const nlohmann::json* value = Find(key, required);
  if (value == nullptr) {
    return false;
  }
  // A number written with a fraction or exponent, such as 3.0, is stored as floating point and
  // refused here.
  if (!value->is_number_integer()) {
    Error(PathOf(key), "must be an integer");
    return false;
  }
  constexpr auto LOWEST = std::numeric_limits<int>::min();
  constexpr auto HIGHEST = std::numeric_limits<int>::max();
  // Unsigned values are compared as unsigned: 18446744073709551615 read as a signed 64-bit number
  // would become -1 and slip through the range test.
  const bool inRange =
      value->is_number_unsigned()
          ? value->get<std::uint64_t>() <= static_cast<std::uint64_t>(HIGHEST)
          : value->get<std::int64_t>() >= LOWEST && value->get<std::int64_t>() <= HIGHEST;
  if (!inRange) {
    Error(PathOf(key), "integer out of range");
    return false;
  }
  out = static_cast<int>(value->get<std::int64_t>());
  return true;
}

bool JsonFieldReader::Float(std::string_view key, float& out, bool required) {
  const nlohmann::json* value = Find(key, required);
  if (value == nullptr) {
    return false;
  }
  if (!value->is_number()) {
    Error(PathOf(key), "must be a number");
    return false;
  }
  const double number = value->get<double>();
  // A double can exceed what a float holds: 1e39 is finite here but above the float maximum of
  // about 3.4e38, and converting it would be undefined behaviour.
  if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) {
    Error(PathOf(key), "number out of range");
    return false;
  }
  out = static_cast<float>(number);
  return true;
}

bool JsonFieldReader::String(std::string_view key, std::string& out, bool required) {
  const nlohmann::json* value = Find(key, required);
  if (value == nullptr) {
    return false;
  }
  if (!value->is_string()) {
    Error(PathOf(key), "must be a text");
    return false;
  }
  out = value->get<std::string>();
  return true;
}

const nlohmann::json* JsonFieldReader::Array(std::string_view key, bool required) {
  const nlohmann::json* value = Find(key, required);
  if (value == nullptr) {
    return nullptr;
  }
  if (!value->is_array()) {
    Error(PathOf(key), "must be a list");
    return nullptr;
  }
  return value;
}

bool JsonFieldReader::StringList(std::string_view key, std::vector<std::string>& out,
                                 bool required) {
  const nlohmann::json* list = Array(key, required);
  if (list == nullptr) {
    return false;
  }
  bool valid = true;
  // Cleared only once the key is known to hold an array, so defaults in out survive an absent key
  // or a wrong type. From here on out is replaced, even when some elements turn out bad.
  out.clear();
  for (std::size_t i = 0; i < list->size(); ++i) {
    const nlohmann::json& element = (*list)[i];
    if (element.is_string()) {
      out.push_back(element.get<std::string>());
    } else {
      // The loop goes on after a bad element so that one load reports all of them, each with its
      // own index.
      Error(PathOf(key, i), "must be a text");
      valid = false;
    }
  }
  return valid;
}

void JsonFieldReader::RejectUnknownKeys() const {
  if (object_ == nullptr) {
    return;
  }
  for (const auto& [key, value] : *object_) {
    if (std::find(readKeys_.begin(), readKeys_.end(), key) == readKeys_.end()) {
      Error(path_, "unknown key " + Quote(key));
    }
  }
}

std::string JsonFieldReader::Quote(std::string_view text) {
  // Dumping as JSON escapes quotes and line breaks, which keeps a log entry on one line. The
  // replace handler substitutes invalid UTF-8, where the default handler would throw while an
  // error is being reported.
  return nlohmann::json(std::string(text))
      .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void JsonFieldReader::Read(std::string_view text, std::string_view file, DataLoadResult& result,
                           const DocumentReader& read) {
  const std::string fileName(file);
  nlohmann::json document;
  try {
    document = nlohmann::json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::exception& e) {
    result.errors.push_back(Line(fileName, {}, std::string("malformed JSON: ") + e.what()));
    return;
  }
  // Runs outside the try block, so an exception thrown by the callback reaches the caller and is
  // not mislabelled as malformed JSON.
  read(document, fileName, result);
}

void JsonFieldReader::ReadFile(const std::filesystem::path& path, DataLoadResult& result,
                               const DocumentReader& read) {
  const std::string file = path.filename().string();
  if (const std::optional<std::string> text = ReadText(path, file, result)) {
    Read(*text, file, result, read);
  }
}

DataLoadResult JsonFieldReader::Load(std::string_view text, std::string_view file,
                                     const DocumentReader& read) {
  DataLoadResult result;
  Read(text, file, result, read);
  LogAll(result);
  return result;
}

DataLoadResult JsonFieldReader::LoadFile(const std::filesystem::path& path,
                                         const DocumentReader& read) {
  DataLoadResult result;
  ReadFile(path, result, read);
  LogAll(result);
  return result;
}

std::optional<std::string> JsonFieldReader::ReadText(const std::filesystem::path& path,
                                                     const std::string& file,
                                                     DataLoadResult& result) {
  // Binary mode hands the bytes to the parser without newline translation.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  if (in) {
    text << in.rdbuf();
  }
  // Tests the input stream only. An empty file sets the fail bit on text, not on in, so it comes
  // back as an empty string, which the parser then reports as malformed JSON.
  if (!in || in.bad()) {
    result.errors.push_back(Line(file, {}, "cannot read " + path.string()));
    return std::nullopt;
  }
  return std::move(text).str();
}

void JsonFieldReader::LogAll(const DataLoadResult& result) {
  for (const std::string& line : result.errors) {
    engine::Log::Error(line);
  }
  for (const std::string& line : result.warnings) {
    engine::Log::Warning(line);
  }
}

}  // namespace game
