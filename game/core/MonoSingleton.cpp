#include "game/core/MonoSingleton.h"

#include <cstdlib>
#include <memory>

#include <cxxabi.h>

namespace game::singleton_detail {

std::string UnqualifiedTypeName(const std::type_info& type) {
  int status = 0;
  const std::unique_ptr<char, decltype(&std::free)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
  const std::string full = (status == 0 && demangled) ? demangled.get() : type.name();
  // Drop namespaces and enclosing classes, but not scopes inside template arguments.
  const auto scope = full.rfind("::", full.find('<'));
  return scope == std::string::npos ? full : full.substr(scope + 2);
}

}  // namespace game::singleton_detail
