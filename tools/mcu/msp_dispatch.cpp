/*
 * Keeps packet handlers in a circular doubly linked list whose head is s_mspDispatchHead.
 * Registration appends at the tail, so dispatch calls the handlers in registration order until one
 * returns MSP_FINAL. Each entry owns a strdup copy of its name, which msp_free_handlers releases
 * with the entry.
 */
#include "tools/mcu/msp_dispatch.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

struct MspDispatchEntry {
    char* name;
    msp_handler handler;
    int user;
    MspDispatchEntry* prev;
    MspDispatchEntry* next;
};

// Circular: the head's prev is the tail.
MspDispatchEntry* s_mspDispatchHead = nullptr;

} // namespace

int msp_register_handler(const char* name, msp_handler handler, int user)
{
    if (!name || !handler)
        return -EINVAL;
    // Allocated with malloc, and the name with strdup, so both are released with free.
    auto* entry = static_cast<MspDispatchEntry*>(std::malloc(sizeof(MspDispatchEntry)));
    if (!entry)
        return -ENOMEM;
    entry->name = strdup(name);
    if (!entry->name) {
        std::free(entry);
        return -ENOMEM;
    }
    entry->handler = handler;
    entry->user = user;
    if (!s_mspDispatchHead) {
        // A lone entry is its own prev and next.
        entry->prev = entry->next = entry;
        s_mspDispatchHead = entry;
    } else {
        // The tail is the head's prev, so appending needs no walk.
        MspDispatchEntry* tail = s_mspDispatchHead->prev;
        entry->prev = tail;
        entry->next = s_mspDispatchHead;
        tail->next = entry;
        s_mspDispatchHead->prev = entry;
    }
    return 0;
}

int msp_dispatch_packet(msp_packet* packet)
{
    int result = 0;
    MspDispatchEntry* entry = s_mspDispatchHead;
    if (!entry)
        return 0;
    do {
        const int r = entry->handler(packet, entry->user);
        result |= r;
        // Handlers registered later never see this packet.
        if (r & MSP_FINAL)
            break;
        entry = entry->next;
    } while (entry != s_mspDispatchHead);
    return result;
}

void msp_free_handlers()
{
    MspDispatchEntry* entry = s_mspDispatchHead;
    if (!entry)
        return;
    // Breaking the ring lets the walk stop at null. A lone entry's next becomes null here.
    entry->prev->next = nullptr; // open the ring
    while (entry) {
        MspDispatchEntry* next = entry->next;
        std::free(entry->name);
        std::free(entry);
        entry = next;
    }
    s_mspDispatchHead = nullptr;
}
