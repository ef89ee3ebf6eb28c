#pragma once
// The readable name of a C++ type ("GameManager", "engine::Object"), for logs and object names.

#include <string>
#include <typeinfo>

namespace engine {

std::string Demangle(const char* mangled);

template <class T>
std::string TypeName() {
  return Demangle(typeid(T).name());
}

}  // namespace engine
