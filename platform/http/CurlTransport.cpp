/*
 * Sends web requests through one curl multi handle, driven from the engine loop without blocking
 * it. Send checks the address, sets up an easy handle and stores its Transfer in the core's live
 * map. Poll, run by Send and by every BeginFrame, lets curl work, and Collect turns finished
 * transfers into results and resolves their promises. Plain http is held to loopback twice: by
 * address before sending and by peer once connected. Core is shared so that a cancel callback can
 * tell whether the transport still exists.
 */
#include "platform/http/CurlTransport.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace platform {

namespace {

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool LoopbackHost(std::string host) {
  host = Lower(host);
  // Brackets around an IPv6 host are removed, because inet_pton does not accept them.
  if (!host.empty() && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  if (host == "localhost") return true;
  in_addr v4;
  if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6;
  return inet_pton(AF_INET6, host.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

bool LoopbackIp(const char* ip) {
  if (!ip) return false;
  std::string s(ip);
  if (s.rfind("::ffff:", 0) == 0) s = s.substr(7);
  return s != "localhost" && LoopbackHost(s);
}

void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

bool UrlAllowed(const std::string& url, std::string* why) {
  auto refuse = [&](std::string m) {
    if (why) *why = std::move(m);
    return false;
  };
  // Curl's own parser is used, so the host checked here is read by the same rules as in the
  // transfer.
  CURLU* h = curl_url();
  if (!h) return refuse("out of memory");
  bool ok = false;
  char* scheme = nullptr;
  char* host = nullptr;
  if (curl_url_set(h, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
    refuse("malformed URL");
  } else if (curl_url_get(h, CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK ||
             curl_url_get(h, CURLUPART_HOST, &host, 0) != CURLUE_OK) {
    refuse("URL without scheme or host");
  } else {
    std::string s = Lower(scheme);
    if (s == "https") ok = true;
    else if (s == "http") ok = LoopbackHost(host) || refuse("plain http is only allowed to loopback addresses");
    else refuse("only http and https addresses are allowed");
  }
  // curl_free accepts null, so every branch can share this cleanup.
  curl_free(scheme);
  curl_free(host);
  curl_url_cleanup(h);
  return ok;
}

// The state of one request while curl works on it. Curl holds raw pointers to this object, its
// body and its error buffer, so it must neither move nor go away before the easy handle is cleaned
// up.
struct Transfer {
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  engine::Promise<WebResult> promise;
  WebRequest request;
  std::string body;
  std::string received;
  char errbuf[CURL_ERROR_SIZE] = {};
  bool refusedPlainHttp = false;
  bool tooLarge = false;
  // Zero means no limit.
  size_t maxBytes = 0;
};

struct CurlTransport::Core {
  HttpSettings settings;
  CURLM* multi = nullptr;
  std::unordered_map<CURL*, std::shared_ptr<Transfer>> live;

  // Drops a transfer without resolving its promise; an unknown handle is ignored. The header list
  // is freed only after the easy handle that uses it, and the map entry goes last because it holds
  // the list.
  void Remove(CURL* easy) {
    auto it = live.find(easy);
    if (it == live.end()) return;
    curl_multi_remove_handle(multi, easy);
    curl_easy_cleanup(easy);
    curl_slist_free_all(it->second->headers);
    live.erase(it);
  }
};

namespace {

size_t OnData(char* data, size_t size, size_t n, void* user) {
  auto* t = static_cast<Transfer*>(user);
  // With a limit of 100 and 90 bytes stored, a block of 20 stops the transfer, while one of 10
  // still fits. Returning 0 makes curl report a write error, and tooLarge tells Collect the real
  // cause.
  if (t->maxBytes && t->received.size() + size * n > t->maxBytes) {
    // Ends the transfer; nothing more of it is kept.
    t->tooLarge = true;
    t->received = std::string();
    return 0;
  }
  t->received.append(data, size * n);
  return size * n;
}

// Runs once a connection is made, for the first request and every redirect:
// plain http goes to loopback peers only.
int OnPrereq(void* user, char* primaryIp, char*, int, int) {
  auto* t = static_cast<Transfer*>(user);
  char* scheme = nullptr;
  curl_easy_getinfo(t->easy, CURLINFO_SCHEME, &scheme);
  bool plain = scheme && Lower(scheme) == "http";
  // The peer's actual IP is tested, so a local-looking name that resolves to another machine is
  // refused too.
  if (plain && !LoopbackIp(primaryIp)) {
    t->refusedPlainHttp = true;
    return CURL_PREREQFUNC_ABORT;
  }
  return CURL_PREREQFUNC_OK;
}

}  // namespace

CurlTransport::CurlTransport(HttpSettings settings) : core_(std::make_shared<Core>()) {
  // Must come before the first curl handle is made.
  GlobalInit();
  core_->settings = std::move(settings);
  core_->multi = curl_multi_init();
  curl_multi_setopt(core_->multi, CURLMOPT_MAXCONNECTS, core_->settings.keptConnections);
}

CurlTransport::~CurlTransport() {
  // Pending promises are dropped unresolved; their tasks are gone by now.
  std::vector<CURL*> handles;
  // Handles are copied first because Remove erases from the map, which would break a loop over it.
  for (auto& [easy, t] : core_->live) handles.push_back(easy);
  for (CURL* e : handles) core_->Remove(e);
  curl_multi_cleanup(core_->multi);
}

int CurlTransport::activeTransfers() const { return static_cast<int>(core_->live.size()); }

engine::Future<WebResult> CurlTransport::Send(WebRequest request) {
  auto t = std::make_shared<Transfer>();
  engine::Future<WebResult> future = t->promise.GetFuture();
  std::string why;
  // A refused address gets no curl handle: the error is logged and the returned future is already
  // resolved.
  if (!UrlAllowed(request.url, &why)) {
    WebResult r = WebResult::NetworkError("request refused: " + why);
    LogAnswer(request, r);
    t->promise.Resolve(std::move(r));
    return future;
  }
  const HttpSettings& s = core_->settings;
  CURL* e = curl_easy_init();
  t->easy = e;
  curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(s.maxRedirects));
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!s.caBundle.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, s.caBundle.c_str());
  // Loopback requests bypass any proxy set in the environment; through one, OnPrereq would see the
  // proxy's address as the peer.
  curl_easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
  // Keeps curl from using signals for time-outs, which do not mix well with threads.
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(s.connectTimeoutSeconds * 1000));
  // Server answers must come quickly; downloads (GET) may take longer.
  const bool download = request.method != "POST";
  const double total = download ? s.downloadTimeoutSeconds : s.totalTimeoutSeconds;
  // Curl takes milliseconds, so 2.5 seconds becomes 2500. Zero means no time limit.
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(total * 1000));
  // The request's own limit wins; otherwise the default depends on the kind of request.
  t->maxBytes = request.options.maxBytes ? request.options.maxBytes : download ? s.maxDownloadBytes : s.maxAnswerBytes;
  // Refuses early when the server announces too large a size; OnData covers answers that announce
  // none.
  if (t->maxBytes) curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->maxBytes));
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnData);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errbuf);
  curl_easy_setopt(e, CURLOPT_PREREQFUNCTION, &OnPrereq);
  curl_easy_setopt(e, CURLOPT_PREREQDATA, t.get());
  curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
  if (request.method == "POST") {
    Form::Encoded enc = request.form.Encode();
    t->body = std::move(enc.body);
    t->headers = curl_slist_append(t->headers, ("Content-Type: " + enc.contentType).c_str());
    // A header without a value removes it, so curl does not wait for a "100 Continue" before
    // sending a larger body.
    t->headers = curl_slist_append(t->headers, "Expect:");
    curl_easy_setopt(e, CURLOPT_POST, 1L);
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->body.size()));
    // Curl does not copy these bytes, so t->body must stay unchanged until the handle is removed.
    // The explicit size lets the body contain zero bytes.
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->body.data());
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
  } else {
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
  }
  // Moved only now, as the set-up above still reads the request.
  t->request = std::move(request);

  // A strong pointer would make a cycle: the core owns the transfer, which owns the promise, which
  // holds this callback.
  std::weak_ptr<Core> weakCore = core_;
  t->promise.OnCancel([weakCore, e] {
    // Removing a handle never waits for the network.
    if (auto core = weakCore.lock()) core->Remove(e);
  });
  // Has to be in the map before Poll runs, since Collect ignores handles it does not find there.
  core_->live.emplace(e, t);
  curl_multi_add_handle(core_->multi, e);
  // Starts moving now rather than at the next frame's poll.
  Poll();
  // Poll may already have finished this transfer or others, so the future can be ready on return.
  return future;
}

void CurlTransport::BeginFrame() { Poll(); }

// Runs curl for as long as a socket or timer of it is ready, so the steps of
// one transfer (connect, send, answer) need no frame each, and finished
// transfers resolve now: their tasks resume in this frame.
void CurlTransport::Poll() {
  if (core_->live.empty()) return;
  // At most 16 rounds a call, so a busy transfer cannot hold up the frame; the rest waits for the
  // next Poll.
  for (int round = 0; round < 16 && !core_->live.empty(); ++round) {
    // Idle transfers cost one zero-wait poll: curl runs only when a socket is
    // ready or one of its timers (time-outs, connection steps) is due.
    long dueMs = -1;
    curl_multi_timeout(core_->multi, &dueMs);
    // Zero means a timer is due now, so curl runs even with no socket ready. Otherwise, including
    // -1 for no timer, a ready socket is required.
    if (dueMs != 0) {
      int ready = 0;
      curl_multi_wait(core_->multi, nullptr, 0, 0, &ready);
      if (ready == 0) return;
    }
    int running = 0;
    curl_multi_perform(core_->multi, &running);
    Collect();
  }
}

void CurlTransport::Collect() {
  int left = 0;
  while (CURLMsg* m = curl_multi_info_read(core_->multi, &left)) {
    if (m->msg != CURLMSG_DONE) continue;
    CURL* e = m->easy_handle;
    auto it = core_->live.find(e);
    if (it == core_->live.end()) continue;
    // This copy keeps the transfer alive after Remove erases the map's own; the log and the
    // promise still need it.
    std::shared_ptr<Transfer> t = it->second;
    // Read before Remove, because the message is no longer valid once its handle is removed.
    CURLcode code = m->data.result;
    WebResult r;
    // CURLE_OK means an answer arrived, whatever its status: a 404 lands here too. The two flags
    // are tested before the general text, because curl would report only an aborted callback or a
    // failed write.
    if (code == CURLE_OK) {
      long status = 0;
      curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
      r = WebResult::Answer(status, std::move(t->received));
    } else if (t->refusedPlainHttp) {
      r = WebResult::NetworkError("request refused: plain http is only allowed to loopback addresses");
    } else if (t->tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
      r = WebResult::NetworkError("answer larger than " + std::to_string(t->maxBytes) + " bytes");
    } else {
      std::string msg = code == CURLE_OPERATION_TIMEDOUT ? "Request timeout" : curl_easy_strerror(code);
      if (t->errbuf[0]) msg += std::string(": ") + t->errbuf;
      r = WebResult::NetworkError(std::move(msg));
    }
    // Done before the promise resolves, so code that resumes from it no longer finds this transfer
    // among the active ones.
    core_->Remove(e);
    LogAnswer(t->request, r);
    t->promise.Resolve(std::move(r));
  }
}

void CurlTransport::Drain(double seconds) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!core_->live.empty() && std::chrono::steady_clock::now() < end) {
    // Blocks for up to 10 ms a pass, so the call can run slightly past its limit. Transfers
    // unfinished by then stay live.
    curl_multi_poll(core_->multi, nullptr, 0, 10, nullptr);
    BeginFrame();
  }
}

}  // namespace platform
