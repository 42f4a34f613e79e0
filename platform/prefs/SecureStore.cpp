/*
 * Keeps secrets in a map and, in the libsodium back end, rewrites that map as one encrypted file
 * after each change. Open loads or creates the key, then decrypts the store into entries_; from
 * then on reads come from memory and changes end in Persist. Without a usable key Persist does
 * nothing and the entries last only as long as the object. Key and store files that fail their
 * checks are renamed where possible, so a fresh start does not overwrite them.
 */
#include "platform/prefs/SecureStore.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/files/Files.h"

namespace platform {

// ---------------------------------------------------------------- common

std::string SecretStore::Get(std::string_view key, std::string_view d) const {
  auto it = entries_.find(key);
  return it == entries_.end() ? std::string(d) : it->second;
}

bool SecretStore::Has(std::string_view key) const { return entries_.find(key) != entries_.end(); }

void SecretStore::Set(std::string_view key, std::string_view value) {
  auto it = entries_.find(key);
  // Each Persist encrypts and writes the whole store again, so an unchanged value skips it.
  if (it != entries_.end() && it->second == value) return;
  entries_[std::string(key)] = std::string(value);
  Persist();
}

void SecretStore::Delete(std::string_view key) {
  auto it = entries_.find(key);
  if (it == entries_.end()) return;
  // Freeing a string does not clear its bytes, so they are wiped while the entry still owns them.
  sodium_memzero(it->second.data(), it->second.size());
  entries_.erase(it);
  Persist();
}

void SecretStore::DeleteAll() {
  for (auto& [k, v] : entries_) sodium_memzero(v.data(), v.size());
  entries_.clear();
  Persist();
}

SecretStore* SecureStore::store() {
  engine::Engine* e = engine::Engine::Current();
  if (!e) return nullptr;
  if (auto* s = e->GetService<SecretStore>()) return s;
  return e->AddServiceAs<SecretStore>(std::make_unique<MemorySecrets>());
}

std::string SecureStore::Get(std::string_view key, std::string_view d) {
  auto* s = store();
  return s ? s->Get(key, d) : std::string(d);
}
bool SecureStore::Has(std::string_view key) {
  auto* s = store();
  return s && s->Has(key);
}
void SecureStore::Set(std::string_view key, std::string_view value) {
  if (auto* s = store()) s->Set(key, value);
}
void SecureStore::Delete(std::string_view key) {
  if (auto* s = store()) s->Delete(key);
}
void SecureStore::DeleteAll() {
  if (auto* s = store()) s->DeleteAll();
}

// ---------------------------------------------------------------- sealed file

namespace {
// Start of the sealed file. A 24-byte nonce follows, then secretbox's output, a 16-byte tag and
// the ciphertext, so the smallest file that passes the size check is 44 bytes.
constexpr char kMagic[4] = {'A', 'S', 'S', '1'};

// Looks for an unused name because rename would silently replace a file kept earlier.
void MoveAside(const std::string& path, const std::string& why) {
  std::string aside = path + ".unreadable";
  for (int n = 2; Files::Exists(aside); ++n) aside = path + ".unreadable-" + std::to_string(n);
  if (std::rename(path.c_str(), aside.c_str()) == 0)
    engine::Debug::Log("secrets: " + path + " " + why + "; moved to " + aside + " and started afresh");
  else
    engine::Debug::Log("secrets: " + path + " " + why + " and could not be moved aside");
}
}  // namespace

// Returns an object even on failure; usable() tells whether changes reach the disk. The order
// matters: libsodium must be initialised before its other calls, and the store cannot be decrypted
// before the key is loaded.
std::unique_ptr<SodiumSecrets> SodiumSecrets::Open(const std::string& storePath, const std::string& keyPath) {
  std::unique_ptr<SodiumSecrets> s(new SodiumSecrets());
  s->storePath_ = storePath;
  s->keyPath_ = keyPath;
  if (sodium_init() < 0) {
    engine::Debug::Log("secrets: libsodium could not start; secrets are kept in memory only");
    return s;
  }
  s->keyReady_ = s->LoadKey();
  if (s->keyReady_) s->LoadStore();
  return s;
}

SodiumSecrets::~SodiumSecrets() {
  sodium_memzero(key_, sizeof key_);
  for (auto& [k, v] : entries_) sodium_memzero(v.data(), v.size());
}

// Fills key_ from the existing file or creates a new one; false means the store stays in memory.
bool SodiumSecrets::LoadKey() {
  std::string dir = Files::DirectoryOf(keyPath_);
  if (!dir.empty()) Files::CreateDirectory(dir);
  int fd = ::open(keyPath_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd >= 0) {
    struct stat st;
    // Checks the open descriptor rather than the path, so the file examined is the one read. It
    // must be a regular file, owned by this user and exactly 32 bytes long.
    bool good = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::getuid() &&
                st.st_size == static_cast<off_t>(sizeof key_) && ::read(fd, key_, sizeof key_) == sizeof key_;
    if (good && (st.st_mode & 077)) {
      // Someone loosened it; the key is for the user alone.
      ::fchmod(fd, 0600);
      engine::Debug::Log("secrets: " + keyPath_ + " was readable by others; restricted it to the user");
    }
    ::close(fd);
    if (good) return true;
    // The read may have filled part or all of key_ before a check failed.
    sodium_memzero(key_, sizeof key_);
    // Without its key the store cannot be opened either.
    MoveAside(keyPath_, "is not a valid key file");
    if (Files::Exists(storePath_)) MoveAside(storePath_, "was sealed with a key that is gone");
  } else if (Files::Exists(storePath_)) {
    // The new key made below could not open this store, and the next Persist would replace it.
    MoveAside(storePath_, "has no key file");
  }
  // O_EXCL refuses an existing file, so a key that could not be opened or moved aside above is
  // left as it is.
  fd = ::open(keyPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    engine::Debug::Log("secrets: cannot create " + keyPath_ + ": " + std::strerror(errno) +
                       "; secrets are kept in memory only");
    return false;
  }
  crypto_secretbox_keygen(key_);
  // The key is flushed to disk before any store is sealed with it. A key file that could not be
  // written in full is removed, so the next start does not find a short one.
  bool ok = ::write(fd, key_, sizeof key_) == sizeof key_ && ::fsync(fd) == 0;
  ::close(fd);
  if (!ok) {
    ::unlink(keyPath_.c_str());
    engine::Debug::Log("secrets: cannot write " + keyPath_ + "; secrets are kept in memory only");
  }
  return ok;
}

void SodiumSecrets::LoadStore() {
  if (!Files::Exists(storePath_)) return;
  ReadResult r = Files::ReadAllBytes(storePath_);
  const size_t head = sizeof kMagic + crypto_secretbox_NONCEBYTES;
  // The size test also keeps the subtraction of the tag length below from wrapping.
  if (!r || r.bytes.size() < head + crypto_secretbox_MACBYTES || std::memcmp(r.bytes.data(), kMagic, 4) != 0) {
    MoveAside(storePath_, "is not a sealed store");
    return;
  }
  const unsigned char* nonce = r.bytes.data() + sizeof kMagic;
  size_t clen = r.bytes.size() - head;
  std::string plain(clen - crypto_secretbox_MACBYTES, '\0');
  // Verifies the tag before decrypting, so a wrong key or a single changed byte ends here.
  if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()), r.bytes.data() + head, clen, nonce,
                                 key_) != 0) {
    MoveAside(storePath_, "failed its integrity check");
    return;
  }
  // Entries: length-prefixed key and value, any bytes allowed.
  size_t at = 0;
  // Reads one 4-byte length, in the machine's own byte order, and that many bytes. The key "ab"
  // with the value "x" takes 4+2+4+1 = 11 bytes. at never passes plain.size(), so the subtractions
  // cannot wrap.
  auto take = [&](std::string* out) {
    if (plain.size() - at < 4) return false;
    uint32_t n;
    std::memcpy(&n, plain.data() + at, 4);
    at += 4;
    if (plain.size() - at < n) return false;
    out->assign(plain.data() + at, n);
    at += n;
    return true;
  };
  std::string k, v;
  while (at < plain.size()) {
    if (!take(&k) || !take(&v)) {
      // Entries read before the damage are dropped too, so a store loads whole or not at all.
      entries_.clear();
      MoveAside(storePath_, "holds damaged entries");
      break;
    }
    entries_[k] = v;
  }
  sodium_memzero(plain.data(), plain.size());
  sodium_memzero(v.data(), v.size());
}

void SodiumSecrets::Persist() {
  if (!keyReady_) return;
  std::string plain;
  auto put = [&](const std::string& s) {
    uint32_t n = static_cast<uint32_t>(s.size());
    plain.append(reinterpret_cast<const char*>(&n), 4);
    plain += s;
  };
  size_t total = 0;
  // 8 is the two 4-byte length prefixes of an entry.
  for (auto& [k, v] : entries_) total += 8 + k.size() + v.size();
  plain.reserve(total);  // one buffer, so no stray copy is left unwiped
  for (auto& [k, v] : entries_) {
    put(k);
    put(v);
  }
  std::vector<uint8_t> out(sizeof kMagic + crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size());
  std::memcpy(out.data(), kMagic, sizeof kMagic);
  unsigned char* nonce = out.data() + sizeof kMagic;
  // Every save needs a new nonce, because reusing one under the same key would reveal relations
  // between the two plaintexts. At 24 bytes, random choice makes a repeat negligible.
  randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(plain.data()),
                        plain.size(), nonce, key_);
  sodium_memzero(plain.data(), plain.size());
  // After a failed write the entries remain in memory, and the next change writes the full map
  // again.
  if (auto w = Files::WriteAllBytes(storePath_, out, 0600); !w)
    engine::Debug::Log("secrets: saving failed: " + w.error);
}

}  // namespace platform
