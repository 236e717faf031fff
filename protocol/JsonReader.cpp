/*
 * Reads typed fields out of JSON objects and reports what does not fit. It works in two modes:
 * problems in an authored file are collected in a DataLoadResult under the file's name, those in a
 * record are logged as warnings. Each read goes through Find, which notes the key, then converts
 * the value or reports it through Mismatch. Nested readers count problems in the same counter as
 * their parent. RejectUnknownKeys relies on the noted keys, so it belongs after the last read of
 * an object.
 */
#include "protocol/JsonReader.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "protocol/ProtocolLog.h"

namespace protocol {
namespace {

constexpr std::string_view INTEGER = "must be an integer";
constexpr std::string_view INTEGER_RANGE = "integer out of range";

std::string Line(const std::string& file, std::string_view path, std::string_view message) {
  std::string line = file + ": ";
  // Problems of the whole document have no path: "levels.json: malformed JSON: ..." against
  // "levels.json: levels[3].name: missing".
  if (!path.empty()) {
    line.append(path).append(": ");
  }
  line.append(message);
  return line;
}

// A JSON number as a whole number of Int's range; whole floats count when wholeFloats is set.
template <class Int>
bool ToWhole(const nlohmann::json& value, Int& out, bool wholeFloats) {
  // out is written only on success, so a refused value leaves the caller's field as it was.
  constexpr auto lo = std::numeric_limits<Int>::min();
  constexpr auto hi = std::numeric_limits<Int>::max();
  switch (value.type()) {
    case nlohmann::json::value_t::number_integer: {
      const std::int64_t v = value.get<std::int64_t>();
      if (v < lo || v > hi) {
        return false;
      }
      out = static_cast<Int>(v);
      return true;
    }
    case nlohmann::json::value_t::number_unsigned: {
      const std::uint64_t v = value.get<std::uint64_t>();
      // Compared as unsigned, so a huge value cannot wrap to a negative one and pass. For an int,
      // 3000000000 is refused because it exceeds 2147483647.
      if (v > static_cast<std::uint64_t>(hi)) {
        return false;
      }
      out = static_cast<Int>(v);
      return true;
    }
    case nlohmann::json::value_t::number_float: {
      const double v = value.get<double>();
      // lo is a power of two, exact in a double; -lo is the first whole value above hi.
      if (!wholeFloats || !std::isfinite(v) || std::trunc(v) != v || v < static_cast<double>(lo) ||
          v >= -static_cast<double>(lo)) {
        return false;
      }
      // Converting a double outside Int's range is undefined, so the range is checked first. For
      // an int, 5.0 gives 5 and -2147483648.0 still fits, while 5.5 and 2147483648.0 are refused.
      out = static_cast<Int>(v);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

// A value that is not an object is not reported here. problems_ points into this reader, so it
// must outlive the nested readers that share the counter.
JsonReader::JsonReader(const nlohmann::json& object, std::string recordName)
    : authored_(false), path_(std::move(recordName)), problems_(&ownProblems_) {
  if (object.is_object()) {
    object_ = object.get_ptr<const nlohmann::json::object_t*>();
  }
}

// Only the addresses of file and result are kept, so both must outlive this reader and those
// nested in it.
JsonReader::JsonReader(const nlohmann::json& value, std::string path, const std::string& file,
                       DataLoadResult& result)
    : authored_(true),
      path_(std::move(path)),
      file_(&file),
      result_(&result),
      problems_(&ownProblems_) {
  if (value.is_object()) {
    object_ = value.get_ptr<const nlohmann::json::object_t*>();
  } else {
    // The only error for this value: without an object, Find returns null for each key and adds no
    // "missing" line.
    Error(path_, OBJECT.authored);
  }
}

// The nested reader points into the parent's document and counter but notes its own keys, so it
// needs its own RejectUnknownKeys call. path_ is built from authored_, which therefore has to be
// declared before it.
JsonReader::JsonReader(const JsonReader& parent, const nlohmann::json& object, std::string key)
    : authored_(parent.authored_),
      object_(object.get_ptr<const nlohmann::json::object_t*>()),
      path_(authored_ ? parent.PathOf(key) : parent.path_ + "." + key),
      file_(parent.file_),
      result_(parent.result_),
      problems_(parent.problems_) {}

// The root of a document has an empty path, so its keys get no leading dot: "levels[3]", then
// "levels[3].name".
std::string JsonReader::PathOf(std::string_view key) const {
  return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
}

std::string JsonReader::PathOf(std::string_view key, std::size_t index) const {
  return PathOf(ElementKey(key, index));
}

std::string JsonReader::ElementKey(std::string_view key, std::size_t index) {
  return std::string(key) + "[" + std::to_string(index) + "]";
}

void JsonReader::Error(std::string_view path, std::string_view message) const {
  // Counted in both modes; in a record, where errors and warnings are both logged as warnings, the
  // count is what sets them apart.
  ++*problems_;
  if (authored_) {
    result_->errors.push_back(Line(*file_, path, message));
  } else {
    ProtocolLog::Warning(std::string(path) + ": " + std::string(message));
  }
}

void JsonReader::Warning(std::string_view path, std::string_view message) const {
  if (authored_) {
    result_->warnings.push_back(Line(*file_, path, message));
  } else {
    ProtocolLog::Warning(std::string(path) + ": " + std::string(message));
  }
}

void JsonReader::Mismatch(std::string_view key, const Expected& expected,
                          const nlohmann::json& got) const {
  if (authored_) {
    // Picks between wrong type and wrong size. For an authored int, 3000000000 is "integer out of
    // range", while 3.0 and "3" are "must be an integer".
    const bool rightType = expected.integer ? got.is_number_integer() : got.is_number();
    const bool range = !expected.authoredRange.empty() && rightType;
    Error(PathOf(key), range ? expected.authoredRange : expected.authored);
    return;
  }
  // Counted here because this branch logs its own line instead of going through Error.
  ++*problems_;
  // A number where numbers were wanted: it has a fraction or is out of range.
  const bool badNumber = got.is_number() && (expected.integer || !expected.authoredRange.empty());
  ProtocolLog::Warning(path_ + ": ignoring \"" + std::string(key) + "\", expected " +
                       std::string(expected.record) + ", found " +
                       (badNumber ? "a number that is not one" : std::string(got.type_name())));
}

const nlohmann::json* JsonReader::Find(std::string_view key, bool required) const {
  // Noted before the lookup, so a key that is absent or has the wrong type is not also taken for
  // unknown.
  readKeys_.emplace_back(key);
  if (object_ == nullptr) {
    return nullptr;
  }
  const auto it = object_->find(std::string(key));
  // A record's null is a value left out.
  if (it == object_->end() || (!authored_ && it->second.is_null())) {
    if (required) {
      Error(PathOf(key), "missing");
    }
    return nullptr;
  }
  return &it->second;
}

template <class Int>
bool JsonReader::ReadWhole(std::string_view key, Int& field, bool required,
                           const Expected& expected) const {
  const nlohmann::json* value = Find(key, required);
  if (value == nullptr) {
    return false;
  }
  // Records may write 3 as 3.0; authored files may not.
  if (!ToWhole(*value, field, !authored_)) {
    Mismatch(key, expected, *value);
    return false;
  }
  return true;
}

bool JsonReader::Read(std::string_view key, std::int64_t& field, bool required) const {
  return ReadWhole(key, field, required, {"a 64-bit integer", INTEGER, INTEGER_RANGE, true});
}

bool JsonReader::Read(std::string_view key, int& field, bool required) const {
  return ReadWhole(key, field, required, {"a 32-bit integer", INTEGER, INTEGER_RANGE, true});
}

bool JsonReader::Read(std::string_view key, float& field, bool required) const {
  const nlohmann::json* value = Find(key, required);
  if (value == nullptr) {
    return false;
  }
  // Asking for a double from a value that is not a number throws, so the type is tested first.
  const double number = value->is_number() ? value->get<double>() : 0.0;
  // The range is checked while the value is still a double: 1e39 is finite there but too large for
  // a float.
  if (!value->is_number() || !std::isfinite(number) ||
      std::fabs(number) > std::numeric_limits<float>::max()) {
    Mismatch(key, {"a number", "must be a number", "number out of range", false}, *value);
    return false;
  }
  field = static_cast<float>(number);
  return true;
}

bool JsonReader::Read(std::string_view key, std::string& field, bool required) const {
  const nlohmann::json* value = Find(key, required);
  if (value == nullptr) {
    return false;
  }
  if (!value->is_string()) {
    Mismatch(key, {"a string", "must be a text", {}, false}, *value);
    return false;
  }
  field = value->get<std::string>();
  return true;
}

bool JsonReader::Read(std::string_view key, std::vector<int>& field, bool required) const {
  const nlohmann::json* list =
      ArrayOf(key, required, {"an array of 32-bit integers", "must be a list", {}, true});
  if (list == nullptr) {
    return false;
  }
  const Expected element{"a 32-bit integer", INTEGER, INTEGER_RANGE, true};
  bool valid = true;
  std::vector<int> numbers;
  numbers.reserve(list->size());
  for (std::size_t i = 0; i < list->size(); ++i) {
    int number = 0;
    if (ToWhole((*list)[i], number, !authored_)) {
      numbers.push_back(number);
    } else {
      Mismatch(ElementKey(key, i), element, (*list)[i]);
      valid = false;
    }
  }
  // Bad elements are dropped and the rest still replace the field: [1, "x", 3] gives {1, 3} and
  // false. An absent key or a value that is no list leaves the field alone.
  field = std::move(numbers);
  return valid;
}

bool JsonReader::Read(std::string_view key, std::vector<std::string>& field, bool required) const {
  const nlohmann::json* list = Array(key, required);
  if (list == nullptr) {
    return false;
  }
  bool valid = true;
  // Cleared only once a list is found, so the old texts survive an absent or mistyped value.
  field.clear();
  for (std::size_t i = 0; i < list->size(); ++i) {
    const nlohmann::json& element = (*list)[i];
    if (element.is_string()) {
      field.push_back(element.get<std::string>());
    } else {
      Mismatch(ElementKey(key, i), {"a string", "must be a text", {}, false}, element);
      valid = false;
    }
  }
  return valid;
}

const nlohmann::json* JsonReader::Array(std::string_view key, bool required) const {
  return ArrayOf(key, required, {"an array", "must be a list", {}, false});
}

// The pointer leads into the document and is valid only as long as the document is unchanged.
const nlohmann::json* JsonReader::ArrayOf(std::string_view key, bool required,
                                          const Expected& expected) const {
  const nlohmann::json* value = Find(key, required);
  if (value == nullptr) {
    return nullptr;
  }
  if (!value->is_array()) {
    Mismatch(key, expected, *value);
    return nullptr;
  }
  return value;
}

// Compares the object's keys with those asked for so far; a key read after this call would already
// be reported.
void JsonReader::RejectUnknownKeys() const {
  if (object_ == nullptr) {
    return;
  }
  for (const auto& [key, value] : *object_) {
    if (std::find(readKeys_.begin(), readKeys_.end(), key) == readKeys_.end()) {
      Error(path_, "unknown key " + Quote(key));
    }
  }
}

std::string JsonReader::Quote(std::string_view text) {
  // Dumping as JSON escapes quotes and control characters, which keeps the message on one line;
  // the replace handler stops invalid UTF-8 from throwing.
  return nlohmann::json(std::string(text))
      .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void JsonReader::Parse(std::string_view text, std::string_view file, DataLoadResult& result,
                       const DocumentReader& read) {
  // Readers keep a pointer to this string, so one made inside read must not be kept after it
  // returns.
  const std::string fileName(file);
  nlohmann::json document;
  try {
    // Only parsing is guarded; an exception thrown by read reaches the caller.
    document = nlohmann::json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::exception& e) {
    result.errors.push_back(Line(fileName, {}, std::string("malformed JSON: ") + e.what()));
    return;
  }
  read(document, fileName, result);
}

// Adds to result without clearing or logging it, so one result can gather several files. read does
// not run when the file cannot be read.
void JsonReader::ParseFile(const std::filesystem::path& path, DataLoadResult& result,
                           const DocumentReader& read) {
  const std::string file = path.filename().string();
  if (const std::optional<std::string> text = ReadText(path, file, result)) {
    Parse(*text, file, result, read);
  }
}

DataLoadResult JsonReader::Load(std::string_view text, std::string_view file,
                                const DocumentReader& read) {
  DataLoadResult result;
  Parse(text, file, result, read);
  // Logged after read has finished, so problems that it adds to the result are included.
  LogAll(result);
  return result;
}

DataLoadResult JsonReader::LoadFile(const std::filesystem::path& path, const DocumentReader& read) {
  DataLoadResult result;
  ParseFile(path, result, read);
  LogAll(result);
  return result;
}

std::optional<std::string> JsonReader::ReadText(const std::filesystem::path& path,
                                                const std::string& file, DataLoadResult& result) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  if (in) {
    text << in.rdbuf();
  }
  // An empty file passes this test, since inserting nothing marks only the output stream as
  // failed; Parse then reports the empty text as malformed.
  if (!in || in.bad()) {
    result.errors.push_back(Line(file, {}, "cannot read " + path.string()));
    return std::nullopt;
  }
  return std::move(text).str();
}

void JsonReader::LogAll(const DataLoadResult& result) {
  for (const std::string& line : result.errors) {
    ProtocolLog::Error(line);
  }
  for (const std::string& line : result.warnings) {
    ProtocolLog::Warning(line);
  }
}

}  // namespace protocol
