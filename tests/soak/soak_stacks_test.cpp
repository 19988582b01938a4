// The stacks of a hang's report (soak_stacks.cpp): every thread of the
// process is listed under its kernel id and role, with its frames down to
// where it waits, a thread that blocks the report's signal too.
#include <gtest/gtest.h>
#include <semaphore.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

#include "soak.h"

// Where the held threads wait: outside any unnamed namespace, so that the
// dynamic symbols name it where no sanitizer's symbolizer is linked.
__attribute__((noinline)) void SoakStacksTestThreadWaits(std::atomic<pid_t>* tid, sem_t* release) {
    tid->store(gettid());
    while (sem_wait(release) != 0) {
    }
}

namespace {

// A thread waiting in SoakStacksTestThreadWaits until the object goes; with
// `deaf`, it blocks every signal first.
class HeldThread {
public:
    explicit HeldThread(bool deaf) {
        sem_init(&release_, 0, 0);
        thread_ = std::thread([this, deaf] {
            if (deaf) {
                sigset_t all;
                sigfillset(&all);
                pthread_sigmask(SIG_BLOCK, &all, nullptr);
            }
            SoakStacksTestThreadWaits(&tid_, &release_);
        });
        while (tid_.load() == 0) std::this_thread::yield();
    }
    ~HeldThread() {
        sem_post(&release_);
        thread_.join();
        sem_destroy(&release_);
    }
    pid_t Tid() const { return tid_.load(); }

private:
    std::atomic<pid_t> tid_{0};
    sem_t release_;
    std::thread thread_;
};

// The lines of one thread in the report, from its heading to the next one.
std::string Section(const std::string& report, pid_t tid) {
    const size_t start = report.find("\n  thread " + std::to_string(tid) + " \"");
    if (start == std::string::npos) return "";
    const size_t end = report.find("\n  thread ", start + 1);
    return report.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
}

TEST(SoakStacks, EveryThreadIsListedWithItsFramesDownToWhereItWaits) {
    HeldThread held(false);
    HeldThread deaf(true);
    const std::string report =
        SoakThreadStacks({{held.Tid(), "the held thread"}, {deaf.Tid(), "the deaf thread"}, {gettid(), "the test"}});
    SCOPED_TRACE(report);

    const std::string heldLines = Section(report, held.Tid());
    EXPECT_NE(heldLines.find("(the held thread):\n    #0 0x"), std::string::npos);
    EXPECT_NE(heldLines.find(" in SoakStacksTestThreadWaits"), std::string::npos);
    if (SoakStacksNameLines()) EXPECT_NE(heldLines.find("soak_stacks_test.cpp:"), std::string::npos);

    // The asking thread's own stack, without a signal.
    const std::string ownLines = Section(report, gettid());
    EXPECT_NE(ownLines.find("(the test):\n    (this report)\n    #0 0x"), std::string::npos);
    EXPECT_NE(ownLines.find("TestBody"), std::string::npos);

    // A thread that blocks the signal (as a library's thread may) is read
    // from outside, down to where it waits as well.
    const std::string deafLines = Section(report, deaf.Tid());
    EXPECT_NE(deafLines.find("(the deaf thread):\n    (no answer to the signal: read from outside, stopped a moment; "
                             "state S (sleeping)"),
              std::string::npos);
    EXPECT_NE(deafLines.find("\n    #0 0x"), std::string::npos);
    EXPECT_NE(deafLines.find(" in SoakStacksTestThreadWaits"), std::string::npos);
    if (SoakStacksNameLines()) EXPECT_NE(deafLines.find("soak_stacks_test.cpp:"), std::string::npos);
    EXPECT_EQ(report.find("(no stack"), std::string::npos);
    // It was stopped only a moment: its end (the release, the join) finds
    // it waiting where it was.
}

}  // namespace
