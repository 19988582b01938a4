// The "ListView" control's model and messages: columns, rows and their
// tree, cells, check marks, sorting, finding and folding, on a scroll view
// whose rows carry the list view's items.
//
// No locks: a list view's records belong to its control and run on its
// thread; the shared pictures and flags are the GUI thread's.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "config.h"
#include "control.h"
#include "controls/control_classes.h"
#include "controls/listview_internal.h"
#include "gdi.h"
#include "graphics.h"
#include "text.h"
#include "window.h"

// Keeps a ring of columns and, for a row, an item with a ring of cells in column order; the items
// also form a tree under a root record that has no row. The row list gives the display order and
// frees items through DestroyRow, so tree links and counts must change together with it.
// ListViewCtrlProc handles creation, destruction and painting and sends other messages to
// Dispatch, which tries ModelMessage, LvInput and the settings before the scroll view. A column's
// position, its x and the cells' column numbers have to stay in step when columns come and go.
uint32_t g_listViewDlgCode = kListDlgCode;
const Bitmap* g_lvFoldBitmap = nullptr;
const Bitmap* g_lvUnfoldBitmap = nullptr;
const Bitmap* g_lvCheckBitmap = nullptr;
int g_lvCaretShown = 0;

namespace {

constexpr int kWecHilightNormal = 35;
constexpr int kWecHilightLostFocusLv = 37;
constexpr int kWec3DBoxLight = 24;
constexpr uint32_t kComboStyle = STYLE_VISIBLE | 0x40000000u | 3;

// ---- Rings ----

void RingInit(ListViewLink* head) { head->next = head->prev = head; }

// Passing the ring's head as at appends, since the head's prev is the last node; in an empty ring
// that is the head itself. at->prev is read twice before it is overwritten, so the order of the
// lines matters.
void RingLinkBefore(ListViewLink* node, ListViewLink* at) {
    node->next = at;
    node->prev = at->prev;
    at->prev->next = node;
    at->prev = node;
}

// The node's own links become null, so a loop that unlinks while walking has to fetch the next
// node first, as RemoveCellInEveryRow does.
void RingUnlink(ListViewLink* node) {
    node->prev->next = node->next;
    node->next->prev = node->prev;
    node->next = node->prev = nullptr;
}

// The ring node at position index, or the head when the ring is shorter.
ListViewLink* RingAt(ListViewLink* head, int index) {
    ListViewLink* e = head->next;
    // An index equal to the ring's length yields the head, so RingLinkBefore with that result
    // appends: this is how a new last column or cell gets its place.
    for (; e != head && index > 0; e = e->next) --index;
    return e;
}

// The cast works because the link sits at the start of the record. A ring's head is not such a
// record, so callers compare with the head before they convert.
ListViewColumn* AsColumn(ListViewLink* l) { return reinterpret_cast<ListViewColumn*>(l); }
ListViewSubItem* AsCell(ListViewLink* l) { return reinterpret_cast<ListViewSubItem*>(l); }

int DefaultTextCompare(const char* a, const char* b, size_t) { return std::strcmp(a, b); }

ItemList* Rows(ListViewData* d) { return &d->svdata.ilist; }
ScrolledData* Area(ListViewData* d) { return &d->svdata.scrdata; }

// ---- Cells and items ----
//
// A row's item, the cells it is made with and a short text for each of them
// take one block: a list of thousands of rows would otherwise make five to
// nine small blocks a row. The block is
//     RowBlock | ListViewItem | ListViewSubItem[cells] | char[cells][kInlineText]
// A cell inserted later (a new column) and a text of kInlineText bytes or
// more take blocks of their own.

constexpr size_t kInlineText = 32;

struct RowBlock {
    size_t cells;  // the cells made with the item, after it in the block
};
// The parts of a block follow each other without padding, so these sizes must keep the item and
// the first cell aligned.
static_assert(sizeof(RowBlock) % alignof(ListViewItem) == 0 && sizeof(ListViewItem) % alignof(ListViewSubItem) == 0);

// Steps back from the item to the header in front of it. This holds for items made by NewItem; the
// root record has no such header and must not come here.
RowBlock* BlockOf(ListViewItem* item) { return reinterpret_cast<RowBlock*>(item) - 1; }
ListViewSubItem* BlockCells(ListViewItem* item) { return reinterpret_cast<ListViewSubItem*>(item + 1); }
char* BlockTexts(ListViewItem* item) { return reinterpret_cast<char*>(BlockCells(item) + BlockOf(item)->cells); }

// Compares addresses as integers, because ordering pointers into different blocks has no defined
// result in C++. The end is exclusive, so a row made without cells has nothing in range, and a
// null text is in no block either.
bool InRange(const void* p, const void* begin, const void* end) {
    const auto a = reinterpret_cast<uintptr_t>(p);
    return a >= reinterpret_cast<uintptr_t>(begin) && a < reinterpret_cast<uintptr_t>(end);
}

bool IsBlockCell(ListViewItem* item, const ListViewSubItem* cell) {
    return InRange(cell, BlockCells(item), BlockCells(item) + BlockOf(item)->cells);
}

bool IsBlockText(ListViewItem* item, const char* text) {
    return InRange(text, BlockTexts(item), BlockTexts(item) + BlockOf(item)->cells * kInlineText);
}

// Sets the cell's text (a copy; NULL stands for ""); false when no memory is
// left, and the cell keeps its text.
bool SetCellText(ListViewItem* item, ListViewSubItem* cell, const char* text) {
    if (!text) text = "";
    const size_t n = std::strlen(text);
    char* room = nullptr;
    // A short text goes to the slot that belongs to the cell's place in the block, not to its
    // column number, so it stays right when columns are inserted or removed. Cell 3 starts at byte
    // 3 * 32 = 96. A text of 31 bytes still fits with its terminator, 32 need a block.
    if (n < kInlineText && IsBlockCell(item, cell)) {
        room = BlockTexts(item) + (cell - BlockCells(item)) * kInlineText;
    } else if (!(room = static_cast<char*>(std::malloc(n + 1)))) {
        return false;
    }
    // The text may be the cell's own: copied before the old one goes.
    std::memmove(room, text, n + 1);
    // The old text is freed only if it had a block of its own: a slot is part of the row's block,
    // and room itself may be the text just rewritten in place.
    if (cell->text != room && !IsBlockText(item, cell->text)) std::free(cell->text);
    cell->text = room;
    return true;
}

// A cell for a row that exists already, in a block of its own, which FreeCell recognises by its
// address. Its text stays null until SetCellText gives it one.
ListViewSubItem* NewCell(int column) {
    auto* cell = static_cast<ListViewSubItem*>(std::calloc(1, sizeof(ListViewSubItem)));
    if (cell) {
        cell->column = column;
        cell->textPixel = SysPixelIndex[16];
    }
    return cell;
}

// The cell's box goes with it, unless the application destroyed it already.
void FreeCell(HWND owner, ListViewItem* item, ListViewSubItem* cell) {
    if (cell->combo && IsControl(cell->combo) && cell->combo->Parent == owner) DestroyWindow(cell->combo);
    if (!IsBlockText(item, cell->text)) std::free(cell->text);
    if (!IsBlockCell(item, cell)) std::free(cell);
}

// The row's block goes last: FreeCell reads the cell count in its header to tell what was
// allocated separately, and the original cells and short texts lie inside it.
void FreeItem(HWND owner, ListViewItem* item) {
    ListViewLink* head = &item->cells;
    while (head->next != head) {
        ListViewLink* l = head->next;
        RingUnlink(l);
        FreeCell(owner, item, AsCell(l));
    }
    std::free(BlockOf(item));
}

// One zeroed block serves the whole row: with 3 columns it holds the header, the item, 3 cells and
// 96 bytes of text. Tree links and texts therefore start as null, and a failure leaves nothing to
// undo.
ListViewItem* NewItem(int cells) {
    const size_t n = static_cast<size_t>(std::max(cells, 0));
    const size_t bytes = sizeof(RowBlock) + sizeof(ListViewItem) + n * (sizeof(ListViewSubItem) + kInlineText);
    auto* block = static_cast<RowBlock*>(std::calloc(1, bytes));
    if (!block) return nullptr;
    block->cells = n;
    auto* item = reinterpret_cast<ListViewItem*>(block + 1);
    RingInit(&item->cells);
    ListViewSubItem* cell = BlockCells(item);
    for (size_t i = 0; i < n; ++i, ++cell) {
        cell->column = static_cast<int32_t>(i);
        cell->textPixel = SysPixelIndex[16];
        RingLinkBefore(&cell->link, &item->cells);
    }
    return item;
}

// The scroll view's destroy operation: a row takes its item with it.
void DestroyRow(HWND hwnd, ItemListItem* row) {
    if (ListViewItem* item = LvItemOf(row)) FreeItem(hwnd, item);
    row->addData = 0;
}

// A depth of -1 gives top-level rows depth 0, and the null row marks the record as one that is not
// displayed. The cell ring has to be initialised again because the assignment zeroes its links.
void ResetRoot(ListViewData* d) {
    d->root = ListViewItem{};
    RingInit(&d->root.cells);
    d->root.depth = -1;
    d->root.enabled = 1;
}

bool AncestorFolded(const ListViewItem* parent) {
    for (const ListViewItem* p = parent; p; p = p->parent)
        if (p->flags & LVIF_FOLD) return true;
    return false;
}

ListViewItem* RowItem(ListViewData* d, int position) {
    return LvItemOf(itemlist_getitem_byindex(Rows(d), position));
}

// The item lParam names, else the row at position wParam.
ListViewItem* Named(ListViewData* d, WPARAM wParam, LPARAM lParam) {
    if (lParam) return reinterpret_cast<ListViewItem*>(lParam);
    return RowItem(d, static_cast<int>(wParam));
}

// An item handle in wParam wins over the row number in info. Callers go on to read info->column
// even when a handle is given, so ModelMessage turns a null info away before they run.
ListViewItem* NamedByInfo(ListViewData* d, WPARAM wParam, const ListViewSubItemInfo* info) {
    if (wParam) return reinterpret_cast<ListViewItem*>(wParam);
    return info ? RowItem(d, info->row) : nullptr;
}

void SetContentWidth(HWND hwnd, ListViewData* d) {
    scrolled_set_cont_width(hwnd, Area(d), d->totalWidth);
    InvalidateRect(hwnd, nullptr, TRUE);
}

void InvalidateHeader(HWND hwnd, ListViewData* d) {
    Rect client{};
    GetClientRect(hwnd, &client);
    const Rect rc = {0, 0, client.right - client.left, d->headerHeight};
    InvalidateRect(hwnd, &rc, TRUE);
}

// ---- Columns ----

void InsertCellInEveryRow(ListViewData* d, int position, bool* failed) {
    *failed = false;
    ItemList* rows = Rows(d);
    for (ItemListItem* r = itemlist_get_next_item(rows, nullptr); r; r = itemlist_get_next_item(rows, r)) {
        ListViewItem* item = LvItemOf(r);
        ListViewSubItem* cell = NewCell(position);
        if (!cell) {
            *failed = true;
            return;
        }
        ListViewLink* at = RingAt(&item->cells, position);
        RingLinkBefore(&cell->link, at);
        // The cells from the insertion point on move up by one column: a cell inserted at 1 among
        // columns 0, 1, 2 turns the old 1 and 2 into 2 and 3.
        for (ListViewLink* l = at; l != &item->cells; l = l->next) ++AsCell(l)->column;
    }
}

// The cell at position in every row, stopping at the first row without one.
void RemoveCellInEveryRow(HWND hwnd, ListViewData* d, int position) {
    ItemList* rows = Rows(d);
    for (ItemListItem* r = itemlist_get_next_item(rows, nullptr); r; r = itemlist_get_next_item(rows, r)) {
        ListViewItem* item = LvItemOf(r);
        ListViewLink* l = RingAt(&item->cells, position);
        if (l == &item->cells) break;
        ListViewLink* next = l->next;
        RingUnlink(l);
        FreeCell(hwnd, item, AsCell(l));
        // The cells behind the removed one close the gap. next was saved before RingUnlink cleared
        // the links of the removed cell.
        for (; next != &item->cells; next = next->next) --AsCell(next)->column;
    }
}

LRESULT AddColumn(HWND hwnd, ListViewData* d, const ListViewColumnInfo* info) {
    if (!info) return -1;
    int pos = info->index;
    // A negative index, or one past the last column, appends.
    if (pos < 0 || pos >= d->columnCount) pos = d->columnCount;
    auto* col = static_cast<ListViewColumn*>(std::calloc(1, sizeof(ListViewColumn)));
    if (!col) return -1;
    // No width given means 62; a small one is raised to the minimum, so 4 becomes 10.
    col->width = info->width < 1 ? 62 : std::max(info->width, 10);
    if (info->text && !(col->text = strdup(info->text))) {
        std::free(col);
        return -1;
    }
    col->compare = info->compare;
    col->value = info->value;
    col->flags = info->flags;
    // ToggleCheckAll treats a state other than 1 as not checked, so the first toggle from here
    // checks the rows.
    col->checkState = 2;
    bool failed = false;
    // The rows get their cells before the column is linked or counted, so a failure leaves the
    // column ring and the widths as they were.
    InsertCellInEveryRow(d, pos, &failed);
    if (failed) {
        RemoveCellInEveryRow(hwnd, d, pos);
        std::free(col->text);
        std::free(col);
        return -1;
    }
    if (pos > 0) {
        const ListViewColumn* prev = LvColumnAt(d, pos - 1);
        col->x = prev->x + prev->width;
    }
    ListViewLink* at = RingAt(&d->columns.link, pos);
    // The columns from the insertion point on make room. With widths 50 and 60, inserting 20 at
    // position 1 puts the new column at x = 50 and moves the old one from 50 to 70. The new column
    // is linked afterwards, so it is not shifted itself.
    for (ListViewLink* l = at; l != &d->columns.link; l = l->next) AsColumn(l)->x += col->width;
    RingLinkBefore(&col->link, at);
    d->totalWidth += col->width;
    ++d->columnCount;
    SetContentWidth(hwnd, d);
    return 0;
}

void DeleteAllItems(HWND hwnd, ListViewData* d);

LRESULT DeleteColumn(HWND hwnd, ListViewData* d, int index) {
    ListViewColumn* col = LvColumnAt(d, index);
    if (!col) return -1;
    // The columns to the right move left while the link to them still exists; RingUnlink would cut
    // it.
    for (ListViewLink* l = col->link.next; l != &d->columns.link; l = l->next) AsColumn(l)->x -= col->width;
    // A press may still refer to this column, and the pointer would dangle after the free below.
    if (d->pressedColumn == col) d->pressedColumn = nullptr;
    d->totalWidth -= col->width;
    --d->columnCount;
    RingUnlink(&col->link);
    std::free(col->text);
    std::free(col);
    RemoveCellInEveryRow(hwnd, d, index);
    d->resizeColumn = -1;
    d->state &= ~LVST_RESIZING;
    SetContentWidth(hwnd, d);
    // Rows need at least one column: AddItem refuses to make one without, and here the rows go
    // with the last column.
    if (d->columnCount == 0) DeleteAllItems(hwnd, d);
    return 0;
}

LRESULT SetColumn(HWND hwnd, ListViewData* d, const ListViewColumnInfo* info) {
    ListViewColumn* col = info ? LvColumnAt(d, info->index) : nullptr;
    if (!col) return -1;
    if (info->text) {
        // The copy is made before the old title is freed, so a failure leaves the column unchanged
        // and a text that is the column's own title can still be read.
        char* copy = strdup(info->text);
        if (!copy) return -1;
        std::free(col->text);
        col->text = copy;
    }
    // The minimum of 10 applies here as well, but a width below 1 also gives 10 and not the 62
    // that AddColumn chooses.
    LvSetColumnWidth(d, col, info->width);
    col->value = info->value;
    col->flags = info->flags;
    SetContentWidth(hwnd, d);
    return 0;
}

// Copies at most textMax - 1 bytes and the terminator: textMax is the
// buffer's size.
void CopyOut(char* out, int size, const char* text) {
    if (!out || size < 1) return;
    const size_t n = std::min(std::strlen(text ? text : ""), static_cast<size_t>(size - 1));
    std::memcpy(out, text ? text : "", n);
    out[n] = '\0';
}

LRESULT GetColumn(ListViewData* d, int index, ListViewColumnInfo* info) {
    ListViewColumn* col = LvColumnAt(d, index);
    if (!col || !info) return -1;
    info->width = col->width;
    CopyOut(info->text, info->textMax, col->text);
    info->value = col->value;
    info->compare = col->compare;
    info->flags = col->flags;
    return 0;
}

LRESULT SetColumnText(HWND hwnd, ListViewData* d, const ListViewColumnInfo* info) {
    ListViewColumn* col = info ? LvColumnAt(d, info->index) : nullptr;
    if (!col || !info->text) return -1;
    char* copy = strdup(info->text);
    if (!copy) return -1;
    std::free(col->text);
    col->text = copy;
    InvalidateHeader(hwnd, d);
    return 0;
}

// Leaves columnCount and totalWidth as they are, which suits OnDestroy, where the record is freed
// right afterwards.
void FreeColumns(ListViewData* d) {
    ListViewLink* head = &d->columns.link;
    while (head->next != head) {
        ListViewLink* l = head->next;
        RingUnlink(l);
        std::free(AsColumn(l)->text);
        std::free(AsColumn(l));
    }
}

// ---- Rows ----

ListViewItem* ChildAt(ListViewItem* parent, int position) {
    // Positions at or past the end give the last child without a walk, so appending to a long list
    // stays cheap. A parent without children gives null.
    if (position >= parent->childCount - 1) return parent->lastChild;
    ListViewItem* c = parent->firstChild;
    for (; c && position > 0; --position) c = c->nextSibling;
    return c;
}

// The last row of the item's subtree in display order.
ListViewItem* LastOfSubtree(ListViewItem* item) {
    while (item->lastChild) item = item->lastChild;
    return item;
}

LRESULT AddItem(HWND hwnd, ListViewData* d, ListViewItem* parentArg, const ListViewItemInfo* info) {
    if (!info || d->columnCount == 0) return -1;
    ListViewItem* item = NewItem(d->columnCount);
    if (!item) return -1;
    ListViewItem* parent = parentArg ? parentArg : &d->root;
    // The new item follows the child in front of its index: index 3 puts it after the child at
    // position 2. An index past the end puts it after the last child.
    ListViewItem* after = parent->firstChild ? ChildAt(parent, std::max(info->index - 1, 0)) : nullptr;
    ListViewItem* before = after ? after->nextSibling : nullptr;

    item->height = info->height < 1 ? LvFontSize(hwnd) + 6 : info->height;
    item->depth = parent->depth + 1;
    item->flags = info->flags;
    item->itemData = info->itemData;
    // Stored as the caller gave it. It is not the row's place in the list, which LvPosition looks
    // up.
    item->index = info->index;
    item->enabled = (info->flags & LVIF_DISABLE) ? 0 : 1;
    item->parent = parent;

    ScrollViewItemInfo rowInfo{};
    rowInfo.index = -1;
    rowInfo.height = item->height;
    rowInfo.addData = reinterpret_cast<DWORD_PTR>(item);
    ScrollViewItem* afterRow = nullptr;
    ScrollViewItem* beforeRow = nullptr;
    // The row's place follows from the tree: in front of the next sibling, else behind the
    // previous sibling's whole subtree, else right under the parent. So a subtree stays one
    // unbroken run of rows behind its top row, which LvFold and FindItem depend on. Only the first
    // top-level item is placed by the caller's index.
    if (before) {
        beforeRow = before->row;
    } else if (after) {
        afterRow = LastOfSubtree(after)->row;
    } else if (parent != &d->root) {
        afterRow = parent->row;
    } else {
        rowInfo.index = info->index;
    }
    ScrollViewItem* row = scrollview_add_item_ex(hwnd, &d->svdata, afterRow, beforeRow, &rowInfo, nullptr);
    // The item is not linked into the tree yet, so freeing it is enough.
    if (!row) {
        FreeItem(hwnd, item);
        return -1;
    }
    item->row = row;
    if (info->flags & LVIF_HEADING) row->base.flags |= ITEM_INERT;
    // A row under a folded parent (at any level) takes no room.
    if (AncestorFolded(parent)) scrollview_set_item_height(hwnd, row, 0);

    // A child under a given parent turns the list into a tree view, and from then on LvSort
    // refuses, since reordering rows would tear subtrees apart.
    if (parentArg) IncludeWindowStyle(hwnd, LVS_TREEVIEW);
    if (after) {
        item->nextSibling = before;
        after->nextSibling = item;
        if (parent->lastChild == after) parent->lastChild = item;
    } else {
        parent->firstChild = parent->lastChild = item;
    }
    ++parent->childCount;
    // descendants counts rows at every depth below, so the new row is added to each ancestor up to
    // the root. LvFold and FindItem use it as the length of a subtree's run of rows.
    for (ListViewItem* p = parent; p; p = p->parent) ++p->descendants;
    return reinterpret_cast<LRESULT>(item);
}

// Takes the item and its whole subtree out of the ancestors' counts: an item with 4 descendants
// lowers each by 5. The item's own pointers stay as they are. It has to run before the row is
// deleted, because that frees the item.
void UnlinkFromParent(ListViewItem* item) {
    ListViewItem* parent = item->parent;
    if (!parent) return;
    ListViewItem* prev = nullptr;
    for (ListViewItem* c = parent->firstChild; c && c != item; c = c->nextSibling) prev = c;
    if (prev)
        prev->nextSibling = item->nextSibling;
    else
        parent->firstChild = item->nextSibling;
    if (parent->lastChild == item) parent->lastChild = prev;
    --parent->childCount;
    for (ListViewItem* p = parent; p; p = p->parent) p->descendants -= item->descendants + 1;
}

// Every row below the item goes, deepest first, so that no row is left
// pointing to a freed parent.
void DeleteSubtree(HWND hwnd, ListViewData* d, ListViewItem* top) {
    // Goes down along first children, deletes the leaf it reaches and returns to its parent, whose
    // next child has then become the first. No recursion is used, so a deep tree does not use up
    // the stack. Counts are left alone, since the caller has already taken the subtree out of the
    // ancestors' totals.
    ListViewItem* cur = top;
    for (;;) {
        if (cur->firstChild) {
            cur = cur->firstChild;
            continue;
        }
        if (cur == top) break;
        // The parent is read and relinked first, because deleting the row frees cur.
        ListViewItem* parent = cur->parent;
        parent->firstChild = cur->nextSibling;
        if (!parent->firstChild) parent->lastChild = nullptr;
        scrollview_del_item(hwnd, &d->svdata, -1, cur->row);
        cur = parent;
    }
}

LRESULT DeleteItem(HWND hwnd, ListViewData* d, WPARAM wParam, LPARAM lParam) {
    ListViewItem* item = reinterpret_cast<ListViewItem*>(lParam);
    // Without a handle, wParam is the row's position plus one, so 1 means the first row and 0
    // means no item.
    if (!item) item = wParam ? RowItem(d, static_cast<int>(wParam) - 1) : nullptr;
    if (!item || item == &d->root) return -1;
    UnlinkFromParent(item);
    DeleteSubtree(hwnd, d, item);
    return scrollview_del_item(hwnd, &d->svdata, -1, item->row) < 0 ? -1 : 0;
}

void DeleteAllItems(HWND hwnd, ListViewData* d) {
    // The content width comes from the columns, which stay, so it is put back after the reset. The
    // root is cleared too: the items were freed without being unlinked, and its child pointers
    // would still lead to them.
    const int width = Area(d)->contWidth;
    scrollview_reset_content(hwnd, &d->svdata);
    ResetRoot(d);
    scrolled_set_cont_width(hwnd, Area(d), width);
}

// ---- Cells ----

HWND CreateComboCell(HWND hwnd, ListViewData* d, ListViewItem* item, const ListViewSubItemInfo* info,
                     const char* text) {
    // SetSubItem has found a cell at info->column, so the columns up to it exist and the lookups
    // below are used without a null test.
    int x = 0;
    for (int i = 0; i < info->column; ++i) x += LvColumnAt(d, i)->width;
    const ListViewColumn* col = LvColumnAt(d, info->column);
    const int h = item->row ? item->row->height : item->height;
    // The row's own position: info->row names the row only when no item
    // handle is given, and is left over otherwise.
    const int position = LvPosition(d, item);
    HWND box = CreateWindowEx("combobox", text, kComboStyle, 0, position, x, h * position, col->width, h, hwnd, 0);
    return box == HWND_INVALID ? nullptr : box;
}

LRESULT SetSubItem(HWND hwnd, ListViewData* d, WPARAM wParam, const ListViewSubItemInfo* info) {
    ListViewItem* item = NamedByInfo(d, wParam, info);
    ListViewSubItem* cell = item ? LvCellAt(item, info->column) : nullptr;
    // The text is set first because it is the step that can fail for lack of memory; nothing else
    // of the cell has changed by then.
    if (!cell || !SetCellText(item, cell, info->text)) return -1;
    cell->column = info->column;
    cell->barPixel = info->barPixel;
    cell->barStart = info->barStart;
    cell->barEnd = info->barEnd;
    cell->textPixel = info->textPixel;
    cell->image = info->image;
    // Read before the flags are merged, or a cell getting its first box would look as if it had
    // one already. The merge only adds flags: setting a cell again without one of them does not
    // take it away.
    const bool hadCombo = (cell->flags & LVFLAG_COMBOBOX) != 0;
    cell->flags |= info->flags & (LVFLAG_BITMAP | LVFLAG_CHECKBOX | LVFLAG_BAR | LVFLAG_COMBOBOX | LVFLAG_ICON);
    // One box per cell: setting the cell again keeps the box it has.
    if ((info->flags & LVFLAG_COMBOBOX) && !hadCombo) cell->combo = CreateComboCell(hwnd, d, item, info, cell->text);
    ItemList* rows = Rows(d);
    LvInvalidateRow(d, item, TRUE);
    if (ListViewItem* cur = LvItemOf(rows->current); cur && cur->index == item->index)
        itemlist_hilight_item(rows, &item->row->base);
    return 0;
}

LRESULT SetSubItemColor(ListViewData* d, WPARAM wParam, const ListViewSubItemInfo* info) {
    ListViewItem* item = NamedByInfo(d, wParam, info);
    ListViewSubItem* cell = item ? LvCellAt(item, info->column) : nullptr;
    if (!cell) return -1;
    cell->textPixel = info->textPixel;
    LvInvalidateRow(d, item, TRUE);
    return 0;
}

LRESULT SetSubItemText(ListViewData* d, WPARAM wParam, const ListViewSubItemInfo* info) {
    ListViewItem* item = NamedByInfo(d, wParam, info);
    ListViewSubItem* cell = item ? LvCellAt(item, info->column) : nullptr;
    if (!cell || !SetCellText(item, cell, info->text)) return -1;
    LvInvalidateRow(d, item, TRUE);
    return 0;
}

const ListViewSubItem* TextCell(ListViewData* d, WPARAM wParam, const ListViewSubItemInfo* info) {
    ListViewItem* item = NamedByInfo(d, wParam, info);
    const ListViewSubItem* cell = item ? LvCellAt(item, info->column) : nullptr;
    // A cell whose text was not set counts as missing here, so reading it gives -1, while a cell
    // set to an empty text gives a length of 0.
    return cell && cell->text ? cell : nullptr;
}

// The caller tells the buffer's size in textMax; a text longer than it is
// cut to fit with its terminator.
LRESULT GetSubItemText(ListViewData* d, WPARAM wParam, ListViewSubItemInfo* info) {
    const ListViewSubItem* cell = TextCell(d, wParam, info);
    if (!cell || !info->text || info->textMax < 1) return -1;
    CopyOut(info->text, info->textMax, cell->text);
    return 0;
}

// ---- Checks, folding, finding ----

LRESULT ToggleCheckAll(HWND hwnd, ListViewData* d) {
    ListViewColumn* first = LvFirstColumn(d);
    if (!first) return -1;
    const bool check = first->checkState != 1;
    first->checkState = check ? 1 : 0;
    // The last argument includes disabled rows, although LVM_GETCHECK goes on reporting 0 for
    // them. LvCheckAllRows invalidates nothing, so the redraw follows here.
    LvCheckAllRows(d, check, false);
    InvalidateRect(hwnd, nullptr, TRUE);
    return first->checkState;
}

bool CellsMatch(ListViewData* d, ListViewItem* item, const ListViewFindInfo* info) {
    if (!info->texts) return false;
    ListViewLink* l = item->cells.next;
    // The texts are compared from the first column on, with at least one column. Asking for more
    // columns than the row has cells is no match, and a null text on either side counts as empty.
    for (int i = 0; i < std::max(info->columnCount, 1); ++i, l = l->next) {
        if (l == &item->cells) return false;
        const char* a = AsCell(l)->text ? AsCell(l)->text : "";
        const char* b = info->texts[i] ? info->texts[i] : "";
        // The length includes the terminator, so a compare bounded by it, such as strncmp, tells
        // "ab" from "abc". DefaultTextCompare takes no notice of the length.
        if (d->columns.textCompare(a, b, std::strlen(a) + 1) != 0) return false;
    }
    return true;
}

bool Matches(ListViewData* d, ListViewItem* item, const ListViewFindInfo* info) {
    // A search that names neither criterion matches nothing; with both flags, both have to match.
    if (!(info->flags & (LVFF_TEXT | LVFF_ADDDATA))) return false;
    if ((info->flags & LVFF_ADDDATA) && item->itemData != info->itemData) return false;
    if ((info->flags & LVFF_TEXT) && !CellsMatch(d, item, info)) return false;
    return true;
}

// With a parent, its subtree below it; else every row, folded ones too.
LRESULT FindItem(ListViewData* d, ListViewItem* parent, const ListViewFindInfo* info) {
    if (!info) return 0;
    if (parent == &d->root) parent = nullptr;  // the root record stands for the whole list
    ItemList* rows = Rows(d);
    // A subtree's rows come directly after its parent's row, so the search starts at the next row
    // and goes on for descendants rows: a parent with 3 descendants has exactly the following 3
    // looked at.
    ItemListItem* r = parent ? itemlist_get_next_item(rows, &parent->row->base) : itemlist_get_next_item(rows, nullptr);
    int left = parent ? parent->descendants : rows->count;
    for (; r && left > 0; r = itemlist_get_next_item(rows, r), --left)
        if (Matches(d, LvItemOf(r), info)) return reinterpret_cast<LRESULT>(LvItemOf(r));
    return 0;
}

ListViewItem* Related(ListViewItem* item, int which) {
    if (!item) return nullptr;
    switch (which) {
    // For a top-level row this is the root record, a handle without a row. FindItem, DeleteItem,
    // LvFold and SelectAndShow each test for it.
    case LVIR_PARENT: return item->parent;
    case LVIR_FIRSTCHILD: return item->firstChild;
    case LVIR_NEXTSIBLING: return item->nextSibling;
    case LVIR_PREVSIBLING: {
        // Siblings are linked forwards only, so the previous one is found by walking from the
        // parent's first child; for a first child the result is null.
        if (!item->parent) return nullptr;
        ListViewItem* prev = nullptr;
        for (ListViewItem* c = item->parent->firstChild; c && c != item; c = c->nextSibling) prev = c;
        return prev;
    }
    default: return nullptr;
    }
}

// ---- Sorting ----

struct SortContext {
    ListViewData* d;
    LVSORTCOMPARE compare;
    int order;
    ListViewSortInfo info;
};

const char* CellText(ListViewItem* item, int column) {
    const ListViewSubItem* cell = LvCellAt(item, column);
    // Null means the row has no such column, and MovesBefore then skips the second compare; an
    // empty string means a cell without a text.
    return cell ? (cell->text ? cell->text : "") : nullptr;
}

// Whether a moves before b: the row compare, then the second column's
// texts; rows that are equal by both keep their order.
bool MovesBefore(SortContext& s, ListViewItem* a, ListViewItem* b) {
    int r = s.compare(a, b, &s.info);
    if (r == 0) {
        const char* ta = CellText(a, 1);
        const char* tb = CellText(b, 1);
        if (ta && tb) r = s.d->columns.textCompare(ta, tb, std::strlen(ta) + 1);
    }
    // Order 2 puts smaller rows first, another value puts larger ones first. Both tests are
    // strict, so equal rows do not move in either direction.
    return s.order == 2 ? r < 0 : r > 0;
}

// A stable merge sort: for any consistent compare operation the same order
// as inserting each row before the first earlier row it moves before, in
// n log n steps; it stays within its arrays whatever the operation answers.
void MergeSort(SortContext& s, std::vector<ItemListItem*>& v) {
    std::vector<ItemListItem*> tmp(v.size());
    const size_t n = v.size();
    // Merges runs of 1, 2, 4 and so on. With 5 rows and width 2, rows 0 to 1 merge with 2 to 3,
    // and row 4 has an empty partner because mid and hi are cut to 5, so it is copied as it is.
    // The swap after each pass leaves the newest order in v.
    for (size_t width = 1; width < n; width *= 2) {
        for (size_t lo = 0; lo < n; lo += 2 * width) {
            const size_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
            size_t i = lo, j = mid, k = lo;
            while (i < mid && j < hi)
                tmp[k++] = MovesBefore(s, LvItemOf(v[j]), LvItemOf(v[i])) ? v[j++] : v[i++];
            while (i < mid) tmp[k++] = v[i++];
            while (j < hi) tmp[k++] = v[j++];
        }
        v.swap(tmp);
    }
}

}  // namespace

// ---- Shared helpers ----

ListViewData* LvData(HWND hwnd) { return reinterpret_cast<ListViewData*>(GetWindowAdditionalData2(hwnd)); }

int LvFontSize(HWND hwnd) {
    const LogFont* font = GetWindowFont(hwnd);
    return font ? font->size : 0;
}

ListViewColumn* LvColumnAt(ListViewData* d, int index) {
    if (index < 0 || index >= d->columnCount) return nullptr;
    ListViewLink* l = RingAt(&d->columns.link, index);
    return l == &d->columns.link ? nullptr : AsColumn(l);
}

ListViewColumn* LvFirstColumn(ListViewData* d) { return LvColumnAt(d, 0); }

int LvColumnIndex(ListViewData* d, const ListViewColumn* col) {
    int i = 0;
    for (ListViewLink* l = d->columns.link.next; l != &d->columns.link; l = l->next, ++i)
        if (AsColumn(l) == col) return i;
    return -1;
}

ListViewSubItem* LvCellAt(ListViewItem* item, int index) {
    if (!item || index < 0) return nullptr;
    ListViewLink* l = RingAt(&item->cells, index);
    return l == &item->cells ? nullptr : AsCell(l);
}

// Gives -1 for a null item and for the root record, which has no row.
int LvPosition(ListViewData* d, const ListViewItem* item) {
    return item && item->row ? itemlist_get_item_index(Rows(d), &item->row->base) : -1;
}

// Going from 100 to 80 gives a difference of -20, which moves the columns to the right and the
// total alike. The scroll view is not told, so a caller has to set the content width afterwards,
// as SetColumn does.
void LvSetColumnWidth(ListViewData* d, ListViewColumn* col, int width) {
    width = std::max(width, 10);
    const int diff = width - col->width;
    col->width = width;
    for (ListViewLink* l = col->link.next; l != &d->columns.link; l = l->next) AsColumn(l)->x += diff;
    d->totalWidth += diff;
}

int LvSort(HWND hwnd, ListViewData* d, LVSORTCOMPARE compare, int order) {
    // A tree view is refused with -1, while a missing compare operation leaves the order alone and
    // counts as success.
    if (GetWindowStyle(hwnd) & LVS_TREEVIEW) return -1;
    if (!compare) return 0;
    ItemList* rows = Rows(d);
    std::vector<ItemListItem*> v;
    v.reserve(static_cast<size_t>(rows->count));
    for (ItemListItem* r = itemlist_get_next_item(rows, nullptr); r; r = itemlist_get_next_item(rows, r))
        v.push_back(r);
    SortContext s{d, compare, order, {0, 0, hwnd}};
    d->sortCompare = compare;
    d->sortOrder = order;
    MergeSort(s, v);
    // The order is settled in v before a row moves, and the list is frozen so that the many moves
    // do not each cause drawing.
    itemlist_freeze(hwnd, rows, 1);
    for (ItemListItem* r : v) itemlist_move_item(rows, r, nullptr);
    itemlist_freeze(hwnd, rows, 0);
    return 0;
}

int LvFold(HWND hwnd, ListViewData* d, ListViewItem* item, bool fold) {
    // The root record has no row to fold under.
    if (!item->row || fold == ((item->flags & LVIF_FOLD) != 0)) return 0;
    item->flags = fold ? item->flags | LVIF_FOLD : item->flags & ~LVIF_FOLD;
    ItemList* rows = Rows(d);
    itemlist_freeze(hwnd, rows, 1);
    ItemListItem* r = itemlist_get_next_item(rows, &item->row->base);
    // Takes the rows of the subtree in display order. Say 5 rows lie below: A, then a folded B
    // with 2 rows, then C. Unfolding shows A and B, the inner loop passes B's 2 rows and lowers
    // left from 4 to 2, and C is still reached with left at 1. Passing them without counting would
    // run into rows beyond the subtree.
    for (int left = item->descendants; r && left > 0; --left) {
        ListViewItem* below = LvItemOf(r);
        scrollview_set_item_height(hwnd, reinterpret_cast<ScrollViewItem*>(r), fold ? 0 : below->height);
        r = itemlist_get_next_item(rows, r);
        // A folded row keeps its own subtree hidden when its parent unfolds.
        if (!fold && (below->flags & LVIF_FOLD))
            for (int skip = below->descendants; r && skip > 0; --skip, --left) r = itemlist_get_next_item(rows, r);
    }
    itemlist_freeze(hwnd, rows, 0);
    return 0;
}

void LvCheckAllRows(ListViewData* d, bool checked, bool enabledOnly) {
    ItemList* rows = Rows(d);
    for (ItemListItem* r = itemlist_get_next_item(rows, nullptr); r; r = itemlist_get_next_item(rows, r)) {
        ListViewItem* item = LvItemOf(r);
        if (!enabledOnly || item->enabled) item->checked = checked ? 1 : 0;
    }
}

// The walk that finds the row's place stops below the visible area: a row
// there has nothing on the screen to invalidate, and a list being filled
// row by row stays linear.
void LvInvalidateRow(ListViewData* d, ListViewItem* item, BOOL erase) {
    ItemList* rows = Rows(d);
    if (!item || !item->row || (rows->flags & ITEMLIST_FROZEN)) return;
    const ScrolledData& sd = *Area(d);
    const int bottom = sd.contY + sd.visHeight;
    int y = 0;
    for (ItemListItem* r = itemlist_get_next_item(rows, nullptr); r; r = itemlist_get_next_item(rows, r)) {
        // Folded rows count with height 0, so the sum is the row's place in the content as it is
        // shown.
        const int h = std::max(reinterpret_cast<ScrollViewItem*>(r)->height, 0);
        if (r == &item->row->base) {
            // Turns content coordinates into client ones: with contY = 40 and a top margin of 23,
            // a row at 60 starts at 60 - 40 + 23 = 43.
            const int top = y - sd.contY + sd.topMargin, left = sd.leftMargin - sd.contX;
            const Rect rc = {left, top, left + sd.contWidth, top + h};
            InvalidateRect(rows->owner, &rc, erase);
            return;
        }
        y += h;
        if (y > bottom) return;
    }
}

void LvUpdateHilightPixel(HWND hwnd, ListViewData* d) {
    HWND parent = GetParent(hwnd);
    const bool focused = parent && parent != HWND_INVALID && GetFocusChild(parent) == hwnd;
    d->hilightPixel = GetWindowElementColorEx(hwnd, focused ? kWecHilightNormal : kWecHilightLostFocusLv);
}

namespace {

int OnCreate(HWND hwnd) {
    // The picture is looked up before the record is allocated, so this failure has nothing to
    // free.
    const Bitmap* check = LvUsable(GetStockBitmap("checkbox", -1, -1));
    if (!check) {
        std::printf("GetStockBitmap failure! STOCKBMP_CHECKBOX\n");
        std::fflush(stdout);
        return -1;
    }
    g_lvCheckBitmap = check;
    auto* d = static_cast<ListViewData*>(std::calloc(1, sizeof(ListViewData)));
    if (!d) return -1;
    g_listViewDlgCode = kListDlgCode;
    scrollview_init(hwnd, &d->svdata);
    const int size = LvFontSize(hwnd);
    // The rows start one pixel below the header, whose height is size + 6; SetHeaderHeight keeps
    // the same distance.
    const Rect margins = {1, size + 7, 1, 1};
    scrolled_set_margins(Area(d), &margins);
    d->headerHeight = size + 6;
    d->resizeColumn = -1;
    RingInit(&d->columns.link);
    d->columns.owner = hwnd;
    d->columns.textCompare = DefaultTextCompare;
    ItemList* rows = Rows(d);
    rows->init = nullptr;
    rows->destroy = DestroyRow;
    rows->draw = LvDrawRow;
    rows->current = nullptr;
    ResetRoot(d);
    LvUpdateHilightPixel(hwnd, d);
    // The record is attached once it is filled in. A message that arrives earlier finds none and
    // goes to the default handling.
    SetWindowAdditionalData2(hwnd, reinterpret_cast<DWORD_PTR>(d));
    g_lvCaretShown = 0;
    if (GetWindowStyle(hwnd) & LVS_WITHCARET) {
        Rect client{};
        GetClientRect(hwnd, &client);
        CreateCaret(hwnd, nullptr, 2, client.bottom - client.top - 2);
        SetCaretPos(hwnd, 0, size + 7);
        HideCaret(hwnd);
    }
    return 0;
}

void OnDestroy(HWND hwnd, ListViewData* d) {
    if (GetWindowStyle(hwnd) & LVS_WITHCARET) DestroyCaret(hwnd);
    // The rows go first, while the record their list lives in still exists, and take their items
    // along. The window's pointer is cleared before the record is freed, so later messages find no
    // record instead of a freed one.
    scrollview_destroy(&d->svdata);
    FreeColumns(d);
    SetWindowAdditionalData2(hwnd, 0);
    std::free(d);
}

LRESULT CurrentItem(ListViewData* d, LPARAM lParam) {
    ListViewItem* cur = LvItemOf(Rows(d)->current);
    if (cur && lParam) *reinterpret_cast<int*>(lParam) = cur->index;
    return reinterpret_cast<LRESULT>(cur);
}

LRESULT GetItemInfo(ListViewData* d, WPARAM wParam, ListViewItemInfo* info) {
    if (!info) return -1;
    ListViewItem* item = wParam ? reinterpret_cast<ListViewItem*>(wParam) : RowItem(d, info->index);
    if (!item) return -1;
    // This is the height on the screen, which is 0 for a row hidden by folding, and not the height
    // the item will have when shown again.
    info->height = item->row ? item->row->height : 0;
    info->itemData = item->itemData;
    info->flags = item->flags;
    return 0;
}

LRESULT SelectAndShow(ListViewData* d, WPARAM wParam, LPARAM lParam, bool select, bool show) {
    ListViewItem* item = Named(d, wParam, lParam);
    if (!item || !item->row) return -1;
    if (select) itemlist_hilight_item(Rows(d), &item->row->base);
    if (show) itemlist_make_item_visible(Rows(d), Area(d), &item->row->base);
    return 0;
}

LRESULT SetCheck(ListViewData* d, WPARAM wParam, LPARAM lParam, bool check) {
    ListViewItem* item = Named(d, wParam, lParam);
    if (!item) return -1;
    // Checking a disabled row is quietly ignored and still reported as success; unchecking it
    // works.
    if (check && !item->enabled) return 0;
    item->checked = check ? 1 : 0;
    LvInvalidateRow(d, item, FALSE);
    return 0;
}

LRESULT SetHeaderHeight(ListViewData* d, WPARAM wParam) {
    const int h = std::max(static_cast<int>(wParam), 0);
    d->headerHeight = h;
    const Rect margins = {1, h + 1, 1, 1};
    scrolled_set_margins(Area(d), &margins);
    return 1;
}

LRESULT SortItems(HWND hwnd, ListViewData* d, LPARAM lParam) {
    auto compare = reinterpret_cast<LVSORTCOMPARE>(lParam);
    if (GetWindowStyle(hwnd) & LVS_TREEVIEW) return -1;
    if (!compare) {
        ListViewColumn* first = LvFirstColumn(d);
        if (!first) return -1;
        // The first column's compare operation stands in for a missing one. If the column has none
        // either, LvSort leaves the order alone and returns 0.
        compare = first->compare;
        d->sortColumn = 0;
    }
    return LvSort(hwnd, d, compare, 2);
}

LRESULT SortByColumn(HWND hwnd, ListViewData* d, int index) {
    ListViewColumn* col = LvColumnAt(d, index);
    if ((GetWindowStyle(hwnd) & LVS_TREEVIEW) || !col) return -1;
    d->sortColumn = index;
    return LvSort(hwnd, d, col->compare, 2);
}

// The messages that build and query the list; *handled false for the rest.
LRESULT ModelMessage(HWND hwnd, ListViewData* d, int message, WPARAM wParam, LPARAM lParam, bool* handled) {
    *handled = true;
    const int w = static_cast<int>(wParam);
    // lParam is read as either record before it is known which one the message carries; the cases
    // below use the one that fits. Cell messages test sub here, while the column operations test
    // their record themselves.
    auto* sub = reinterpret_cast<ListViewSubItemInfo*>(lParam);
    auto* col = reinterpret_cast<ListViewColumnInfo*>(lParam);
    switch (message) {
    case LVM_ADDITEM:
        return AddItem(hwnd, d, reinterpret_cast<ListViewItem*>(wParam), reinterpret_cast<ListViewItemInfo*>(lParam));
    case LVM_SETSUBITEM:
    case LVM_SETSUBITEMINFO: return sub ? SetSubItem(hwnd, d, wParam, sub) : -1;
    case LVM_ADDCOLUMN: return AddColumn(hwnd, d, col);
    case LVM_DELETEITEM: return DeleteItem(hwnd, d, wParam, lParam);
    case LVM_DELETECOLUMN: return DeleteColumn(hwnd, d, w);
    case LVM_SORTBYCOLUMN: return SortByColumn(hwnd, d, w);
    case LVM_SETSUBITEMCOLOR: return sub ? SetSubItemColor(d, wParam, sub) : -1;
    case LVM_FINDITEM:
        return FindItem(d, reinterpret_cast<ListViewItem*>(wParam), reinterpret_cast<ListViewFindInfo*>(lParam));
    case LVM_GETSUBITEMTEXT: return sub ? GetSubItemText(d, wParam, sub) : -1;
    case LVM_GETSUBITEMTEXTLEN: {
        const ListViewSubItem* cell = sub ? TextCell(d, wParam, sub) : nullptr;
        return cell ? static_cast<LRESULT>(std::strlen(cell->text)) : -1;
    }
    case LVM_SETSUBITEMTEXT: return sub ? SetSubItemText(d, wParam, sub) : -1;
    case LVM_GETITEMCOUNT: return Rows(d)->count;
    case LVM_GETCOLUMNCOUNT: return d->columnCount;
    case LVM_GETCURRENTITEM: return CurrentItem(d, lParam);
    case LVM_DELETEALLITEMS: DeleteAllItems(hwnd, d); return 0;
    case LVM_SETCOLUMNTEXT: return SetColumnText(hwnd, d, col);
    case LVM_SELECTITEM: return SelectAndShow(d, wParam, lParam, true, false);
    case LVM_SHOWITEM: return SelectAndShow(d, wParam, lParam, false, true);
    case LVM_SELECTANDSHOWITEM: return SelectAndShow(d, wParam, lParam, true, true);
    case LVM_SETCOLUMN: return SetColumn(hwnd, d, col);
    case LVM_GETCOLUMN: return GetColumn(d, w, col);
    case LVM_GETCOLUMNWIDTH: {
        const ListViewColumn* c = LvColumnAt(d, w);
        return c ? c->width : -1;
    }
    case LVM_GETITEMINFO: return GetItemInfo(d, wParam, reinterpret_cast<ListViewItemInfo*>(lParam));
    case LVM_GETCHECK: {
        const ListViewItem* item = Named(d, wParam, lParam);
        return item ? (item->enabled ? item->checked : 0) : -1;
    }
    case LVM_CHECKITEM: return SetCheck(d, wParam, lParam, true);
    case LVM_UNCHECKITEM: return SetCheck(d, wParam, lParam, false);
    case LVM_GETCARETPOS:
        if (wParam) *reinterpret_cast<int*>(wParam) = d->caretColumn;
        if (lParam) *reinterpret_cast<int*>(lParam) = 0;
        return d->caretOffset;
    case LVM_GETITEMBYINDEX: return reinterpret_cast<LRESULT>(RowItem(d, w));
    case LVM_GETITEMINDEX: {
        const ListViewItem* item = RowItem(d, w);
        return item ? item->index : -1;
    }
    case LVM_SORTITEMS: return SortItems(hwnd, d, lParam);
    case LVM_SETITEMHEIGHT: {
        auto* item = reinterpret_cast<ListViewItem*>(wParam);
        if (!item) return 0;
        // The item keeps the height as well, because LvFold takes it from there when it shows the
        // row again.
        item->height = static_cast<int>(lParam);
        scrollview_set_item_height(hwnd, item->row, static_cast<int>(lParam));
        return 1;
    }
    case LVM_SETHEADERHEIGHT: return SetHeaderHeight(d, wParam);
    case LVM_GETITEMDATA: {
        const ListViewItem* item = Named(d, wParam, lParam);
        return item ? static_cast<LRESULT>(item->itemData) : 0;
    }
    case LVM_SETITEMDATA:
        if (!wParam) return -1;
        reinterpret_cast<ListViewItem*>(wParam)->itemData = static_cast<DWORD_PTR>(lParam);
        return 0;
    case LVM_SETTEXTCOMPARE:
        if (!lParam) return -1;
        d->columns.textCompare = reinterpret_cast<LVTEXTCOMPARE>(lParam);
        return 0;
    case LVM_GETRELATEDITEM:
        return reinterpret_cast<LRESULT>(Related(reinterpret_cast<ListViewItem*>(lParam), w));
    case LVM_FOLDITEM:
        if (!lParam) return -1;
        return LvFold(hwnd, d, reinterpret_cast<ListViewItem*>(lParam), wParam != 0);
    case LVM_SETHEADERDRAW:
        if (const auto* hd = reinterpret_cast<const ListViewHeaderDraw*>(lParam)) {
            d->headerDrawBackground = hd->background;
            d->headerDrawColumn = hd->column;
        }
        return 0;
    case LVM_TOGGLECHECKALL: return ToggleCheckAll(hwnd, d);
    // Goes straight to the scroll view as an ordinary scroll message, past LvInput.
    case LVM_VSCROLL: return ScrollViewCtrlProc(hwnd, MSG_VSCROLL, wParam, lParam);
    default: *handled = false; return 0;
    }
}

// Messages that change a value and then go on to the scroll view.
bool SettingThenOn(ListViewData* d, int message, WPARAM wParam, LRESULT* refused) {
    *refused = 0;
    switch (message) {
    case LVM_DISABLEFLUSH: g_lvFlushEnabled = 0; return true;
    case LVM_ENABLEFLUSH: g_lvFlushEnabled = 1; return true;
    case LVM_LOCKCHECKALL: d->checkAllLock = static_cast<uint32_t>(wParam); return true;
    case LVM_LOCKCHECK: d->checkLock = static_cast<uint32_t>(wParam); return true;
    case LVM_SETHEADERCHECK:
        // The state is kept in the first column, so a list without columns answers -1, and that is
        // the one case where Dispatch stops instead of going on to the scroll view.
        if (ListViewColumn* first = LvFirstColumn(d)) {
            first->checkState = static_cast<int32_t>(wParam);
            return true;
        }
        *refused = -1;
        return true;
    default: return false;
    }
}

}  // namespace

namespace {

LRESULT Dispatch(HWND hwnd, ListViewData* d, int message, WPARAM wParam, LPARAM lParam) {
    // The list, its scroll view and its rows read a mouse message's point in
    // the list's client coordinates, the capture's screen ones turned into
    // them (a press or double click the desktop sends the list while it
    // still holds the capture of the click before; the release and the moves
    // of its own press, however they are sent).
    const bool mouse = message >= MSG_FIRSTMOUSEMSG && message <= MSG_LASTMOUSEMSG;
    const bool ofPress = (message == MSG_LBUTTONUP || message == MSG_MOUSEMOVE) &&
                         (d->state & LVST_CAPTURED) && GetCapture() == hwnd;
    // The flag is cleared together with the conversion, so that a handler further on does not
    // convert the same point a second time.
    if (mouse && ((wParam & KS_CAPTURED) || ofPress)) {
        lParam = CaptureClientPoint(hwnd, lParam);
        wParam &= ~static_cast<WPARAM>(KS_CAPTURED);
    }
    bool handled = false;
    // The order decides who answers: the model first, then input, then the settings, which
    // normally go on to the scroll view. A message none of them knows ends up there too.
    LRESULT r = ModelMessage(hwnd, d, message, wParam, lParam, &handled);
    if (handled) return r;
    r = LvInput(hwnd, d, message, wParam, lParam, &handled);
    if (handled) return r;
    if (SettingThenOn(d, message, wParam, &r) && r < 0) return r;
    return ScrollViewCtrlProc(hwnd, message, wParam, lParam);
}

}  // namespace

LRESULT ListViewCtrlProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    // Creation comes before the lookup of the record, since OnCreate is what makes it. A failed
    // creation returns -1 with no record attached.
    if (message == MSG_CREATE) {
        if (OnCreate(hwnd) < 0) return -1;
        return DefaultControlProc(hwnd, message, wParam, lParam);
    }
    ListViewData* d = LvData(hwnd);
    if (!d) return DefaultControlProc(hwnd, message, wParam, lParam);
    switch (message) {
    case MSG_DESTROY: OnDestroy(hwnd, d); return DefaultControlProc(hwnd, message, wParam, lParam);
    case MSG_PAINT: LvPaint(hwnd, d); return 0;
    default: break;
    }
    // Taken before the message runs, for comparison afterwards. If the list was destroyed
    // meanwhile, d is freed, so the test below first checks that the window still has this record
    // before it reads it.
    const bool hadCurrent = Rows(d)->current != nullptr;
    const LRESULT r = Dispatch(hwnd, d, message, wParam, lParam);
    // A key, a click or the owner may have chosen the first row or taken
    // the last away (a notification may even have closed the list).
    if (LvData(hwnd) == d && (Rows(d)->current != nullptr) != hadCurrent) LvFollowCurrentRow(hwnd, d);
    return r;
}

int RegisterListViewControl() {
    // A missing fold or unfold picture is reported and the class is registered all the same. The
    // check mark picture is looked up in OnCreate, where its absence makes the creation fail.
    g_lvFoldBitmap = LvUsable(GetStockBitmap("lvfold", -1, -1));
    if (!g_lvFoldBitmap) std::fprintf(stderr, "listview: load fold bitmap failure\n");
    g_lvUnfoldBitmap = LvUsable(GetStockBitmap("lvunfold", -1, -1));
    if (!g_lvUnfoldBitmap) std::fprintf(stderr, "listview: load unfold bitmap failure\n");
    ControlClassDesc desc{};
    desc.name = "ListView";
    desc.cursor = GetSystemCursor(0);
    desc.bkColor = WinElementColors[kWec3DBoxLight];
    desc.proc = ListViewCtrlProc;
    return RegisterWindowClass(&desc) ? 1 : 0;
}
