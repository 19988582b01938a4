// Region operations: union and intersection of regions of hundreds of
// rectangles, rectangle clipping as device contexts do it, and circle
// regions, with the heap large enough for the block and at the 128 slots of
// the device contexts' heap (past which rectangles come from the general
// heap).
#include <benchmark/benchmark.h>

#include <vector>

#include "gdi.h"

namespace {

class Heap {
public:
    explicit Heap(uint32_t slots) { InitBlockDataHeap(&heap_, sizeof(ClipRect), slots); }
    ~Heap() { DestroyBlockDataHeap(&heap_); }
    Heap(const Heap&) = delete;
    Heap& operator=(const Heap&) = delete;
    BlockDataHeap* get() { return &heap_; }

private:
    BlockDataHeap heap_;
};

// A checkerboard of n x n cells of side 8 (every other cell set), shifted.
void Checkerboard(ClipRegion* rgn, int n, int dx, int dy) {
    EmptyClipRgn(rgn);
    for (int y = 0; y < n; ++y)
        for (int x = y % 2; x < n; x += 2) {
            const Rect r{dx + x * 8, dy + y * 8, dx + x * 8 + 8, dy + y * 8 + 8};
            AddClipRect(rgn, &r);
        }
}

int RectCount(const ClipRegion& rgn) {
    int n = 0;
    for (const ClipRect* r = rgn.head; r; r = r->next) ++n;
    return n;
}

template <BOOL (*Op)(ClipRegion*, const ClipRegion*, const ClipRegion*)>
void BM_SetOperation(benchmark::State& state) {
    Heap heap(static_cast<uint32_t>(state.range(1)));
    ClipRegion a, b, d;
    InitClipRgn(&a, heap.get());
    InitClipRgn(&b, heap.get());
    InitClipRgn(&d, heap.get());
    const int n = static_cast<int>(state.range(0));
    Checkerboard(&a, n, 0, 0);
    Checkerboard(&b, n, 4, 4);
    for (auto _ : state) {
        Op(&d, &a, &b);
        benchmark::DoNotOptimize(d.head);
    }
    state.counters["rects_a"] = RectCount(a);
    state.counters["rects_out"] = RectCount(d);
    state.SetItemsProcessed(state.iterations() * (RectCount(a) + RectCount(b)));
    EmptyClipRgn(&a);
    EmptyClipRgn(&b);
    EmptyClipRgn(&d);
}

// Arguments: cells per side (n x n / 2 rectangles), heap slots.
BENCHMARK(BM_SetOperation<UnionRegion>)
    ->Name("Union")
    ->Args({24, 4096})
    ->Args({24, 128})
    ->Args({40, 4096});
BENCHMARK(BM_SetOperation<ClipRgnIntersect>)
    ->Name("Intersect")
    ->Args({24, 4096})
    ->Args({24, 128})
    ->Args({40, 4096});
BENCHMARK(BM_SetOperation<SubtractRegion>)->Name("Subtract")->Args({24, 4096});

// What a device context does on every paint: a visible region of a few
// rectangles intersected with a rectangle and one rectangle excluded.
void BM_DCClip(benchmark::State& state) {
    Heap heap(128);
    ClipRegion visible, effective;
    InitClipRgn(&visible, heap.get());
    InitClipRgn(&effective, heap.get());
    const Rect screen{0, 0, 1024, 768}, win1{100, 100, 400, 300}, win2{600, 50, 900, 500};
    SetClipRgn(&visible, &screen);
    SubtractClipRect(&visible, &win1);
    SubtractClipRect(&visible, &win2);
    const Rect client{50, 60, 700, 600}, child{200, 200, 260, 240};
    for (auto _ : state) {
        ClipRgnCopy(&effective, &visible);
        IntersectClipRect(&effective, &client);
        SubtractClipRect(&effective, &child);
        benchmark::DoNotOptimize(effective.head);
    }
    EmptyClipRgn(&visible);
    EmptyClipRgn(&effective);
}
BENCHMARK(BM_DCClip);

void BM_CircleRegion(benchmark::State& state) {
    Heap heap(static_cast<uint32_t>(state.range(1)));
    ClipRegion rgn;
    InitClipRgn(&rgn, heap.get());
    const int r = static_cast<int>(state.range(0));
    for (auto _ : state) {
        InitCircleRegion(&rgn, 512, 384, r);
        benchmark::DoNotOptimize(rgn.head);
    }
    state.counters["rects"] = RectCount(rgn);
    EmptyClipRgn(&rgn);
}
BENCHMARK(BM_CircleRegion)->Args({300, 4096})->Args({300, 128})->Args({40, 128});

// The same circle built as the band walk would, one AddClipRect per span:
// the cost the in-place row union saves.
void BM_CircleByBandWalk(benchmark::State& state) {
    Heap heap(4096);
    ClipRegion rgn;
    InitClipRgn(&rgn, heap.get());
    std::vector<Rect> spans;
    CircleGenerator(
        &spans, 512, 384, static_cast<int>(state.range(0)),
        [](void* ctx, int x1, int x2, int y) {
            static_cast<std::vector<Rect>*>(ctx)->push_back({x1, y, x2 + 1, y + 1});
        });
    for (auto _ : state) {
        EmptyClipRgn(&rgn);
        for (const Rect& r : spans) AddClipRect(&rgn, &r);
        benchmark::DoNotOptimize(rgn.head);
    }
    EmptyClipRgn(&rgn);
}
BENCHMARK(BM_CircleByBandWalk)->Arg(300);

}  // namespace
