#pragma once
// Wiring checks. A scene builder that leaves out an object some code needs has
// built the scene wrong; that is no case to handle quietly. The first time a
// check fails at a place it logs the expression with file and line, then the
// caller returns as it would have:
//
//   ENGINE_FAIL_IF_NULL(update_availablePanel);   // in a void function
//   ENGINE_FAIL_IF_NULL_V(content, false);         // returning a value
//   ENGINE_FAIL_IF_NULL_CO(picture);               // in a task
//
// Where absence is a normal case (an optional popup, a player who never
// opened a screen), test and return without these.
#include <string_view>

namespace engine::detail {
// Logs "wiring: <what> is missing (<file>:<line>)" unless `logged` is set; sets it.
void WiringMissing(bool& logged, const char* file, int line, std::string_view what);
// Logs "wiring: no method '<method>' on <object> (<file>:<line>)", once for
// each place a call by name is written.
void UnknownMethod(const char* file, int line, std::string_view object, std::string_view method);
}  // namespace engine::detail

#define ENGINE_FAIL_IF_NULL_IMPL(expr, exit_statement)                                       \
  do {                                                                                        \
    if (!(expr)) {                                                                            \
      static bool engine_wiring_logged_ = false;                                              \
      ::engine::detail::WiringMissing(engine_wiring_logged_, __FILE__, __LINE__, #expr);     \
      exit_statement;                                                                         \
    }                                                                                         \
  } while (0)

#define ENGINE_FAIL_IF_NULL(expr) ENGINE_FAIL_IF_NULL_IMPL(expr, return)
#define ENGINE_FAIL_IF_NULL_V(expr, value) ENGINE_FAIL_IF_NULL_IMPL(expr, return value)
#define ENGINE_FAIL_IF_NULL_CO(expr) ENGINE_FAIL_IF_NULL_IMPL(expr, co_return)
