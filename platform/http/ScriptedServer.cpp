/*
 * Plays the server side of a web exchange from in-memory scripts. Send picks an answer, copies it
 * into a pending entry, records the request and returns a future; BeginFrame later resolves the
 * entries that are due and drops the finished ones. Changing the script therefore affects only
 * later requests, while Release acts on those already waiting. Time comes from the current
 * engine's clock, so delays pass only as that clock advances.
 */
#include "platform/http/ScriptedServer.h"

#include <algorithm>

namespace platform {

namespace {
// Without an engine the time stays 0: undelayed answers are still due, but one with a delay of 2
// never becomes due.
double Now() {
  engine::Engine* e = engine::Engine::Current();
  return e ? e->clock.realtimeSinceStartup : 0;
}
}  // namespace

// One request in flight. `record` is an index into the recorded requests, since a pointer would
// dangle when that vector grows. `epoch` tells whether the index still refers to the same
// recording: ClearRecord raises the server's count, and older entries then leave the new records
// alone.
struct ScriptedServer::Pending {
  engine::Promise<WebResult> promise;
  WebRequest request;
  size_t record = 0;
  uint64_t epoch = 0;
  ScriptedAnswer answer;
  double dueAt = 0;
  bool done = false;
  std::string endpoint;
};

std::string RecordedRequest::Field(const std::string& name) const {
  for (auto& [k, v] : fields)
    if (k == name) return v;
  return {};
}

bool RecordedRequest::HasField(const std::string& name) const {
  for (auto& f : fields)
    if (f.first == name) return true;
  return false;
}

std::vector<std::string> RecordedRequest::FieldNames() const {
  std::vector<std::string> out;
  for (auto& f : fields) out.push_back(f.first);
  return out;
}

ScriptedServer::ScriptedServer() : alive_(std::make_shared<int>(0)) {
  default_.status = 404;
  default_.body = "";
}

ScriptedServer::~ScriptedServer() = default;

void ScriptedServer::Answer(const std::string& key, ScriptedAnswer answer) { answers_[key] = std::move(answer); }

void ScriptedServer::AnswerJson(const std::string& key, std::string body, double delay) {
  ScriptedAnswer a;
  a.body = std::move(body);
  a.delay = delay;
  Answer(key, std::move(a));
}

void ScriptedServer::AnswerStatus(const std::string& key, long status, std::string body) {
  ScriptedAnswer a;
  a.status = status;
  a.body = std::move(body);
  Answer(key, std::move(a));
}

void ScriptedServer::FailNetwork(const std::string& key, std::string error) {
  ScriptedAnswer a;
  a.networkError = true;
  a.error = std::move(error);
  Answer(key, std::move(a));
}

void ScriptedServer::Hold(const std::string& key, std::string body) {
  ScriptedAnswer a;
  a.body = std::move(body);
  a.held = true;
  Answer(key, std::move(a));
}

void ScriptedServer::Enqueue(const std::string& key, ScriptedAnswer answer) {
  queued_[key].push_back(std::move(answer));
}

void ScriptedServer::Forget(const std::string& key) {
  answers_.erase(key);
  queued_.erase(key);
}

bool ScriptedServer::Matches(const std::string& key, const std::string& url, const std::string& endpoint) const {
  if (key.empty() || key == url) return true;
  if (key != endpoint) return false;
  return mainAddress_.empty() || url == mainAddress_ + endpoint;
}

// Means "elsewhere" only because Send asks after Lookup has found nothing for this request.
// Used-up queues stay in the map as empty entries, so they are passed over.
bool ScriptedServer::AnsweredElsewhere(const std::string& endpoint) const {
  if (endpoint.empty()) return false;
  auto answers = [&](const std::string& key) { return key == endpoint || EndpointOf(key) == endpoint; };
  for (auto& [k, a] : answers_)
    if (answers(k)) return true;
  for (auto& [k, q] : queued_)
    if (!q.empty() && answers(k)) return true;
  return false;
}

std::vector<RecordedRequest> ScriptedServer::TakeMisaddressed() {
  std::vector<RecordedRequest> out;
  for (auto& r : requests_)
    if (r.misaddressed) {
      // Copied before the flag is cleared, so the returned copies still carry it.
      out.push_back(r);
      r.misaddressed = false;
    }
  return out;
}

// Both queues are tried before both standing answers, and the whole URL comes first within each
// pair. A queued answer for the bare endpoint thus beats a standing one for the whole URL. The
// result points into the script's own containers, so the caller must copy it before popping the
// queue.
const ScriptedAnswer* ScriptedServer::Lookup(const RecordedRequest& r, bool* fromQueue, std::string* queueKey) {
  // The bare endpoint stands only for the main address.
  std::vector<const std::string*> keys{&r.url};
  if (Matches(r.endpoint, r.url, r.endpoint)) keys.push_back(&r.endpoint);
  for (const std::string* k : keys) {
    auto q = queued_.find(*k);
    if (q != queued_.end() && !q->second.empty()) {
      *fromQueue = true;
      *queueKey = *k;
      return &q->second.front();
    }
  }
  *fromQueue = false;
  for (const std::string* k : keys) {
    auto a = answers_.find(*k);
    if (a != answers_.end()) return &a->second;
  }
  return nullptr;
}

engine::Future<WebResult> ScriptedServer::Send(WebRequest request) {
  RecordedRequest rec;
  rec.method = request.method;
  rec.url = request.url;
  rec.endpoint = EndpointOf(request.url);
  rec.options = request.options;
  rec.sentAt = Now();
  for (auto& p : request.form.parts()) {
    if (p.isFile) rec.files.push_back({p.name, p.fileName, p.mimeType, std::vector<uint8_t>(p.value.begin(), p.value.end())});
    else rec.fields.emplace_back(p.name, p.value);
  }

  auto pending = std::make_shared<Pending>();
  bool fromQueue = false;
  std::string queueKey;
  const ScriptedAnswer* a = Lookup(rec, &fromQueue, &queueKey);
  if (a) {
    pending->answer = *a;
  } else {
    rec.misaddressed = AnsweredElsewhere(rec.endpoint);
    pending->answer = default_;
    // Only an untouched-looking default, an empty 404, gets the explanatory text; any other
    // default goes out as set.
    if (pending->answer.body.empty() && pending->answer.status == 404)
      pending->answer.body = "no scripted answer for " + rec.url;
  }
  // Popped only now, because `a` pointed at this front element until it was copied.
  if (fromQueue) queued_[queueKey].pop_front();
  pending->dueAt = rec.sentAt + pending->answer.delay;
  // The size before the push below is the index the new record will get.
  pending->record = requests_.size();
  pending->epoch = epoch_;
  pending->endpoint = rec.endpoint;
  pending->request = std::move(request);
  requests_.push_back(std::move(rec));

  engine::Future<WebResult> future = pending->promise.GetFuture();
  std::weak_ptr<Pending> weak = pending;
  std::weak_ptr<int> alive = alive_;
  // The callback holds weak references only: the entry owns the promise, and the server may be
  // destroyed before a cancel arrives. Setting `done` stops delivery, and the next BeginFrame
  // removes the entry.
  pending->promise.OnCancel([this, weak, alive] {
    auto p = weak.lock();
    if (!p || alive.expired()) return;
    p->done = true;
    if (p->epoch == epoch_ && p->record < requests_.size()) requests_[p->record].cancelled = true;
  });
  pending_.push_back(std::move(pending));
  return future;
}

void ScriptedServer::Deliver(Pending& p, const ScriptedAnswer& a) {
  if (p.done) return;
  // Set before resolving, so an entry is delivered at most once.
  p.done = true;
  WebResult r;
  if (a.networkError) {
    r = WebResult::NetworkError(a.error);
  } else {
    // Bytes win over the body when both are filled.
    r = WebResult::Answer(a.status, a.bytes.empty() ? a.body : std::string(a.bytes.begin(), a.bytes.end()));
  }
  if (p.epoch == epoch_ && p.record < requests_.size()) requests_[p.record].answered = true;
  LogAnswer(p.request, r);
  p.promise.Resolve(std::move(r));
}

void ScriptedServer::BeginFrame() {
  double now = Now();
  // Delivering never runs task code (resumes are queued), so the list is stable.
  for (auto& p : pending_)
    if (!p->done && !p->answer.held && p->dueAt <= now) Deliver(*p, p->answer);
  std::erase_if(pending_, [](const std::shared_ptr<Pending>& p) { return p->done; });
}

// Affects only requests already waiting. The scripted answer under the key stays held, so a later
// request to it waits again.
int ScriptedServer::Release(const std::string& key) {
  int n = 0;
  for (auto& p : pending_) {
    if (p->done || !p->answer.held) continue;
    if (!Matches(key, p->request.url, p->endpoint)) continue;
    p->answer.held = false;
    p->dueAt = Now();  // delivered at the start of the next frame
    ++n;
  }
  return n;
}

int ScriptedServer::Release(const std::string& key, ScriptedAnswer replacement) {
  int n = 0;
  for (auto& p : pending_) {
    if (p->done || !p->answer.held) continue;
    if (!Matches(key, p->request.url, p->endpoint)) continue;
    p->answer = replacement;
    p->answer.held = false;
    // Overrides the replacement's own delay too: it is due at once, whatever delay it names.
    p->dueAt = Now();
    ++n;
  }
  return n;
}

int ScriptedServer::heldCount(const std::string& key) const {
  int n = 0;
  for (auto& p : pending_)
    if (!p->done && p->answer.held && Matches(key, p->request.url, p->endpoint)) ++n;
  return n;
}

// Searches from the newest back. The pointer refers into the record, so it must not be used after
// another Send, which may move the records, or after ClearRecord.
const RecordedRequest* ScriptedServer::LastTo(const std::string& key) const {
  for (auto it = requests_.rbegin(); it != requests_.rend(); ++it)
    if (Matches(key, it->url, it->endpoint)) return &*it;
  return nullptr;
}

// Oldest first; these pointers are valid only as long as the one from LastTo.
std::vector<const RecordedRequest*> ScriptedServer::RequestsTo(const std::string& key) const {
  std::vector<const RecordedRequest*> out;
  for (auto& r : requests_)
    if (Matches(key, r.url, r.endpoint)) out.push_back(&r);
  return out;
}

}  // namespace platform
