// The updater reaching into the store.
#include "store/globals.h"
#include "common/ini.h"
