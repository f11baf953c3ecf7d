// One subsystem reaching into another.
#include "traffic/traffic_screen.h"
#include "screens/form.h"
