/*
 * Keeps one process-wide teller pointer and a queue of messages told while none is installed;
 * installing a teller drains the queue to it in order, and Tell either forwards or queues.
 */
#include "store/store_messages.h"

#include <utility>

namespace kv::store {

namespace {

Teller gTeller = nullptr;

std::vector<StoreMessage>& Untold() {
    static std::vector<StoreMessage> untold;
    return untold;
}

}  // namespace

Teller SetTeller(Teller teller) {
    const Teller previous = gTeller;
    // Installed before the queue drains, so a message told by the teller while draining goes
    // straight to it.
    gTeller = teller;
    if (gTeller) {
        for (const StoreMessage& message : TakeUntoldMessages()) gTeller(message);
    }
    return previous;
}

void Tell(const StoreMessage& message) {
    if (gTeller) {
        gTeller(message);
    } else {
        Untold().push_back(message);
    }
}

std::vector<StoreMessage> TakeUntoldMessages() {
    return std::exchange(Untold(), {});
}

}  // namespace kv::store
