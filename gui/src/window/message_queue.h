// The message queues of the GUI threads, the thread records that find them,
// the thread table and the timer slots as the window manager's modules see
// them. The exported calls are in window.h.
#pragma once

#include <pthread.h>
#include <semaphore.h>
#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "gdi.h"
#include "window.h"

// ---- Hash tables -------------------------------------------------------------

enum : uint32_t {
    HASHTABLE_USE_MUTEX = 0x1,   // every operation holds the table's mutex
    HASHTABLE_OWN_BUCKETS = 0x2, // the table allocated its bucket array
};

typedef uint32_t (*HashFunc)(uintptr_t key);
// Non-zero when the two keys are equal.
typedef int (*HashCompareFunc)(uintptr_t a, uintptr_t b);

struct HashNode {
    uintptr_t key;
    void* value;
    HashNode* next;
};

struct HashTable {
    uint32_t flags;
    HashNode** buckets;
    uint32_t bucketCount;
    uint32_t entryCount;
    HashFunc hash;
    HashCompareFunc compare;
    pthread_mutex_t mutex;
};

// buckets NULL: the table allocates (and owns) bucketCount buckets, 32 for 0.
// hash NULL is the identity, compare NULL plain equality. NULL when memory
// runs out.
HashTable* HashTableCreate(HashNode** buckets, uint32_t bucketCount, BOOL useMutex,
                           HashFunc hash, HashCompareFunc compare);
// An existing key takes the new value; 0 on success, -1 without memory.
int HashTableInsert(HashTable* table, uintptr_t key, void* value);
void* HashTableLookup(HashTable* table, uintptr_t key);
// 1 when the key was there, else 0.
int HashTableRemove(HashTable* table, uintptr_t key);
void HashTableDestroy(HashTable* table);

// ---- Records reached from other threads --------------------------------------------
// A thread that looks a window up and then reads its record or its queue
// (posting, notifying, sending, answering a sender) does so inside a use
// section. Whoever frees a record or a queue another thread may have found
// first calls WaitForWindowUsers, which returns once every section begun
// before it has ended; lookups made after it see the handle gone.
// Sections nest on a thread; inside one a thread takes only queue mutexes,
// the notify-node heap and semaphores, and never calls a window procedure or
// waits. WaitForWindowUsers must not be called inside a section.
class WindowUseSection {
public:
    WindowUseSection();
    ~WindowUseSection();
    WindowUseSection(const WindowUseSection&) = delete;
    WindowUseSection& operator=(const WindowUseSection&) = delete;
};
void WaitForWindowUsers();

// ---- Message queues ------------------------------------------------------------
// One queue per GUI thread. Its mutex guards every field; the owner thread
// holds it only while choosing a message, never while waiting or
// dispatching. The semaphore is a wake-up signal, not a count: a thread
// about to wait counts itself in `sleepers` under the mutex, and a producer
// posts the semaphore only for the waits it finds counted there (taking
// them), so a stream of posts to a thread that is busy posts nothing. The
// owner looks at every source again after each wake and takes everything
// waiting before it counts itself in again.

enum : uint32_t {
    QS_QUIT = 0x80000000,
    QS_POSTMSG = 0x40000000,
    QS_SYNCMSG = 0x20000000,
    QS_NOTIFYMSG = 0x10000000,
    QS_PAINT = 0x02000000,
};

inline constexpr int DEF_MSGQUEUE_LEN = 64;

// A notify message waiting in a queue, or a refresh request.
struct QMSG {
    Message msg;
    QMSG* next;
};

// A message sent from another thread; lives in the sender's frame until it
// is answered (AnswerSyncMessage), after which nobody touches it. A sender
// that is a GUI thread waits on its own queue, serving what is sent to it
// meanwhile (so two GUI threads sending to each other do not deadlock); any
// other sender waits on the record's semaphore.
struct SyncMessage {
    Message msg;          // hwnd, message, wParam, lParam
    LRESULT result;       // -2 until dispatched
    sem_t semaphore;      // the sender waits on it when waiter is NULL
    SyncMessage* next;
    MessageQueue* waiter; // the sending GUI thread's queue, or NULL
    bool answered;        // under the waiter's mutex
};

// Stores the result and releases the sender; the record is the sender's
// again from here on. Takes no queue mutex but the waiter's.
void AnswerSyncMessage(SyncMessage* sync, LRESULT result);

// Whether the window's thread sleeps on its queue with nothing waiting
// there: it has done everything it was given (tests: the input helpers and
// the desktop have settled). A thread that waits for the answer to a send
// sleeps too; the thread it waits on is then busy.
bool QueueOwnerAsleep(HWND hwnd);

struct MessageQueue {
    uint32_t state;
    pthread_mutex_t mutex;
    sem_t semaphore;
    QMSG* notifyHead;
    QMSG* notifyTail;
    SyncMessage* syncHead;
    SyncMessage* syncTail;
    Message* ring;
    int32_t ringLength;
    int32_t readPos;
    int32_t writePos;
    uint32_t timerMask;  // bit i: timer slot i fired; the desktop's holds 1 per beat
    int32_t quitCount;
    // A thread's queue outlives its thread record while main-window records
    // still name it: closed when the record goes (the thread is gone; every
    // producer is refused from then on), freed with the last record.
    int32_t windowRefs;
    bool closed;
    bool orphaned;  // its thread record is gone: the last reference frees it
    int32_t sleepers;  // waits on the semaphore that no producer has ended yet
    // Raised by every producer with TakeQueueSleepers (under the mutex, by
    // atomic_ref): an owner about to wait watches it for a moment first.
    uint32_t activity;
    // The posted messages the owner took out of the ring in one pass (the
    // ring's length of entries), handed out one by one without the mutex.
    // They still count against the ring's room, and cancelling, peeking and
    // the pending test see them as the oldest posted messages. batchEnd is
    // set by the owner under the mutex; batchNext is written by the owner
    // alone and read by atomic_ref. Each entry is claimed once by swapping
    // its hwnd (atomic_ref) for a taken mark: by the owner's fetch, a peek
    // that removes it, or a cancelling that marks it HWND_INVALID.
    Message* batch;
    int32_t batchEnd;
    int32_t batchNext;
    // The queue owes the desktop an input it was given (input_gate.cpp);
    // written under the mutex, read by its owner with atomic_ref.
    bool inputOwed;
};

// ---- Input in its turn (input_gate.cpp) ----------------------------------------
// The desktop routes the next key, button or move only when every queue the
// input before it reached has settled: its owner fetched with nothing
// sent, notified or posted left to take.

// Key and mouse messages the desktop holds until their turn.
bool IsGatedInput(int message);
// Whether what the calling thread posts now carries an input on: it is the
// desktop routing one, or a thread whose own queue owes one. Asked before
// the target queue's mutex is taken.
bool CallerCarriesInput();
// By such a producer under the queue's mutex, having added to it: the queue
// owes the input (the desktop's queue never does).
void MarkInputOwedLocked(MessageQueue* queue);
// By the owner under its mutex, finding nothing queued: clears the debt;
// true when it was the last one, and the desktop must then be told
// (TellDesktopInputSettled, with no queue mutex held).
bool SettleOwedInputLocked(MessageQueue* queue);
void TellDesktopInputSettled();
// Desktop thread: routes an input message now or holds it for its turn;
// routes what is held while nothing is owed.
void GateDesktopInput(const Message& msg);
void RouteHeldInput();
// What the desktop holds, and whether a queue owes it (tests: input has
// settled when neither).
int DesktopHeldInput();
bool DesktopInputOwed();
// A copy of the events held, the oldest first, and the count of queues that
// owe an input (any thread: a report of a hang tells them; the actions owed
// are told by InputActionOwed).
std::vector<Message> DesktopHeldInputList();
int DesktopQueuesOwing();
// A new session: nothing held, nothing owed.
void ResetInputGate();
// Desktop thread, at every message: input that has waited longer than the
// limit for a thread that never settles (a screen stuck, a helper thread
// gone astray) or an action never carried out goes on, with a line, rather
// than leave every screen deaf.
void CheckHeldInputAge();
// The limit, 60 s; tests set it lower.
extern std::atomic<int> g_inputTurnLimitMs;
// Actions an input asks for that another thread carries out by itself.
enum class InputAction : unsigned {
    OutputSwitch,  // a Yes to the output question; the refresh step switches
};
// By the thread that asks for the action: when it carries input, the input
// owes its turn until the action is settled (true); else nothing is owed.
bool OweInputAction(InputAction action);
bool InputActionOwed(InputAction action);
// The action done, refused or dropped: its debt is over (the desktop is
// told when nothing else is owed). Nothing when it is not owed.
void SettleInputAction(InputAction action);
// Posts the message that finishes an owed action on the thread that owns
// hwnd: that queue owes the input from then on, and the action is settled.
// PostMessage's result; nothing is settled when the post fails.
int PostInputAction(HWND hwnd, int message, WPARAM wParam, LPARAM lParam, InputAction action);
// Told of every input message as it reaches the desktop, before it waits for
// its turn (desktop thread; tests see a burst arrive while a screen is busy).
using InputArrivalHook = void (*)(const Message& msg);
extern std::atomic<InputArrivalHook> g_inputArrivalHook;

// Sets state bits of a queue whose owner reads them without the mutex;
// producers call it under the mutex.
void RaiseQueueState(MessageQueue* queue, uint32_t bits);

struct ThreadInfo {
    MessageQueue* queue;
    pthread_t thread;
    HWND firstMainWin;  // hosts the thread's other main windows
    pid_t tid;          // the kernel's id of the thread, as a stack dump names it
    // The window and message of the send the thread waits on now (the
    // innermost while sends nest), NULL when none: written by the thread,
    // read by a report of the threads (atomic_ref).
    HWND sendingTo;
    int32_t sendingMessage;
};

// Notify nodes of every queue and the refresh queue.
extern BlockDataHeap g_freeQMSGList;
BOOL InitFreeQMSGList();
void DestroyFreeQMSGList();

// From thread id to ThreadInfo; created while the desktop starts.
extern HashTable* g_threadTable;
BOOL InitThreadTable();
void TerminateThreadTable();
// The queues of the threads the table lists, gathered under its mutex.
std::vector<MessageQueue*> ListedThreadQueues();

// The desktop thread's record and queue, which lookups find without the
// table; set by the desktop thread at its start (then
// InvalidateThreadInfoCache).
extern ThreadInfo* g_desktopThreadInfo;
extern MessageQueue* g_desktopQueue;

// 1 on success; 0 when the ring cannot be allocated (nothing is kept).
int InitMsgQueue(MessageQueue* queue, int length);
void DestroyMsgQueue(MessageQueue* queue);
// The calling thread's new record with its queue, entered in the table;
// NULL when anything fails (nothing is left allocated).
ThreadInfo* NewThreadInfo();
// Removes the record and closes its queue: what waits in it is dropped and
// its waiting senders get -2. The queue itself is freed now, or with the
// last main-window record that still names it.
void FreeThreadInfo(ThreadInfo* info);
// A main-window record taking and giving back its queue. Giving back the
// last reference of a queue whose thread record is gone frees it.
void RetainMsgQueue(MessageQueue* queue);
void ReleaseMsgQueue(MessageQueue* queue);
ThreadInfo* GetThreadInfo(pthread_t thread);
// GetThreadInfo of the calling thread, remembered per thread until a record
// comes or goes.
ThreadInfo* GetCallerThreadInfo();
// Call after changing g_desktopThreadInfo.
void InvalidateThreadInfoCache();
// The lookups below read records: callers on other threads than the
// window's own hold a WindowUseSection while they use the result.
MessageQueue* GetWindowMsgQueue(HWND hwnd);
// The same for a live window or a destroyed main window whose record still
// stands (cancelling, quitting and killing timers accept those).
MessageQueue* GetOwnerMsgQueue(HWND hwnd);

// Under the queue's mutex, by a producer that has just added something: the
// waits it must end (taken, so no other producer ends them too). Post them
// with PostQueueWakes once the mutex is given back.
int TakeQueueSleepers(MessageQueue* queue);
void PostQueueWakes(MessageQueue* queue, int wakes);
// Both, for a producer whose change was made in a section of its own: takes
// the mutex to find the waits.
void WakeMsgQueue(MessageQueue* queue);
// By the queue's owner, under its mutex, having found nothing to take:
// counts the wait in, gives the mutex back and waits for a producer.
void SleepOnMsgQueue(MessageQueue* queue);
// The queue's activity count, read without the mutex.
uint32_t QueueActivity(MessageQueue* queue);
// By the owner, without the mutex: watches the activity count for a few
// microseconds; true when it moved from `seen` (something arrived). A
// stream of posts keeps the owner from sleeping, so it costs no wake.
bool AwaitQueueActivity(MessageQueue* queue, uint32_t seen);
// The posted-ring insertion (mouse moves to the desktop coalesced), under
// the queue's mutex; wakes the queue unless wake is FALSE. 0, -2 (full) or
// -1 (the queue is closed: its thread is gone).
int InsertPostedMessage(MessageQueue* queue, const Message& msg, BOOL wake);
// Calls the window's procedure on the calling thread; -1 for a handle that
// is not a live window or a window without a procedure.
LRESULT CallWindowProcDirect(HWND hwnd, int message, WPARAM wParam, LPARAM lParam);

// The window the queue's paint search starts from after the thread's own
// windows: the first full-screen main window of the other output's z-order
// list (zorder.cpp; it takes g_zorderLock inside the queue's mutex, which
// the lock order allows).
HWND GetOtherFullScreenWindow(int dispId);

// ---- Timers ----------------------------------------------------------------------

inline constexpr int MAX_TIMERS = 32;

struct TimerSlot {
    HWND hwnd;
    int32_t id;
    uint32_t period;  // in 100 ms beats
    uint32_t count;   // beats since it last fired or was reset
};

extern TimerSlot* g_timerSlots[MAX_TIMERS];
extern pthread_mutex_t g_timerLock;

// The window and id of an installed slot; NULL and 0 for a free one.
HWND GetTimerWindow(int slot);
int GetTimerId(int slot);
// Advances every timer by `units` beats and marks the fired ones.
void DispatchTimers(uint32_t units);

// One timer-thread cycle: the tick, the refresh step every 6th tick and the
// desktop beat every 10th. The thread calls it every 10 ms; tests call it
// to advance time.
void TimerTick();
// Starts the timer thread; returns once it runs. 0 when it cannot start.
int StartTimerThread();
// Stops the thread (flag and join, so no lock is left held); the slots stay.
void StopTimerThread();
// Stops the thread, then frees every slot.
void TerminateTimer();

// The refresh queue's step, run on the timer thread every 60 ms (window.h).
int HandleRefreshMsgs();
// 1 while a paint put off for want of a DC waits for the next refresh step:
// the paint search passes such a window by. Caller holds the region's mutex.
BOOL IsPaintDeferred(const InvalidRegionInfo* inv);

// Every message a window procedure or the desktop was given, on any thread,
// since the process started (a watchdog's sign of life).
extern std::atomic<uint64_t> g_messagesHandled;

// ---- The threads' state, for the report of a hang (thread_report.cpp) ----------
// Lines on every GUI thread (the desktop first): its kernel id, the send
// it waits on (the window's caption and thread), whether its queue owes
// the desktop an input and what waits there, and its main windows'
// captions; and the input the desktop holds. It takes no lock that it
// cannot have within a moment (a lock held for good is named instead), so
// it can be asked while the threads are stuck, from any thread but a GUI
// thread's window procedure.
std::string DescribeGuiThreads();
