#pragma once
// Numbers of a lobby answer: one that is there but does not read clears `ok`,
// and so does a missing one the screen cannot do without; either gives 0.
#include "platform/json/JSON.h"

namespace arena {

inline int AnswerWhole(const platform::JSONNode& n, bool required, bool& ok) {
  if (n.IsMissing() || n.IsNull()) {
    if (required) ok = false;
    return 0;
  }
  bool read = true;
  const int v = n.AsInt(&read);
  if (!read) ok = false;
  return v;
}

inline float AnswerDecimal(const platform::JSONNode& n, bool required, bool& ok) {
  if (n.IsMissing() || n.IsNull()) {
    if (required) ok = false;
    return 0;
  }
  bool read = true;
  const float v = n.AsFloat(&read);
  if (!read) ok = false;
  return v;
}

}  // namespace arena
