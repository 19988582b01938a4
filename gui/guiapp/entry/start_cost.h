// What a start cost its process until its first frame, said on the standard
// output as "Processor time to the first frame: <n> ns, page faults: <n>":
// the program says it with SVTGUI_EXIT_AFTER_FIRST_FRAME=1, and so does the
// SDL2 program a benchmark runs beside it (bench/sdl_first_frame.cpp).
#pragma once

#include <sys/resource.h>

#include <cstdio>

// Every thread's, those that ended too; nothing when it cannot be read.
inline void PrintStartCost() {
    rusage used{};
    if (getrusage(RUSAGE_SELF, &used) != 0) return;
    const long long seconds = static_cast<long long>(used.ru_utime.tv_sec) + used.ru_stime.tv_sec;
    const long long micros = static_cast<long long>(used.ru_utime.tv_usec) + used.ru_stime.tv_usec;
    std::printf("Processor time to the first frame: %lld ns, page faults: %ld\n",
                seconds * 1000000000 + micros * 1000, used.ru_minflt + used.ru_majflt);
}
