// An include without its folder.
#include "values.h"
