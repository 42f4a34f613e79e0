/*
 * Runs DecodeImage on one worker thread and gives the results back on the frame thread. Decode
 * files a promise under a new id and queues a job, the worker moves its result to done, and
 * BeginFrame matches done to promises by id and resolves them. The mutex guards jobs, done and
 * stopping, while promises and nextId have no lock, so Decode, BeginFrame and cancelling must all
 * happen on the frame thread.
 */
#include "platform/image/ImageDecoder.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <span>
#include <thread>
#include <unordered_map>

namespace platform {

namespace {

std::span<const uint8_t> AsBytes(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

struct Job {
  uint64_t id = 0;
  std::string bytes;
  std::string name;
  ImageLimits limits;
  std::shared_ptr<std::atomic<bool>> cancelled;
};

}  // namespace

struct ImageDecoder::Core {
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<Job> jobs;
  std::vector<std::pair<uint64_t, DecodeResult>> done;
  bool stopping = false;
  // Frame thread only.
  std::unordered_map<uint64_t, engine::Promise<DecodeResult>> promises;
  uint64_t nextId = 1;
  std::thread worker;

  void Run() {
    for (;;) {
      Job job;
      {
        std::unique_lock lock(mutex);
        wake.wait(lock, [&] { return stopping || !jobs.empty(); });
        // Stopping wins over waiting jobs, so the destructor waits for at most the decode in
        // progress.
        if (stopping) return;
        job = std::move(jobs.front());
        jobs.pop_front();
      }
      // Saves the decode when the task has already ended; a later cancel is caught in BeginFrame
      // by the missing promise.
      if (job.cancelled->load()) continue;
      DecodeResult r = DecodeImage(AsBytes(job.bytes), std::move(job.name), job.limits);
      job.bytes = {};
      std::lock_guard lock(mutex);
      done.emplace_back(job.id, std::move(r));
    }
  }
};

ImageDecoder::ImageDecoder() : core_(std::make_unique<Core>()) {
  core_->worker = std::thread([c = core_.get()] { c->Run(); });
}

ImageDecoder::~ImageDecoder() {
  {
    // Set under the mutex, so the worker cannot test the flag, miss the notify and then sleep for
    // good.
    std::lock_guard lock(core_->mutex);
    core_->stopping = true;
  }
  core_->wake.notify_all();
  core_->worker.join();
}

engine::Future<DecodeResult> ImageDecoder::Decode(std::string bytes, std::string name, ImageLimits limits) {
  engine::Promise<DecodeResult> promise;
  engine::Future<DecodeResult> future = promise.GetFuture();
  auto cancelled = std::make_shared<std::atomic<bool>>(false);
  const uint64_t id = core_->nextId++;
  Core* core = core_.get();
  promise.OnCancel([core, id, cancelled] {
    cancelled->store(true);
    core->promises.erase(id);
  });
  core_->promises.emplace(id, std::move(promise));
  {
    std::lock_guard lock(core_->mutex);
    core_->jobs.push_back({id, std::move(bytes), std::move(name), limits, std::move(cancelled)});
  }
  core_->wake.notify_one();
  return future;
}

void ImageDecoder::BeginFrame() {
  if (core_->promises.empty()) return;
  std::vector<std::pair<uint64_t, DecodeResult>> finished;
  {
    std::lock_guard lock(core_->mutex);
    finished.swap(core_->done);
  }
  for (auto& [id, result] : finished) {
    auto it = core_->promises.find(id);
    if (it == core_->promises.end()) continue;  // its task ended meanwhile
    // Taken out of the map before Resolve, so that no iterator is in use if that leads to another
    // Decode or a cancel.
    engine::Promise<DecodeResult> p = std::move(it->second);
    core_->promises.erase(it);
    p.Resolve(std::move(result));
  }
}

int ImageDecoder::pending() const { return static_cast<int>(core_->promises.size()); }

engine::Future<DecodeResult> DecodeImageAsync(std::string bytes, std::string name, ImageLimits limits) {
  engine::Engine* e = engine::Engine::Current();
  if (ImageDecoder* d = e ? e->GetService<ImageDecoder>() : nullptr)
    return d->Decode(std::move(bytes), std::move(name), limits);
  engine::Promise<DecodeResult> p;
  p.Resolve(DecodeImage(AsBytes(bytes), std::move(name), limits));
  return p.GetFuture();
}

}  // namespace platform
