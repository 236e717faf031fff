#pragma once

#include <string>

namespace engine {

// Base of everything with an engine-wide identity: scene objects, data assets, templates.
// Instance ids are unique among the objects of the process and never reused.
class Object {
 public:
  explicit Object(std::string name = {});
  virtual ~Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  int GetInstanceID() const { return instanceId_; }
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

 private:
  int instanceId_;
  std::string name_;
};

}  // namespace engine
