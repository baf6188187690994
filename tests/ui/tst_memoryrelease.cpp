#include "document/MemoryRelease.h"

#include <QTest>

#include <chrono>
#include <future>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Tells the thread it is destroyed on, once: a moved-from witness is silent.
class TWitness {
public:
    explicit TWitness(std::promise<std::thread::id>& destroyed) : destroyed_(&destroyed) {}
    TWitness(TWitness&& other) noexcept : destroyed_(std::exchange(other.destroyed_, nullptr)) {}
    TWitness& operator=(TWitness&&) = delete;
    ~TWitness()
    {
        if (destroyed_)
            destroyed_->set_value(std::this_thread::get_id());
    }

private:
    std::promise<std::thread::id>* destroyed_;
};

}  // namespace

// What is released aside is destroyed, every piece of it, and not on the
// thread that handed it over.
class MemoryReleaseTest : public QObject {
    Q_OBJECT

private slots:
    void destroysEachOnAnotherThread();
};

void MemoryReleaseTest::destroysEachOnAnotherThread()
{
    std::vector<std::promise<std::thread::id>> destroyed(50);
    for (std::promise<std::thread::id>& each : destroyed)
        ReleaseAside(TWitness(each));
    for (std::promise<std::thread::id>& each : destroyed) {
        std::future<std::thread::id> thread = each.get_future();
        QCOMPARE(thread.wait_for(std::chrono::seconds(10)), std::future_status::ready);
        QVERIFY(thread.get() != std::this_thread::get_id());
    }
}

QTEST_GUILESS_MAIN(MemoryReleaseTest)
#include "tst_memoryrelease.moc"
