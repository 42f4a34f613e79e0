/*
 * Keeps preferences in a map of typed values and gives static access to it through the live
 * engine. Reads are answered from the map alone; changes update the map first and then call a
 * hook, through which a persistent subclass learns what to write. With no engine, reads return the
 * default and writes do nothing.
 */
#include "platform/prefs/PlayerPrefs.h"

namespace platform {

namespace {
// get_if gives null on a type mismatch, so an absent key and a value of another type look alike to
// the getters.
template <class T>
const T* Typed(const std::unordered_map<std::string, PrefsStore::Value>& m, std::string_view key) {
  auto it = m.find(std::string(key));
  return it == m.end() ? nullptr : std::get_if<T>(&it->second);
}
}  // namespace

int PrefsStore::GetInt(std::string_view key, int d) const {
  const int* v = Typed<int>(values_, key);
  return v ? *v : d;
}

float PrefsStore::GetFloat(std::string_view key, float d) const {
  const float* v = Typed<float>(values_, key);
  return v ? *v : d;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view d) const {
  const std::string* v = Typed<std::string>(values_, key);
  return v ? *v : std::string(d);
}

bool PrefsStore::HasKey(std::string_view key) const { return values_.count(std::string(key)) != 0; }

// Variant equality includes the type, so replacing int 1 with float 1 counts as a change. The map
// is updated before Changed runs because a hook may save at once and read the value back.
void PrefsStore::Put(std::string_view key, Value v) {
  std::string k(key);
  auto it = values_.find(k);
  if (it != values_.end() && it->second == v) return;  // unchanged values cost no write
  values_[k] = std::move(v);
  Changed(k, true);
}

void PrefsStore::DeleteKey(std::string_view key) {
  std::string k(key);
  // Deleting an absent key erases nothing and calls no hook.
  if (values_.erase(k)) Changed(k, false);
}

void PrefsStore::DeleteAll() {
  values_.clear();
  ClearedAll();
}

// Install a persistent store before the first access, since a call that finds none adds the
// in-memory one.
PrefsStore* PlayerPrefs::store() {
  engine::Engine* e = engine::Engine::Current();
  if (!e) return nullptr;
  if (auto* s = e->GetService<PrefsStore>()) return s;
  return e->AddServiceAs<PrefsStore>(std::make_unique<MemoryPrefs>());
}

int PlayerPrefs::GetInt(std::string_view key, int d) {
  auto* s = store();
  return s ? s->GetInt(key, d) : d;
}
float PlayerPrefs::GetFloat(std::string_view key, float d) {
  auto* s = store();
  return s ? s->GetFloat(key, d) : d;
}
std::string PlayerPrefs::GetString(std::string_view key, std::string_view d) {
  auto* s = store();
  return s ? s->GetString(key, d) : std::string(d);
}
void PlayerPrefs::SetInt(std::string_view key, int v) {
  if (auto* s = store()) s->SetInt(key, v);
}
void PlayerPrefs::SetFloat(std::string_view key, float v) {
  if (auto* s = store()) s->SetFloat(key, v);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view v) {
  if (auto* s = store()) s->SetString(key, v);
}
bool PlayerPrefs::HasKey(std::string_view key) {
  auto* s = store();
  return s && s->HasKey(key);
}
void PlayerPrefs::DeleteKey(std::string_view key) {
  if (auto* s = store()) s->DeleteKey(key);
}
void PlayerPrefs::DeleteAll() {
  if (auto* s = store()) s->DeleteAll();
}
void PlayerPrefs::Save() {
  if (auto* s = store()) s->Save();
}

}  // namespace platform
