#pragma once
// What a store routine could not do and the user must hear of: a write that stored nothing, a
// project file that could not be opened or saved. The store shows nothing itself: it hands each
// message to the teller the windows install (screens::TellStoreMessage, installed by the shell),
// and keeps it until one is installed, so that none is lost.
#include <string>
#include <vector>

namespace kv::store {

struct StoreMessage {
    std::string text{};
    std::string title{};   // "" = the program's title
    bool warning = false;  // a failure to heed rather than a plain notice
};

// Receives each message; it may show a dialog.
using Teller = void (*)(const StoreMessage& message);

// Installs teller and returns the one it replaces; messages kept so far go to it at once.
// nullptr keeps later messages for TakeUntoldMessages.
Teller SetTeller(Teller teller);
// Hands message to the installed teller, or keeps it when there is none.
void Tell(const StoreMessage& message);
// The messages kept since the last call, oldest first; none is kept afterwards.
std::vector<StoreMessage> TakeUntoldMessages();

}  // namespace kv::store
