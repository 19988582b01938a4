// Every thread's stack, for the report of a run that stands still
// (SoakThreadStacks, soak.h). No debugger is at hand where CI runs the soak:
// each thread of the process is sent a signal in turn, and its handler
// walks its own stack (the unwinder of the exceptions, from the point the
// signal interrupted, through the system library's frames without frame
// pointers too) into a slot of its own. The frames are named afterwards, on
// the asking thread: by the sanitizer's symbolizer where one is linked
// (function, file and line), else by the dynamic symbols. A thread that
// does not answer within a moment (a signal it blocks, a loader lock it
// holds) is named as such.
#include <cxxabi.h>
#include <dirent.h>
#include <dlfcn.h>
#include <signal.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>
#include <unwind.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "soak.h"

// The sanitizers' symbolizer; absent (null) where no sanitizer is linked.
extern "C" void __sanitizer_symbolize_pc(void* pc, const char* format, char* out, size_t size)
    __attribute__((weak));

namespace {

constexpr int kMostFrames = 64;
constexpr size_t kMostThreads = 256;

// One thread's walk: written by its handler, read once `done` is seen.
struct StackSlot {
    std::atomic<pid_t> tid{0};
    std::atomic<bool> done{false};
    int count = 0;
    uintptr_t interrupted = 0;  // the instruction the signal stopped it at, 0 unknown
    uintptr_t frames[kMostFrames];
};

// Never freed: a handler that answers after its thread was given up on still
// writes into its own slot.
StackSlot g_slots[kMostThreads];
std::atomic<StackSlot*> g_asked{nullptr};

struct Walk {
    StackSlot* slot;
};

_Unwind_Reason_Code Step(_Unwind_Context* context, void* arg) {
    StackSlot* slot = static_cast<Walk*>(arg)->slot;
    if (slot->count >= kMostFrames) return _URC_END_OF_STACK;
    slot->frames[slot->count++] = _Unwind_GetIP(context);
    return _URC_NO_REASON;
}

pid_t OwnTid() { return static_cast<pid_t>(syscall(SYS_gettid)); }

uintptr_t InterruptedAt(void* context) {
#if defined(__x86_64__)
    return static_cast<uintptr_t>(static_cast<ucontext_t*>(context)->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
    return static_cast<uintptr_t>(static_cast<ucontext_t*>(context)->uc_mcontext.pc);
#else
    (void)context;
    return 0;
#endif
}

void OnStackSignal(int, siginfo_t*, void* context) {
    const int saved = errno;
    StackSlot* slot = g_asked.load(std::memory_order_acquire);
    if (slot && slot->tid.load(std::memory_order_acquire) == OwnTid() && !slot->done.load()) {
        slot->count = 0;
        slot->interrupted = InterruptedAt(context);
        Walk walk{slot};
        _Unwind_Backtrace(Step, &walk);
        slot->done.store(true, std::memory_order_release);
    }
    errno = saved;
}

std::vector<pid_t> ProcessThreads() {
    std::vector<pid_t> tids;
    DIR* dir = opendir("/proc/self/task");
    if (!dir) return tids;
    while (const dirent* entry = readdir(dir))
        if (entry->d_name[0] >= '0' && entry->d_name[0] <= '9') tids.push_back(std::atoi(entry->d_name));
    closedir(dir);
    return tids;
}

std::string ThreadComm(pid_t tid) {
    std::ifstream in("/proc/self/task/" + std::to_string(tid) + "/comm");
    std::string name;
    std::getline(in, name);
    return name;
}

// The frames from the one the signal interrupted (the handler's own and the
// signal's return go); all of them when it is not among them.
std::vector<uintptr_t> FramesOf(const StackSlot& slot) {
    int first = 0;
    for (int i = 0; i < slot.count; ++i)
        if (slot.interrupted != 0 && slot.frames[i] == slot.interrupted) {
            first = i;
            break;
        }
    return std::vector<uintptr_t>(slot.frames + first, slot.frames + slot.count);
}

std::string Demangled(const char* name) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    return status == 0 && plain ? plain.get() : name;
}

// "function file:line" (each inlined frame too), or "symbol+offset (module)".
std::string FrameName(uintptr_t pc, bool returnAddress) {
    // A return address names the call's line through the byte before it.
    const uintptr_t look = returnAddress && pc > 0 ? pc - 1 : pc;
    if (__sanitizer_symbolize_pc) {
        char out[1024] = {};
        __sanitizer_symbolize_pc(reinterpret_cast<void*>(look), "%F %L", out, sizeof out - 1);
        // An inlined call gives a frame for each function, the innermost first.
        std::string text;
        for (const char* part = out; *part && part < out + sizeof out; part += std::strlen(part) + 1)
            text += (text.empty() ? "" : " <- ") + std::string(part[0] == ' ' ? "in ??" : "") + part;
        if (!text.empty() && text.find("??") == std::string::npos) return text;
    }
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(look), &info) == 0) return "in ??";
    std::string text = "in ";
    text += info.dli_sname ? Demangled(info.dli_sname) + "+" + std::to_string(look - reinterpret_cast<uintptr_t>(info.dli_saddr))
                           : std::string("??");
    if (info.dli_fname) text += std::string(" (") + info.dli_fname + ")";
    return text;
}

std::string FramesText(const std::vector<uintptr_t>& frames) {
    std::string text;
    for (size_t i = 0; i < frames.size() && frames[i] != 0; ++i) {
        char head[48];
        std::snprintf(head, sizeof head, "    #%zu 0x%llx ", i, static_cast<unsigned long long>(frames[i]));
        text += head + FrameName(frames[i], i > 0) + "\n";
    }
    return text;
}

// Asks the thread for its walk and waits a moment for it.
bool AskForStack(pid_t tid, StackSlot* slot, int signal) {
    slot->done.store(false);
    slot->tid.store(tid, std::memory_order_release);
    g_asked.store(slot, std::memory_order_release);
    if (syscall(SYS_tgkill, getpid(), tid, signal) != 0) return false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!slot->done.load(std::memory_order_acquire)) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The calling thread's own walk.
std::vector<uintptr_t> OwnFrames(StackSlot* slot) {
    slot->count = 0;
    Walk walk{slot};
    _Unwind_Backtrace(Step, &walk);
    return std::vector<uintptr_t>(slot->frames, slot->frames + slot->count);
}

}  // namespace

std::string SoakThreadStacks(const std::map<pid_t, std::string>& roles) {
    const int signal = SIGRTMIN + 6;
    struct sigaction action {};
    action.sa_sigaction = OnStackSignal;
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&action.sa_mask);
    if (sigaction(signal, &action, nullptr) != 0) return "The threads' stacks: no signal to ask them with\n";
    // The unwinder's first use loads what it needs, which a handler must not.
    StackSlot* self = &g_slots[0];
    const std::vector<uintptr_t> own = OwnFrames(self);

    const pid_t ownTid = OwnTid();
    const std::vector<pid_t> tids = ProcessThreads();
    std::string text = "The threads' stacks (" + std::to_string(tids.size()) + " threads):\n";
    size_t next = 1;
    for (pid_t tid : tids) {
        const auto role = roles.find(tid);
        text += "  thread " + std::to_string(tid) + " \"" + ThreadComm(tid) + "\"" +
                (role != roles.end() ? " (" + role->second + ")" : "") + ":\n";
        if (tid == ownTid) {
            text += "    (this report)\n" + FramesText(own);
            continue;
        }
        if (next >= kMostThreads) {
            text += "    (not asked: too many threads)\n";
            continue;
        }
        StackSlot* slot = &g_slots[next++];
        text += AskForStack(tid, slot, signal) ? FramesText(FramesOf(*slot))
                                               : "    (no answer: gone, or the signal blocked or unanswered)\n";
    }
    // The handler stays: a thread that answers late must not meet the
    // signal's default, which ends the process.
    g_asked.store(nullptr, std::memory_order_release);
    return text;
}

bool SoakStacksNameLines() { return __sanitizer_symbolize_pc != nullptr; }
