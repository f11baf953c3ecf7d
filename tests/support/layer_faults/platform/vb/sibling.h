// A platform part reaching into its sibling.
#include "platform/db/database.h"
