// A calculation that would show a message itself.
#include "platform/sys/dialogs.h"
#include "platform/sys/environment.h"
