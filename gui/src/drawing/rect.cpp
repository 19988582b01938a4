// Rectangle arithmetic. Each function keeps its own edge rule (empty,
// touching, inverted rectangles), and callers rely on each one; nothing here
// allocates or keeps state.
#include <algorithm>
#include <utility>

#include "gdi.h"

// Only equal edges count as empty: an inverted rectangle such as {5, 0, 2, 4} yields FALSE here.
BOOL IsRectEmpty(const Rect* rc) { return rc->left == rc->right || rc->top == rc->bottom; }

BOOL EqualRect(const Rect* a, const Rect* b) {
    return a->left == b->left && a->top == b->top && a->right == b->right &&
           a->bottom == b->bottom;
}

void NormalizeRect(Rect* rc) {
    if (rc->left > rc->right) std::swap(rc->left, rc->right);
    if (rc->top > rc->bottom) std::swap(rc->top, rc->bottom);
}

// The first argument is the inner rectangle; shared edges still count as covered.
BOOL IsCovered(const Rect* a, const Rect* b) {
    return a->left >= b->left && a->top >= b->top && a->right <= b->right &&
           a->bottom <= b->bottom;
}

// dst is written even when the result is FALSE and may then be inverted. Rectangles that merely
// touch yield FALSE.
BOOL IntersectRect(Rect* dst, const Rect* a, const Rect* b) {
    const Rect r{std::max(a->left, b->left), std::max(a->top, b->top),
                 std::min(a->right, b->right), std::min(a->bottom, b->bottom)};
    *dst = r;
    return r.left < r.right && r.top < r.bottom;
}

// Unlike IntersectRect, touching counts: {0, 0, 5, 5} and {5, 0, 9, 5} give 5 <= 5 across and
// return TRUE.
BOOL DoesIntersect(const Rect* a, const Rect* b) {
    return std::max(a->left, b->left) <= std::min(a->right, b->right) &&
           std::max(a->top, b->top) <= std::min(a->bottom, b->bottom);
}

// Succeeds only when both share their left and right, or top and bottom, edges and overlap or
// touch along the other axis. Otherwise dst stays untouched, even if one rectangle lies strictly
// inside the other.
BOOL UnionRect(Rect* dst, const Rect* a, const Rect* b) {
    Rect A = *a, B = *b;
    NormalizeRect(&A);
    NormalizeRect(&B);
    if (A.left == B.left && A.right == B.right) {
        if (A.top <= B.top && B.top <= A.bottom) {
            *dst = {A.left, A.top, A.right, std::max(A.bottom, B.bottom)};
            return TRUE;
        }
        if (B.top <= A.top && A.top <= B.bottom) {
            *dst = {A.left, B.top, A.right, std::max(A.bottom, B.bottom)};
            return TRUE;
        }
        return FALSE;
    }
    if (A.top == B.top && A.bottom == B.bottom) {
        if (A.left <= B.left && B.left <= A.right) {
            *dst = {A.left, A.top, std::max(A.right, B.right), A.bottom};
            return TRUE;
        }
        if (B.left <= A.left && A.left <= B.right) {
            *dst = {B.left, A.top, std::max(A.right, B.right), A.bottom};
            return TRUE;
        }
    }
    return FALSE;
}

// An empty rectangle still stretches the box to its position.
void GetBoundRect(Rect* dst, const Rect* a, const Rect* b) {
    Rect A = *a, B = *b;
    NormalizeRect(&A);
    NormalizeRect(&B);
    *dst = {std::min(A.left, B.left), std::min(A.top, B.top), std::max(A.right, B.right),
            std::max(A.bottom, B.bottom)};
}

// dst needs room for four pieces. Cutting {2, 3, 6, 7} from {0, 0, 10, 10} gives {0, 0, 10, 3},
// {0, 7, 10, 10}, {0, 3, 2, 7} and {6, 3, 10, 7}; a fully covered src gives 0.
int SubtractRect(Rect* dst, const Rect* src, const Rect* cut) {
    Rect S = *src;
    const Rect K = *cut;
    if (!DoesIntersect(&S, &K)) {
        dst[0] = S;
        return 1;
    }
    int n = 0;
    if (K.top > S.top) {
        dst[n++] = {S.left, S.top, S.right, K.top};
        // Trimming S limits the side pieces to the rows left over, so they don't overlap the top
        // piece.
        S.top = K.top;
    }
    if (K.bottom < S.bottom) {
        dst[n++] = {S.left, K.bottom, S.right, S.bottom};
        S.bottom = K.bottom;
    }
    if (K.left > S.left) dst[n++] = {S.left, S.top, K.left, S.bottom};
    if (K.right < S.right) dst[n++] = {K.right, S.top, S.right, S.bottom};
    return n;
}
