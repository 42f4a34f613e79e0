/*
 * Finds the app's data folder and reads, writes and deletes whole files through POSIX calls. The
 * folder comes from the engine's DataFolder service, or from the environment when that gives no
 * path. Failures become result objects whose text is mostly built by Err from errno. Writers do
 * not create parents, so a caller makes the folder with CreateDirectory first.
 */
#include "platform/files/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace platform {

namespace {
// Reads errno, so call it straight after the failing call, before any cleanup can change the
// value.
std::string Err(const std::string& what, const std::string& path) {
  return what + " '" + path + "': " + std::strerror(errno);
}
}  // namespace

DataFolder::~DataFolder() {
  if (!removeWhenDone_ || path.empty()) return;
  std::error_code ec;
  // The error code overload keeps a failed removal from throwing out of the destructor; the
  // failure is ignored.
  std::filesystem::remove_all(path, ec);
}

std::string Files::DefaultDataPath() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // A relative value is ignored and HOME is used instead.
  if (xdg && *xdg == '/') return std::string(xdg) + "/arena";
  const char* home = std::getenv("HOME");
  // Without HOME the path starts at the working directory: "./.local/share/arena".
  return std::string(home && *home ? home : ".") + "/.local/share/arena";
}

std::string Files::persistentDataPath() {
  // An empty service path counts as none. Trailing slashes are cut below, so "/data//" gives
  // "/data", but a lone "/" stays.
  std::string p;
  if (engine::Engine* e = engine::Engine::Current())
    if (auto* f = e->GetService<DataFolder>()) p = f->path;
  if (p.empty()) p = DefaultDataPath();
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  return p;
}

std::string Files::DirectoryOf(const std::string& path) {
  auto slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  // For "/a.txt" the folder is the root itself, not an empty name.
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool Files::Exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

bool Files::DirectoryExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

FileResult Files::CreateDirectory(const std::string& path) {
  if (path.empty()) return FileResult::Fail("cannot create a folder with an empty name");
  std::string cur;
  size_t i = 0;
  // Each pass takes a longer prefix: "/a/b" gives an empty one, which is skipped, then "/a", then
  // "/a/b".
  while (i <= path.size()) {
    size_t next = path.find('/', i);
    if (next == std::string::npos) next = path.size();
    cur = path.substr(0, next);
    if (!cur.empty() && !DirectoryExists(cur)) {
      // EEXIST is no failure here, as another process may have made the folder since the check.
      // The next line tells a folder from a file of that name.
      if (::mkdir(cur.c_str(), 0755) != 0 && errno != EEXIST) return FileResult::Fail(Err("cannot create folder", cur));
      if (!DirectoryExists(cur)) return FileResult::Fail("cannot create folder '" + cur + "': a file is in the way");
    }
    i = next + 1;
  }
  return {};
}

FileResult Files::CreatePrivateDirectory(const std::string& path) {
  if (auto r = CreateDirectory(path); !r) return r;
  // Only the last folder is narrowed; parents keep their mode.
  if (::chmod(path.c_str(), 0700) != 0) return FileResult::Fail(Err("cannot make folder private", path));
  return {};
}

FileResult Files::WriteAllBytes(const std::string& path, const std::vector<uint8_t>& bytes, int mode) {
  if (path.empty() || path.back() == '/') return FileResult::Fail("cannot write '" + path + "': not a file name");
  // The temporary file lies in the target's folder because rename cannot cross file systems.
  // mkstemp replaces the X's in place, so tmp then holds the real name.
  std::string tmp = path + ".tmp-XXXXXX";
  int fd = ::mkstemp(tmp.data());
  if (fd < 0) return FileResult::Fail(Err("cannot write", path));
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      std::string m = Err("cannot write", path);
      ::close(fd);
      ::unlink(tmp.c_str());
      return FileResult::Fail(m);
    }
    // write may take only part of the data; the loop goes on from there.
    done += static_cast<size_t>(n);
  }
  ::fchmod(fd, static_cast<mode_t>(mode));
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    std::string m = Err("cannot write", path);
    ::unlink(tmp.c_str());
    return FileResult::Fail(m);
  }
  // Comes after fsync, so the target name does not point at contents that have yet to reach the
  // disk.
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    std::string m = Err("cannot replace", path);
    ::unlink(tmp.c_str());
    return FileResult::Fail(m);
  }
  return {};
}

FileResult Files::WriteAllText(const std::string& path, const std::string& text) {
  return WriteAllBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

ReadResult Files::ReadAllBytes(const std::string& path) {
  ReadResult r;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    r.error = Err("cannot read", path);
    return r;
  }
  struct stat st;
  // Opening a folder for reading succeeds, so it is caught here with a clear message.
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    r.error = "cannot read '" + path + "': it is a folder";
    return r;
  }
  uint8_t buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      r.error = Err("cannot read", path);
      // A failed read hands back no partial contents.
      r.bytes.clear();
      ::close(fd);
      return r;
    }
    if (n == 0) break;
    r.bytes.insert(r.bytes.end(), buf, buf + n);
  }
  ::close(fd);
  r.ok = true;
  return r;
}

FileResult Files::Delete(const std::string& path) {
  // A file that is already missing counts as deleted.
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) return FileResult::Fail(Err("cannot delete", path));
  return {};
}

}  // namespace platform
