#pragma once
// The object registry: generational slots behind every ObjectId. A slot freed
// by a destroyed object gets a new serial when it is reused, so an old id
// never resolves to the new object.
#include <cstdint>
#include <vector>

#include "engine/Object.h"

namespace engine {

class ObjectRegistry {
 public:
  ObjectRegistry() { slots_.push_back({}); }  // slot 0 is the null id
  ObjectId Register(Object* o);
  // An id held for an object made later (Instantiate remaps references first).
  ObjectId Reserve() { return Register(nullptr); }
  void Bind(ObjectId id, Object* o) { slots_[id.slot].ptr = o; }
  void Unregister(ObjectId id);
  // The serial of the newest object of the process: a new component anywhere changes it.
  static uint32_t LastSerial();
  // Reserved and never bound: the id is live but names no object.
  bool ReservedOnly(ObjectId id) const {
    return id.slot < slots_.size() && slots_[id.slot].serial == id.serial && !slots_[id.slot].ptr;
  }
  Object* Resolve(ObjectId id) const {
    if (id.slot >= slots_.size()) return nullptr;
    const Slot& s = slots_[id.slot];
    return s.serial == id.serial ? s.ptr : nullptr;
  }

 private:
  struct Slot {
    Object* ptr = nullptr;
    uint32_t serial = 0;
  };
  std::vector<Slot> slots_;
  std::vector<uint32_t> freeSlots_;
};

}  // namespace engine
