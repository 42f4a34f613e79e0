#include "engine/Registry.h"

namespace engine {

namespace {
uint32_t g_objectSerial = 0;  // process-wide, so ids of an old engine never match a new one
}  // namespace

ObjectId ObjectRegistry::Register(Object* o) {
  uint32_t slot;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = static_cast<uint32_t>(slots_.size());
    slots_.push_back({});
  }
  slots_[slot] = {o, ++g_objectSerial};
  return {slot, slots_[slot].serial};
}

uint32_t ObjectRegistry::LastSerial() { return g_objectSerial; }

void ObjectRegistry::Unregister(ObjectId id) {
  if (id.slot < slots_.size() && slots_[id.slot].serial == id.serial) {
    slots_[id.slot] = {};
    freeSlots_.push_back(id.slot);
  }
}

}  // namespace engine
