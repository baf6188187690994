#include "document/MemoryRelease.h"

#include "document/Job.h"

#include <sys/resource.h>
#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace {

// Started with the first release and never stopped: at the program's end
// the system takes back whatever it still holds, and a join there could
// wait for a thread that a fork left behind.
class TReleaser {
public:
    TReleaser()
    {
        std::thread([this] { Serve(); }).detach();
    }

    void Hand(std::shared_ptr<const void> owner)
    {
        {
            const std::lock_guard lock(mutex_);
            held_.push_back(std::move(owner));
        }
        wake_.notify_one();
    }

private:
    void Serve()
    {
        // Not worth a word if refused: the release only competes with the
        // window as before.
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kJobNiceness);
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return !held_.empty(); });
            std::shared_ptr<const void> owner = std::move(held_.front());
            held_.pop_front();
            lock.unlock();
            owner.reset();
            lock.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<const void>> held_;
};

}  // namespace

void DestroyAside(std::shared_ptr<const void> owner)
{
    static auto* const releaser = new TReleaser;
    releaser->Hand(std::move(owner));
}
