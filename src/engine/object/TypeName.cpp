/*
 * Makes mangled type names readable, or returns them unchanged if demangling fails.
 */
#include "engine/object/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>

namespace engine {

std::string Demangle(const char* mangled) {
  int status = 0;
  char* out = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = (status == 0 && out) ? out : mangled;
  // The demangler mallocs this buffer; free accepts the null a failure leaves.
  std::free(out);
  return name;
}

}  // namespace engine
