// Preference store, secret store and data files.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/TempDir.h"
#include "platform/Services.h"

using namespace platform;
using platform_test::TempDir;

namespace {

// Checks that preferences, secrets and data files outlive the object that wrote them, and how the
// stores act when a file is damaged, locked or missing. Many tests write inside an inner scope,
// let the store or engine close, and open the same path again, so that the values read come from
// disk and not from memory. PlayerPrefs, SecureStore and Files work on the engine alive at that
// moment, which is why engines here follow one another and do not overlap. Slurp gives the raw
// bytes of a file, and LogCapture collects log lines to search or count.
std::string Slurp(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// Create it before the action whose log matters. The sink holds this, so the object must stay
// where it is, and the destructor clears the sink instead of putting an earlier one back, so
// captures do not nest.
struct LogCapture {
  std::vector<std::string> lines;
  LogCapture() {
    // Each line is copied, since the view need not outlive the call.
    engine::Debug::SetSink([this](std::string_view l) { lines.emplace_back(l); });
  }
  ~LogCapture() { engine::Debug::SetSink(nullptr); }
  bool Contains(const std::string& s) const {
    for (auto& l : lines)
      if (l.find(s) != std::string::npos) return true;
    return false;
  }
};

}  // namespace

// Reads do not convert, not even between numbers: the integer 7 read as a float gives the default,
// not 7.0. A key holds one value of one type, so a write of another type makes the old reading
// fall back to its default.
TEST(Prefs, TypedReadsGiveDefaultOnMismatchOrAbsence) {
  MemoryPrefs p;
  p.SetInt("i", 7);
  p.SetFloat("f", 2.5f);
  p.SetString("s", "text");
  EXPECT_EQ(p.GetInt("i", -1), 7);
  EXPECT_EQ(p.GetFloat("f", -1), 2.5f);
  EXPECT_EQ(p.GetString("s", "d"), "text");
  // stored as one type, read as another: the default
  EXPECT_EQ(p.GetFloat("i", -1), -1);
  EXPECT_EQ(p.GetString("i", "d"), "d");
  EXPECT_EQ(p.GetInt("f", -1), -1);
  EXPECT_EQ(p.GetInt("s", -1), -1);
  EXPECT_EQ(p.GetInt("absent", 3), 3);
  // a new type replaces the old
  p.SetString("i", "now text");
  EXPECT_EQ(p.GetInt("i", -1), -1);
  EXPECT_EQ(p.GetString("i"), "now text");
}

// No store is installed in either engine, so this covers what the facade uses by itself. That must
// end with its engine: the second one may not see the 42.
TEST(Prefs, FacadeUsesTheLiveEngineAndNeverLeaksAcrossEngines) {
  {
    engine::Engine e;
    EXPECT_EQ(PlayerPrefs::GetInt("player_id", 0), 0);
    PlayerPrefs::SetInt("player_id", 42);
    EXPECT_TRUE(PlayerPrefs::HasKey("player_id"));
    EXPECT_EQ(PlayerPrefs::GetInt("player_id", 0), 42);
  }
  engine::Engine fresh;
  EXPECT_FALSE(PlayerPrefs::HasKey("player_id"));
}

TEST(Prefs, SqliteRoundTripAcrossReopenWithDeleteAndDeleteAll) {
  TempDir dir;
  std::string file = dir / "prefs.sqlite";
  {
    auto p = SqlitePrefs::Open(file);
    ASSERT_TRUE(p->persistent());
    p->SetInt("player_id", 12);
    p->SetFloat("volume", 0.75f);
    // Quotes, a semicolon and a non-ASCII letter would break or alter a statement pasted together
    // from text; the value has to come back byte for byte.
    p->SetString("player_name", "Añil \"O'Brien\"; DROP TABLE prefs;--");
    p->SetString("gone", "x");
    p->EndFrame();
    // The first EndFrame has already put this row in the file, so the delete must reach the file
    // too and not just cancel a waiting write.
    p->DeleteKey("gone");
    p->EndFrame();
  }
  {
    auto p = SqlitePrefs::Open(file);
    EXPECT_EQ(p->GetInt("player_id", 0), 12);
    EXPECT_EQ(p->GetFloat("volume", 0), 0.75f);
    EXPECT_EQ(p->GetString("player_name"), "Añil \"O'Brien\"; DROP TABLE prefs;--");
    EXPECT_FALSE(p->HasKey("gone"));
    EXPECT_EQ(p->GetFloat("player_id", -1), -1);  // the type survives the reopen
    // The order within the frame counts: applied after the write, the erase would take is_tutorial
    // with it. The reopen below finds exactly that one key.
    p->DeleteAll();
    p->SetInt("is_tutorial", 1);  // written after the erase, in the same frame
    p->EndFrame();
  }
  auto p = SqlitePrefs::Open(file);
  EXPECT_EQ(p->values().size(), 1u);
  EXPECT_EQ(p->GetInt("is_tutorial", 0), 1);
}

TEST(Prefs, WritesCommitAtEndOfFrameAndOnPauseFocusLossQuit) {
  TempDir dir;
  std::string file = dir / "prefs.sqlite";
  struct Case {
    const char* what;
    // A plain function pointer is enough, as the lambdas in the table capture nothing.
    void (*trigger)(engine::Engine&);
  };
  Case cases[] = {
      {"end of frame", [](engine::Engine& e) { e.Step(0.02); }},
      {"pause", [](engine::Engine& e) { e.SetPaused(true); }},
      {"focus loss", [](engine::Engine& e) { e.SetFocus(false); }},
      {"quit", [](engine::Engine& e) { e.Quit(); }},
  };
  int n = 0;
  for (auto& c : cases) {
    engine::Engine e;
    auto* p = e.AddServiceAs<PrefsStore>(SqlitePrefs::Open(file));
    // The cases share one file, so each has its own key, k0 to k3; a row left by an earlier case
    // cannot satisfy a later one.
    std::string key = "k" + std::to_string(n++);
    PlayerPrefs::SetInt(key, 5);
    // Shows that SetInt alone does not commit, so the drop to zero below is the trigger's work.
    EXPECT_EQ(p->pendingChanges(), 1u) << c.what;
    c.trigger(e);
    EXPECT_EQ(p->pendingChanges(), 0u) << c.what;
    // a second connection sees the row while the first is still open
    auto other = SqlitePrefs::Open(file);
    EXPECT_EQ(other->GetInt(key, 0), 5) << c.what;
  }
}

TEST(Prefs, WritesMadeByComponentsWhilePausedCommitAtOnce) {
  // Components hear of the pause after the services do.
  struct SavesOnPause : engine::Component {
    void OnApplicationPause(bool paused) override {
      if (paused) PlayerPrefs::SetString("last_screen", "lobby");
    }
  };
  TempDir dir;
  std::string file = dir / "prefs.sqlite";
  engine::Engine e;
  e.AddServiceAs<PrefsStore>(SqlitePrefs::Open(file));
  engine::GameObject::New("saver")->AddComponent<SavesOnPause>();
  e.SetPaused(true);
  // No frame has been stepped and the first store is still open, so a second connection finds the
  // value only if the write made during the pause was committed by itself.
  EXPECT_EQ(SqlitePrefs::Open(file)->GetString("last_screen"), "lobby");
}

TEST(Prefs, UnreadableDatabaseIsMovedAsideAndAFreshOneStarted) {
  TempDir dir;
  std::string file = dir / "prefs.sqlite";
  // The temporary stream closes at the end of this statement, so the bytes are on disk before the
  // store opens the file.
  std::ofstream(file) << "this is not a database, just some bytes that sqlite will refuse to read";
  LogCapture log;
  auto p = SqlitePrefs::Open(file);
  EXPECT_TRUE(p->persistent());
  ASSERT_FALSE(p->movedAside().empty());
  // The old file is renamed, not emptied: its content stays available under the new name.
  EXPECT_EQ(Slurp(p->movedAside()), "this is not a database, just some bytes that sqlite will refuse to read");
  EXPECT_TRUE(log.Contains("moved to"));
  p->SetInt("a", 1);
  // Commits without waiting for the end of a frame.
  p->Save();
  EXPECT_EQ(SqlitePrefs::Open(file)->GetInt("a", 0), 1);
}

TEST(Prefs, ACommitThatFailsKeepsTheChangesAndLandsOnALaterFrame) {
  // Another connection holding the write lock makes this store's commits fail
  // (after its busy wait) until the lock is let go.
  struct Case {
    const char* what;
    void (*change)();
  };
  const Case cases[] = {
      {"writes, an overwrite and a delete",
       [] {
         PlayerPrefs::SetInt("player_id", 7);
         PlayerPrefs::DeleteKey("clan_id");
       }},
      {"an erase of everything, then a write",
       [] {
         PlayerPrefs::DeleteAll();
         PlayerPrefs::SetInt("player_id", 7);
       }},
  };
  for (const Case& c : cases) {
    TempDir dir;
    std::string file = dir / "prefs.sqlite";
    {
      // No EndFrame here: closing the store at the end of the scope is what writes these two rows.
      auto seed = SqlitePrefs::Open(file);
      seed->SetString("player_name", "Asha");
      seed->SetInt("clan_id", 3);
    }
    sqlite3* locker = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &locker), SQLITE_OK);
    LogCapture log;
    {
      engine::Engine e;
      auto* p = e.AddServiceAs<PrefsStore>(SqlitePrefs::Open(file));
      // IMMEDIATE takes the write lock now, where a plain BEGIN would wait for the first write. It
      // comes after the store is opened, so that only the commits meet the lock.
      ASSERT_EQ(sqlite3_exec(locker, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

      c.change();
      e.Step(0.02);
      EXPECT_GT(p->pendingChanges(), 0u) << c.what;
      // Changes made while commits fail join the ones waiting; reads see them all.
      PlayerPrefs::SetInt("player_id", 8);
      e.Step(0.02);
      // The 8 has replaced the waiting 7 although neither has reached the file.
      EXPECT_EQ(PlayerPrefs::GetInt("player_id", 0), 8) << c.what;
      size_t said = 0;
      for (auto& l : log.lines) said += l.find("saving failed") != std::string::npos;
      EXPECT_EQ(said, 1u) << c.what;  // once, not every frame

      // The transaction is empty; ending it only lets go of the lock. The next frame then writes
      // what has waited, with no new change needed to set it off.
      ASSERT_EQ(sqlite3_exec(locker, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
      e.Step(0.02);
      EXPECT_EQ(p->pendingChanges(), 0u) << c.what;
      // The next failure is reported again.
      ASSERT_EQ(sqlite3_exec(locker, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
      PlayerPrefs::SetString("ref_code", "ASHA42");
      e.Step(0.02);
      // The capture still holds the earlier line, so two in total means one report for each
      // stretch of failures. The successful commit in between is what allows the second.
      said = 0;
      for (auto& l : log.lines) said += l.find("saving failed") != std::string::npos;
      EXPECT_EQ(said, 2u) << c.what;
      ASSERT_EQ(sqlite3_exec(locker, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
      // The lock is free again and no frame follows, so ref_code can reach the file only through
      // the quit.
      e.Quit();  // what still waits goes in on quit
      EXPECT_EQ(p->pendingChanges(), 0u) << c.what;
    }
    sqlite3_close(locker);
    auto back = SqlitePrefs::Open(file);
    EXPECT_EQ(back->GetInt("player_id", 0), 8) << c.what;
    EXPECT_FALSE(back->HasKey("clan_id")) << c.what;
    EXPECT_EQ(back->GetString("ref_code"), "ASHA42") << c.what;
    // The expectation depends on the case's label: player_name must be gone where the text
    // contains "erase" and present otherwise. Rewording a label can turn this check around.
    EXPECT_EQ(back->HasKey("player_name"), std::string(c.what).find("erase") == std::string::npos) << c.what;
  }
}

TEST(Secrets, SealedFileNeverHoldsTheTokenAndKeyIsUserOnly) {
  TempDir dir;
  const std::string token = "tok_4f9a2b7c1d0e8f3a6b5c";
  std::string store = dir / "secrets.sealed", key = dir / "secrets.key";
  {
    auto s = SodiumSecrets::Open(store, key);
    ASSERT_TRUE(s->usable());
    // Written to disk without an engine, a frame or an explicit save.
    s->Set("login_token", token);
  }
  struct stat st;
  ASSERT_EQ(stat(key.c_str(), &st), 0);
  // The mask drops the file type bits that stat returns along with the permissions. The key file
  // must match 0600 exactly.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(stat(store.c_str(), &st), 0);
  // Looks only at the group and other bits, which must all be clear; the owner's bits are left
  // open.
  EXPECT_EQ(st.st_mode & 077, 0u);
  // Goes through the whole folder, so a temporary or helper file holding the token would be found
  // too.
  for (auto& f : std::filesystem::directory_iterator(dir.path))
    EXPECT_EQ(Slurp(f.path().string()).find(token), std::string::npos) << f.path();

  auto again = SodiumSecrets::Open(store, key);
  EXPECT_EQ(again->Get("login_token"), token);
  again->DeleteAll();
  // The default "none" tells an absent token from an empty one. The erase is on disk at once,
  // while the store that made it is still open.
  EXPECT_EQ(SodiumSecrets::Open(store, key)->Get("login_token", "none"), "none");
}

TEST(Secrets, TamperedStoreIsMovedAsideNotTrusted) {
  TempDir dir;
  std::string store = dir / "secrets.sealed", key = dir / "secrets.key";
  SodiumSecrets::Open(store, key)->Set("login_token", "abc");
  std::string bytes = Slurp(store);
  // Flips one bit and keeps the length, so only a check over the content can notice.
  bytes.back() ^= 1;
  std::ofstream(store, std::ios::binary | std::ios::trunc) << bytes;
  LogCapture log;
  auto s = SodiumSecrets::Open(store, key);
  EXPECT_FALSE(s->Has("login_token"));
  EXPECT_TRUE(log.Contains("integrity"));
  EXPECT_TRUE(std::filesystem::exists(store + ".unreadable"));
  // The damaged file is out of the way, so the same path and key serve a new store.
  s->Set("login_token", "new");
  EXPECT_EQ(SodiumSecrets::Open(store, key)->Get("login_token"), "new");
}

TEST(Files, AtomicWriteReadAndReportedFailures) {
  TempDir dir;
  engine::Engine e;
  InstallTestCoreServices(e, dir.path);
  EXPECT_EQ(Files::persistentDataPath(), dir.path);

  std::string path = Files::persistentDataPath() + "/APK/qv.apk";
  FileResult w = Files::WriteAllBytes(path, {1, 2, 3});
  EXPECT_FALSE(w);  // the folder does not exist yet
  EXPECT_NE(w.error.find("No such file or directory"), std::string::npos) << w.error;

  ASSERT_TRUE(Files::CreateDirectory(Files::DirectoryOf(path)));
  ASSERT_TRUE(Files::WriteAllBytes(path, {1, 2, 3}));
  // Shorter than the three bytes before it, so any remainder of the old content would show in the
  // read below.
  ASSERT_TRUE(Files::WriteAllBytes(path, {9}));  // replaces
  EXPECT_EQ(Files::ReadAllBytes(path).bytes, std::vector<uint8_t>{9});
  // nothing but the file itself is left behind
  int entries = 0;
  // A temporary file left over from the writes would make the count 2.
  for (auto& f : std::filesystem::directory_iterator(Files::DirectoryOf(path))) (void)f, ++entries;
  EXPECT_EQ(entries, 1);

  ReadResult r = Files::ReadAllBytes(dir / "missing.bin");
  EXPECT_FALSE(r);
  EXPECT_FALSE(r.error.empty());
  EXPECT_TRUE(Files::Exists(path));
  // a file in the way of a folder is a failure, not a success
  EXPECT_FALSE(Files::CreateDirectory(path + "/sub"));
}

TEST(Files, DefaultDataPathFollowsXdg) {
  const char* old = getenv("XDG_DATA_HOME");
  // Copied before setenv runs, which may invalidate the pointer from getenv; afterwards old is
  // only compared with null.
  std::string saved = old ? old : "";
  setenv("XDG_DATA_HOME", "/srv/data", 1);
  EXPECT_EQ(Files::DefaultDataPath(), "/srv/data/arena");
  unsetenv("XDG_DATA_HOME");
  // Checks only the tail, since the home folder differs between machines.
  EXPECT_NE(Files::DefaultDataPath().find("/.local/share/arena"), std::string::npos);
  // The environment belongs to the whole test process. If the variable was not set before, the
  // unsetenv above has already restored that state.
  if (old) setenv("XDG_DATA_HOME", saved.c_str(), 1);
}

TEST(Services, RealInstallKeepsPrefsAndSecretsInTheDataFolderAcrossRuns) {
  TempDir dir;
  PlatformSettings s;
  s.dataPath = dir / "data";
  {
    engine::Engine e;
    CoreServices core = InstallCoreServices(e, s);
    EXPECT_EQ(Files::persistentDataPath(), s.dataPath);
    PlayerPrefs::SetInt("player_id", 5);
    SecureStore::Set("login_token", "tok-123456");
    // Preferences wait for the end of a frame.
    e.Step(0.02);
    EXPECT_TRUE(core.prefs->persistent());
  }
  // Stands for the next run of the program: the first engine is gone, and only the data folder
  // links the two.
  engine::Engine e;
  InstallCoreServices(e, s);
  EXPECT_EQ(PlayerPrefs::GetInt("player_id", 0), 5);
  EXPECT_EQ(SecureStore::Get("login_token"), "tok-123456");
  // sign-out erases both
  PlayerPrefs::DeleteAll();
  SecureStore::DeleteAll();
  e.Step(0.02);
  // Opens the files directly, past the running engine, to show that the erase reached the disk and
  // not just the values in memory.
  EXPECT_FALSE(SqlitePrefs::Open(s.dataPath + "/prefs.sqlite")->HasKey("player_id"));
  EXPECT_FALSE(SodiumSecrets::Open(s.dataPath + "/secrets.sealed", s.dataPath + "/secrets.key")->Has("login_token"));
}

TEST(Files, TestInstallWithoutAFolderNeverTouchesTheUsersData) {
  std::string path;
  {
    engine::Engine e;
    InstallTestCoreServices(e);
    // Kept outside the scope because the folder must be gone once its engine is.
    path = Files::persistentDataPath();
    EXPECT_NE(path, Files::DefaultDataPath());
    EXPECT_TRUE(Files::DirectoryExists(path));
    ASSERT_TRUE(Files::WriteAllText(path + "/x.txt", "x"));
  }
  EXPECT_FALSE(Files::Exists(path));
}

TEST(DataFolder, TheFolderIsTheUsersAloneAndSoAreThePreferencesAndTheirJournals) {
  TempDir dir;
  // Gives -1 for a missing file, which matches none of the modes expected below.
  auto mode = [](const std::string& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0 ? int(st.st_mode & 0777) : -1;
  };
  // With 022 new folders would by default get 0755 and files 0644, so the tighter modes below
  // cannot come from the user's own setting. The mask applies to the whole process and is put back
  // at the end.
  const mode_t old = ::umask(022);
  // A fresh folder, and one an earlier version left readable by all.
  std::filesystem::create_directories(dir / "old");
  ::chmod((dir / "old").c_str(), 0755);
  // The first path has a missing parent as well; the second already exists with a mode that must
  // be tightened.
  for (const std::string& data : {dir / "fresh/arena", dir / "old"}) {
    SCOPED_TRACE(data);
    engine::Engine e;
    PlatformSettings settings;
    settings.dataPath = data;
    InstallCoreServices(e, settings);
    PlayerPrefs::SetString("PLAYER_ID", "7");
    e.Step(0.02);  // commits, so the write-ahead journal exists
    EXPECT_EQ(mode(data), 0700);
    EXPECT_EQ(mode(data + "/prefs.sqlite"), 0600);
    // Checked while the engine is open, because SQLite normally removes both side files when the
    // last connection closes.
    ASSERT_TRUE(std::filesystem::exists(data + "/prefs.sqlite-wal"));
    EXPECT_EQ(mode(data + "/prefs.sqlite-wal"), 0600);
    EXPECT_EQ(mode(data + "/prefs.sqlite-shm"), 0600);
  }
  ::umask(old);
}
