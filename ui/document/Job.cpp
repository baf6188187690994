#include "document/Job.h"

#include <sys/resource.h>
#include <unistd.h>

TJob::TJob(QObject* parent) : QObject(parent), progress_(std::make_shared<TJobProgress>())
{
    thread_ = std::thread([this] { Serve(); });
}

TJob::~TJob()
{
    {
        const std::lock_guard lock(mutex_);
        quitting_ = true;
        progress_->Stop();
    }
    wake_.notify_one();
    thread_.join();
}

void TJob::Run(TWork work, std::function<void(std::exception_ptr failure)> done)
{
    Q_ASSERT(!running_);
    running_ = true;
    progress_ = std::make_shared<TJobProgress>();
    clock_.start();
    // The end comes through this object's queue of events, which goes with
    // it; the destructor waits for the work, so `this` outlives it.
    auto piece = [this, work = std::move(work), done = std::move(done), progress = progress_] {
        std::exception_ptr failure;
        try {
            work(*progress);
        } catch (...) {
            failure = std::current_exception();
        }
        QMetaObject::invokeMethod(
            this,
            [this, done, failure] {
                running_ = false;
                done(failure);
            },
            Qt::QueuedConnection);
    };
    {
        const std::lock_guard lock(mutex_);
        next_ = std::move(piece);
    }
    wake_.notify_one();
}

void TJob::Stop() { progress_->Stop(); }

void TJob::Serve()
{
    // Not worth a word if refused: the job only runs beside the window as before.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kJobNiceness);
    for (;;) {
        std::function<void()> piece;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return quitting_ || next_; });
            if (quitting_)
                return;
            piece = std::move(next_);
            next_ = nullptr;
        }
        piece();
    }
}
