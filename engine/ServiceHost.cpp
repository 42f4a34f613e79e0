#include "engine/ServiceHost.h"

#include <algorithm>

namespace engine {

void ServiceHost::Insert(std::unique_ptr<EngineService> s) {
  auto pos = std::upper_bound(services_.begin(), services_.end(), s->order(),
                              [](int o, const std::unique_ptr<EngineService>& x) { return o < x->order(); });
  services_.insert(pos, std::move(s));
}

void ServiceHost::Clear() {
  // Last added first; the list stays in place while they go, as one may still
  // look another up from its destructor.
  for (auto it = services_.rbegin(); it != services_.rend(); ++it) it->reset();
  services_.clear();
  byType_.clear();
}

}  // namespace engine
