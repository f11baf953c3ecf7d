// Only includes from below: nothing to report.
#include <QWidget>
#include "calc/equations.h"
#include "platform/vb/variant.h"
