// Chained hash tables from a pointer-sized key to a pointer. The thread table
// of the message queues is one; every operation holds the table's mutex when
// the table was made with one.
#include <cstdlib>

#include "window/message_queue.h"

namespace {

// Keeps nodes in singly linked chains, one chain to a bucket. HashTableCreate settles the buckets,
// the hash and the comparison; insert, lookup and remove then hold the lock for their whole walk,
// pick a bucket from the hash and step along its chain until the comparison accepts a key.
// HashTableDestroy frees the nodes and the table, but not what the stored values point to.
uint32_t IdentityHash(uintptr_t key) { return static_cast<uint32_t>(key); }

int KeysEqual(uintptr_t a, uintptr_t b) { return a == b; }

class TableLock {
public:
    explicit TableLock(HashTable* table) : table_(table) {
        if (table_->flags & HASHTABLE_USE_MUTEX) pthread_mutex_lock(&table_->mutex);
    }
    ~TableLock() {
        // The flag is set at creation and left alone by every operation here, so this test agrees
        // with the one made when locking.
        if (table_->flags & HASHTABLE_USE_MUTEX) pthread_mutex_unlock(&table_->mutex);
    }
    TableLock(const TableLock&) = delete;
    TableLock& operator=(const TableLock&) = delete;

private:
    HashTable* table_;
};

// The count is at least 1 because creation replaces 0. With the identity hash and 32 buckets, key
// 70 lands in bucket 6.
HashNode** BucketOf(HashTable* table, uintptr_t key) {
    return &table->buckets[table->hash(key) % table->bucketCount];
}

}  // namespace

HashTable* HashTableCreate(HashNode** buckets, uint32_t bucketCount, BOOL useMutex,
                           HashFunc hash, HashCompareFunc compare) {
    auto* table = static_cast<HashTable*>(std::calloc(1, sizeof(HashTable)));
    if (!table) return nullptr;
    // With a count of 0 a caller's own array needs room for 32 entries, since the loop below
    // clears that many.
    table->bucketCount = bucketCount ? bucketCount : 32;
    if (buckets) {
        table->buckets = buckets;
        for (uint32_t i = 0; i < table->bucketCount; ++i) buckets[i] = nullptr;
    } else {
        table->buckets = static_cast<HashNode**>(std::calloc(table->bucketCount, sizeof(HashNode*)));
        if (!table->buckets) {
            std::free(table);
            return nullptr;
        }
        table->flags |= HASHTABLE_OWN_BUCKETS;
    }
    table->hash = hash ? hash : IdentityHash;
    table->compare = compare ? compare : KeysEqual;
    if (useMutex) {
        pthread_mutex_init(&table->mutex, nullptr);
        table->flags |= HASHTABLE_USE_MUTEX;
    }
    return table;
}

int HashTableInsert(HashTable* table, uintptr_t key, void* value) {
    TableLock lock(table);
    HashNode** link = BucketOf(table, key);
    // The walk ends either on a match, whose value is replaced without changing the count, or on
    // the null link at the tail, where the new node is hung.
    for (; *link; link = &(*link)->next) {
        if (table->compare((*link)->key, key)) {
            (*link)->value = value;
            return 0;
        }
    }
    auto* node = static_cast<HashNode*>(std::calloc(1, sizeof(HashNode)));
    if (!node) return -1;
    node->key = key;
    node->value = value;
    *link = node;
    ++table->entryCount;
    return 0;
}

// A null answer means an absent key or a stored null value.
void* HashTableLookup(HashTable* table, uintptr_t key) {
    TableLock lock(table);
    for (HashNode* node = *BucketOf(table, key); node; node = node->next) {
        if (table->compare(node->key, key)) return node->value;
    }
    return nullptr;
}

int HashTableRemove(HashTable* table, uintptr_t key) {
    TableLock lock(table);
    // Holding the link rather than the node lets the first node be unhooked like a later one.
    for (HashNode** link = BucketOf(table, key); *link; link = &(*link)->next) {
        if (table->compare((*link)->key, key)) {
            HashNode* node = *link;
            *link = node->next;
            std::free(node);
            --table->entryCount;
            return 1;
        }
    }
    return 0;
}

void HashTableDestroy(HashTable* table) {
    if (!table) return;
    {
        // The inner block ends the lock before the mutex is destroyed and the table freed.
        TableLock lock(table);
        for (uint32_t i = 0; i < table->bucketCount; ++i) {
            for (HashNode* node = table->buckets[i]; node;) {
                HashNode* next = node->next;
                std::free(node);
                node = next;
            }
            table->buckets[i] = nullptr;
        }
        if (table->flags & HASHTABLE_OWN_BUCKETS) std::free(table->buckets);
        table->buckets = nullptr;
        table->entryCount = 0;
    }
    if (table->flags & HASHTABLE_USE_MUTEX) pthread_mutex_destroy(&table->mutex);
    std::free(table);
}
