// An upward include.
#include "screens/form.h"
