// Every thread's stack, for the report of a run that stands still
// (SoakThreadStacks, soak.h). No debugger is at hand where CI runs the soak:
// each thread of the process is sent a signal in turn, and its handler
// walks its own stack (the unwinder of the exceptions, from the point the
// signal interrupted, through the system library's frames without frame
// pointers too) into a slot of its own. The frames are named afterwards, on
// the asking thread: by the sanitizer's symbolizer where one is linked
// (function, file and line), else by the dynamic symbols.
//
// A thread that does not answer within a moment (a library's thread that
// blocks every signal, one stuck in the kernel, a handler that waits for a
// lock the thread's own interrupted code holds) is read from outside: a
// child process stops it a moment by ptrace, takes its registers and copies
// its stack into its own copy of the address space (the child is a fork,
// so the code, its unwind tables and the stack's place are the same), and
// walks it there with the same unwinder, from a signal frame whose saved
// registers are the stopped thread's. Where ptrace is refused, the thread's
// state and the system call it waits in are read from /proc, so a report
// always says where each thread is.
#include <cxxabi.h>
#include <dirent.h>
#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <ucontext.h>
#include <unistd.h>
#include <unwind.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <span>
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

// ---- A thread read from outside ---------------------------------------------

// The first line of a file of /proc, without its end of line.
std::string ProcLine(pid_t tid, const char* name) {
    std::ifstream in("/proc/self/task/" + std::to_string(tid) + "/" + name);
    std::string line;
    std::getline(in, line);
    return line;
}

// "state S (sleeping) in futex_wait_queue, system call 202": the kernel's
// view of a thread, which needs nothing of the thread; with `pc`, the
// place in the program the call was made from.
std::string KernelView(pid_t tid, bool pc) {
    const std::string stat = ProcLine(tid, "stat");
    const size_t close = stat.rfind(')');  // the name in parentheses may hold anything
    if (close == std::string::npos || close + 2 >= stat.size()) return "gone";
    static constexpr struct {
        char code;
        const char* text;
    } kStates[] = {{'R', "running"}, {'S', "sleeping"}, {'D', "in an uninterruptible wait"}, {'T', "stopped"},
                   {'t', "stopped by a tracer"}, {'Z', "ended"}, {'X', "ended"}};
    const char code = stat[close + 2];
    std::string text = std::string("state ") + code;
    for (const auto& state : kStates)
        if (state.code == code) text += std::string(" (") + state.text + ")";
    const std::string wchan = ProcLine(tid, "wchan");
    if (!wchan.empty() && wchan != "0") text += " in " + wchan;
    // "number arguments... stack pc", "-1 stack pc" in the kernel outside a
    // call, or "running".
    const std::string call = ProcLine(tid, "syscall");
    if (call.empty() || call == "running") return text;
    const std::string number = call.substr(0, call.find(' '));
    if (number != "-1") text += ", system call " + number;
    const size_t last = call.rfind(' ');
    const uintptr_t at = last == std::string::npos ? 0 : std::strtoull(call.c_str() + last + 1, nullptr, 16);
    if (pc && at != 0) {
        char hex[32];
        std::snprintf(hex, sizeof hex, " at 0x%llx ", static_cast<unsigned long long>(at));
        text += hex + FrameName(at, false);
    }
    return text;
}

// What the child sends back for each thread: its walk, or why there is none.
struct OutsideRecord {
    pid_t tid;
    int failedStep;  // 0: the walk is there; else the step (kOutsideSteps) that failed
    int error;       // its errno
    int count;
    uintptr_t interrupted;
    uintptr_t frames[kMostFrames];
};

const char* const kOutsideSteps[] = {"", "attach", "stop", "registers", "stack copy", "walk", "this machine"};
enum OutsideStep { kWalked, kAttach, kStop, kRegisters, kStackCopy, kWalk, kMachine };

#if defined(__x86_64__) || defined(__aarch64__)
constexpr bool kOutsideReadable = true;

// The registers of the thread being walked, read by the child.
user_regs_struct g_outsideRegs;
OutsideRecord g_outsideRecord;

uintptr_t StackPointerOf(const user_regs_struct& r) {
#if defined(__x86_64__)
    return r.rsp;
#else
    return r.sp;
#endif
}

uintptr_t PcOf(const user_regs_struct& r) {
#if defined(__x86_64__)
    return r.rip;
#else
    return r.pc;
#endif
}

void PutRegisters(mcontext_t* m, const user_regs_struct& r) {
#if defined(__x86_64__)
    greg_t* g = m->gregs;
    g[REG_R8] = r.r8, g[REG_R9] = r.r9, g[REG_R10] = r.r10, g[REG_R11] = r.r11;
    g[REG_R12] = r.r12, g[REG_R13] = r.r13, g[REG_R14] = r.r14, g[REG_R15] = r.r15;
    g[REG_RDI] = r.rdi, g[REG_RSI] = r.rsi, g[REG_RBP] = r.rbp, g[REG_RBX] = r.rbx;
    g[REG_RDX] = r.rdx, g[REG_RAX] = r.rax, g[REG_RCX] = r.rcx, g[REG_RSP] = r.rsp;
    g[REG_RIP] = r.rip, g[REG_EFL] = r.eflags;
#else
    for (int i = 0; i < 31; ++i) m->regs[i] = r.regs[i];
    m->sp = r.sp, m->pc = r.pc, m->pstate = r.pstate;
#endif
}

// In the child: the signal frame's saved registers become the stopped
// thread's for the walk, so the unwinder goes on from where that thread
// stands; they are put back before the handler returns.
void OnOutsideSignal(int, siginfo_t*, void* context) {
    mcontext_t* m = &static_cast<ucontext_t*>(context)->uc_mcontext;
    const mcontext_t saved = *m;
    PutRegisters(m, g_outsideRegs);
    StackSlot slot;
    Walk walk{&slot};
    _Unwind_Backtrace(Step, &walk);
    g_outsideRecord.count = slot.count;
    for (int i = 0; i < slot.count; ++i) g_outsideRecord.frames[i] = slot.frames[i];
    *m = saved;
}

bool StoppedWithin(pid_t tid, std::chrono::milliseconds most) {
    const auto end = std::chrono::steady_clock::now() + most;
    for (;;) {
        int status = 0;
        const pid_t got = waitpid(tid, &status, __WALL | WNOHANG);
        if (got == tid) return WIFSTOPPED(status);
        if (got < 0 || std::chrono::steady_clock::now() > end) return false;
        const timespec nap{0, 1000 * 1000};
        nanosleep(&nap, nullptr);
    }
}

// The parent's mappings, read before the fork: the child allocates nothing.
struct Mapping {
    uintptr_t start, end;
};

std::vector<Mapping> ProcessMappings() {
    std::vector<Mapping> mappings;
    std::ifstream in("/proc/self/maps");
    std::string line;
    while (std::getline(in, line)) {
        char* rest = nullptr;
        const uintptr_t start = std::strtoull(line.c_str(), &rest, 16);
        if (!rest || *rest != '-') continue;
        mappings.push_back({start, static_cast<uintptr_t>(std::strtoull(rest + 1, nullptr, 16))});
    }
    return mappings;
}

// Copies the stopped thread's stack, from a little below its stack pointer
// (the red zone) to the end of its mapping, into the same place of this
// copy of the address space. The system call itself: the sanitizer's
// wrapper would check the copy against its marks of the parent's frames.
bool CopyStack(pid_t process, uintptr_t sp, std::span<const Mapping> mappings) {
    for (const Mapping& m : mappings) {
        if (sp < m.start || sp >= m.end) continue;
        const uintptr_t from = std::max(m.start, sp - 256);
        iovec local{reinterpret_cast<void*>(from), m.end - from};
        iovec remote = local;
        return syscall(SYS_process_vm_readv, static_cast<long>(process), &local, 1UL, &remote, 1UL, 0UL) ==
               static_cast<long>(m.end - from);
    }
    errno = EFAULT;
    return false;
}

OutsideRecord ReadOneFromOutside(pid_t process, pid_t tid, int signal, std::span<const Mapping> mappings) {
    g_outsideRecord = OutsideRecord{};
    g_outsideRecord.tid = tid;
    auto fail = [&](OutsideStep step) {
        g_outsideRecord.failedStep = step;
        g_outsideRecord.error = errno;
        return g_outsideRecord;
    };
    if (ptrace(PTRACE_SEIZE, tid, nullptr, nullptr) != 0) return fail(kAttach);
    if (ptrace(PTRACE_INTERRUPT, tid, nullptr, nullptr) != 0 || !StoppedWithin(tid, std::chrono::seconds(2)))
        return fail(kStop);  // the child's end lets it go
    iovec io{&g_outsideRegs, sizeof g_outsideRegs};
    const bool haveRegisters = ptrace(PTRACE_GETREGSET, tid, reinterpret_cast<void*>(NT_PRSTATUS), &io) == 0;
    const int registersError = errno;
    const bool copied = haveRegisters && CopyStack(process, StackPointerOf(g_outsideRegs), mappings);
    const int copyError = errno;
    ptrace(PTRACE_DETACH, tid, nullptr, nullptr);
    if (!haveRegisters) {
        errno = registersError;
        return fail(kRegisters);
    }
    if (!copied) {
        errno = copyError;
        return fail(kStackCopy);
    }
    g_outsideRecord.interrupted = PcOf(g_outsideRegs);
    raise(signal);
    if (g_outsideRecord.count == 0) return fail(kWalk);
    return g_outsideRecord;
}

// The child's work: each thread in turn, a record each down the pipe. Only
// system calls and the unwinder: another thread of the parent may have held
// the allocator's lock at the fork.
[[noreturn]] void ReadFromOutsideInChild(pid_t parent, std::span<const pid_t> tids, std::span<const Mapping> mappings,
                                         int out) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    const int signal = SIGRTMIN + 7;
    struct sigaction action {};
    action.sa_sigaction = OnOutsideSignal;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    for (const pid_t tid : tids) {
        const OutsideRecord record = ReadOneFromOutside(parent, tid, signal, mappings);
        const char* at = reinterpret_cast<const char*>(&record);
        for (size_t left = sizeof record; left > 0;) {
            const ssize_t wrote = write(out, at, left);
            if (wrote <= 0) _exit(1);
            at += wrote;
            left -= static_cast<size_t>(wrote);
        }
    }
    _exit(0);
}
#else
constexpr bool kOutsideReadable = false;
[[noreturn]] void ReadFromOutsideInChild(pid_t, std::span<const pid_t>, std::span<const Mapping>, int) { _exit(1); }
#endif

// The child's records as they come, until each thread has one or the time
// is up.
std::map<pid_t, OutsideRecord> ReadRecords(int from, size_t count, std::chrono::steady_clock::time_point end) {
    std::map<pid_t, OutsideRecord> records;
    OutsideRecord record;
    size_t have = 0;
    while (records.size() < count) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        pollfd in{from, POLLIN, 0};
        if (left.count() <= 0 || poll(&in, 1, static_cast<int>(left.count())) <= 0) break;
        const ssize_t got = read(from, reinterpret_cast<char*>(&record) + have, sizeof record - have);
        if (got <= 0) break;
        have += static_cast<size_t>(got);
        if (have < sizeof record) continue;
        records[record.tid] = record;
        have = 0;
    }
    return records;
}

// The walks of the threads that did not answer, by a child process; a
// record that says why for each the child could not walk, none for those
// it did not come to in time (it is ended then).
std::map<pid_t, OutsideRecord> ReadFromOutside(const std::vector<pid_t>& tids) {
    if (tids.empty()) return {};
    if (!kOutsideReadable) {
        std::map<pid_t, OutsideRecord> records;
        for (pid_t tid : tids) records[tid] = OutsideRecord{tid, kMachine, 0, 0, 0, {}};
        return records;
    }
    const std::vector<Mapping> mappings = ProcessMappings();
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) return {};
    const pid_t parent = getpid();
    // Where the kernel lets a process be traced only by its ancestors
    // (Yama), the child needs the parent's leave; elsewhere the call fails
    // and changes nothing.
    prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        ReadFromOutsideInChild(parent, tids, mappings, pipeEnds[1]);
    }
    close(pipeEnds[1]);
    std::map<pid_t, OutsideRecord> records;
    if (child > 0) {
        // Each thread may take the child a stop's wait and a stack's copy.
        records = ReadRecords(pipeEnds[0], tids.size(),
                              std::chrono::steady_clock::now() + std::chrono::seconds(3) * static_cast<int>(tids.size()));
        if (records.size() < tids.size()) kill(child, SIGKILL);
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }
    prctl(PR_SET_PTRACER, 0, 0, 0, 0);
    close(pipeEnds[0]);
    return records;
}

// A thread that did not answer: its walk from outside, or where the kernel
// sees it.
std::string UnansweredText(pid_t tid, const std::map<pid_t, OutsideRecord>& outside) {
    const auto found = outside.find(tid);
    if (found != outside.end() && found->second.failedStep == kWalked) {
        const OutsideRecord& r = found->second;
        StackSlot slot;
        slot.count = r.count;
        slot.interrupted = r.interrupted;
        std::copy(r.frames, r.frames + r.count, slot.frames);
        return "    (no answer to the signal: read from outside, stopped a moment; " + KernelView(tid, false) + ")\n" +
               FramesText(FramesOf(slot));
    }
    std::string why = "the reader from outside did not come to it";
    if (found != outside.end())
        why = std::string("from outside: ") + kOutsideSteps[found->second.failedStep] +
              (found->second.error ? std::string(" failed, ") + std::strerror(found->second.error) : " failed");
    return "    (no stack: no answer to the signal, " + why + "; " + KernelView(tid, true) + ")\n";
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

    // Every thread is asked first, then those that did not answer are read
    // from outside at once, then the frames are named.
    const pid_t ownTid = OwnTid();
    const std::vector<pid_t> tids = ProcessThreads();
    std::map<pid_t, StackSlot*> answered;
    std::vector<pid_t> unanswered;
    size_t next = 1;
    for (pid_t tid : tids) {
        if (tid == ownTid) continue;
        // A slot each, never used again: a late answer writes into its own.
        StackSlot* slot = next < kMostThreads ? &g_slots[next++] : nullptr;
        if (slot && AskForStack(tid, slot, signal))
            answered[tid] = slot;
        else
            unanswered.push_back(tid);
    }
    // The handler stays: a thread that answers late must not meet the
    // signal's default, which ends the process.
    g_asked.store(nullptr, std::memory_order_release);
    const std::map<pid_t, OutsideRecord> outside = ReadFromOutside(unanswered);

    std::string text = "The threads' stacks (" + std::to_string(tids.size()) + " threads):\n";
    for (pid_t tid : tids) {
        const auto role = roles.find(tid);
        text += "  thread " + std::to_string(tid) + " \"" + ThreadComm(tid) + "\"" +
                (role != roles.end() ? " (" + role->second + ")" : "") + ":\n";
        if (tid == ownTid)
            text += "    (this report)\n" + FramesText(own);
        else if (const auto slot = answered.find(tid); slot != answered.end())
            text += FramesText(FramesOf(*slot->second));
        else
            text += UnansweredText(tid, outside);
    }
    return text;
}

bool SoakStacksNameLines() { return __sanitizer_symbolize_pc != nullptr; }
