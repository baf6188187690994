#pragma once

#include <QElapsedTimer>
#include <QObject>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// Below the window's thread: when other work keeps the cores busy, a job
// that takes a little longer is better than a window that does not answer.
// Threads the work starts share it.
inline constexpr int kJobNiceness = 5;

// How far a job has come, told by the thread that works and read by the
// window's, and whether the user wants it stopped.
class TJobProgress {
public:
    void Set(std::uint64_t done, std::uint64_t total)
    {
        done_ = done;
        total_ = total;
    }
    std::uint64_t Done() const { return done_; }
    std::uint64_t Total() const { return total_; }
    void Stop() { stopped_ = true; }
    bool Stopped() const { return stopped_; }

private:
    std::atomic<std::uint64_t> done_ = 0;
    std::atomic<std::uint64_t> total_ = 0;
    std::atomic<bool> stopped_ = false;
};

// One long-lived thread beside the window's that does one piece of work at a
// time, so that reading and writing gigabytes never holds up the window. The
// work's end is told on the window's thread, in the order the pieces ran.
class TJob : public QObject {
    Q_OBJECT

public:
    using TWork = std::function<void(TJobProgress& progress)>;

    explicit TJob(QObject* parent = nullptr);
    // Stops the work in hand and waits for it: what it was doing for the
    // window is of no use once the window is gone.
    ~TJob() override;

    // Runs `work` on the job's thread; `done` follows on the window's
    // thread, with the failure the work raised, if any.
    void Run(TWork work, std::function<void(std::exception_ptr failure)> done);
    bool Running() const { return running_; }
    void Stop();
    const TJobProgress& Progress() const { return *progress_; }
    // Milliseconds since the work in hand, or the last, began.
    std::int64_t Elapsed() const { return clock_.elapsed(); }

private:
    void Serve();

    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::function<void()> next_;
    bool quitting_ = false;
    bool running_ = false;
    std::shared_ptr<TJobProgress> progress_;
    QElapsedTimer clock_;
};
