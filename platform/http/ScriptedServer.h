#pragma once
// The test transport: answers requests from a script and records every one.
//
//   server.AnswerJson("get_profile", R"({"status":"success"})");
//   server.Answer("join_contest", {.body = "...", .delay = 2});
//   server.Hold("logout");             // stays pending until Release("logout")
//   const auto* post = server.LastTo("get_profile");
//   EXPECT_EQ(post->Field("player_id"), "7");
//
// A key is a whole URL or a bare endpoint; a whole URL wins. A bare endpoint
// means that endpoint at the main address (SetMainAddress), so a request sent
// to another host (the clan address, say) never takes the main address's
// answer: some endpoints exist on both. Without a main address a bare endpoint
// matches on any host. A request left unanswered while its endpoint is
// answered at another address is marked `misaddressed`. Answers queued with
// Enqueue are used once, in order, before the standing answer of their key.
// Answers are delivered at the start of a frame (never inside Send), after
// their delay in unscaled seconds.
//
//   server.SetMainAddress("https://arena.test/admin/store/");
//   server.AnswerJson("https://arena.test/admin/clan/left_clan", R"({"status":"success"})");
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/http/Web.h"

namespace platform {

struct ScriptedAnswer {
  std::string body;           // the answer text (usually JSON)
  long status = 200;
  bool networkError = false;  // the transfer fails with `error`
  std::string error = "Cannot connect to destination host";
  double delay = 0;           // seconds of unscaled time
  bool held = false;          // pending until Release
  std::vector<uint8_t> bytes; // for GETs of pictures and files; defaults to body

  static ScriptedAnswer Json(std::string body, double delay = 0) {
    ScriptedAnswer a;
    a.body = std::move(body);
    a.delay = delay;
    return a;
  }
  static ScriptedAnswer Status(long status, std::string body = {}) {
    ScriptedAnswer a;
    a.status = status;
    a.body = std::move(body);
    return a;
  }
  static ScriptedAnswer Network(std::string error = "Cannot connect to destination host") {
    ScriptedAnswer a;
    a.networkError = true;
    a.error = std::move(error);
    return a;
  }
  static ScriptedAnswer Bytes(std::vector<uint8_t> data) {
    ScriptedAnswer a;
    a.bytes = std::move(data);
    a.body.assign(a.bytes.begin(), a.bytes.end());
    return a;
  }
};

struct RecordedFile {
  std::string field, fileName, mimeType;
  std::vector<uint8_t> bytes;
};

struct RecordedRequest {
  std::string method, url, endpoint;
  std::vector<std::pair<std::string, std::string>> fields;  // text parts, in order
  std::vector<RecordedFile> files;
  RequestOptions options;
  double sentAt = 0;  // unscaled engine time
  bool answered = false;
  bool cancelled = false;  // the awaiting task ended first
  // No answer matched, yet its endpoint is answered at another address: the
  // request went to the wrong host.
  bool misaddressed = false;

  // Value of the first field with that name; empty when absent.
  std::string Field(const std::string& name) const;
  bool HasField(const std::string& name) const;
  std::vector<std::string> FieldNames() const;
};

class ScriptedServer : public WebTransport {
 public:
  ScriptedServer();
  ~ScriptedServer() override;

  void Answer(const std::string& key, ScriptedAnswer answer);
  void AnswerJson(const std::string& key, std::string body, double delay = 0);
  void AnswerStatus(const std::string& key, long status, std::string body = {});
  void FailNetwork(const std::string& key, std::string error = "Cannot connect to destination host");
  void Hold(const std::string& key, std::string body = {});
  void Enqueue(const std::string& key, ScriptedAnswer answer);
  void Forget(const std::string& key);  // drops the standing and queued answers
  // A request with no answer for its key: 404 unless set here.
  void SetDefault(ScriptedAnswer answer) { default_ = std::move(answer); }
  // The address bare endpoint keys stand for, ending in "/".
  void SetMainAddress(std::string address) { mainAddress_ = std::move(address); }
  const std::string& mainAddress() const { return mainAddress_; }
  // The misaddressed requests so far, each reported once.
  std::vector<RecordedRequest> TakeMisaddressed();

  // Delivers the held requests of `key` (all of them when empty), with their
  // scripted answer or with `replacement`. Returns how many were released.
  int Release(const std::string& key = {});
  int Release(const std::string& key, ScriptedAnswer replacement);
  int heldCount(const std::string& key = {}) const;
  int pendingCount() const { return static_cast<int>(pending_.size()); }

  const std::vector<RecordedRequest>& requests() const { return requests_; }
  const RecordedRequest* LastTo(const std::string& key) const;  // nullptr when none
  std::vector<const RecordedRequest*> RequestsTo(const std::string& key) const;
  int CountTo(const std::string& key) const { return static_cast<int>(RequestsTo(key).size()); }
  void ClearRecord() { requests_.clear(); ++epoch_; }

  engine::Future<WebResult> Send(WebRequest request) override;
  void BeginFrame() override;

 private:
  struct Pending;
  const ScriptedAnswer* Lookup(const RecordedRequest& r, bool* fromQueue, std::string* queueKey);
  bool Matches(const std::string& key, const std::string& url, const std::string& endpoint) const;
  bool AnsweredElsewhere(const std::string& endpoint) const;
  void Deliver(Pending& p, const ScriptedAnswer& a);

  std::map<std::string, ScriptedAnswer> answers_;
  std::map<std::string, std::deque<ScriptedAnswer>> queued_;
  ScriptedAnswer default_;
  std::string mainAddress_;
  std::vector<RecordedRequest> requests_;
  std::vector<std::shared_ptr<Pending>> pending_;
  std::shared_ptr<int> alive_;
  uint64_t epoch_ = 0;
};

}  // namespace platform
