// Only includes from below and its own moc output: nothing to report.
#include <QWidget>
#include "calc/equations.h"
#include "platform/vb/variant.h"
#include "moc_fine.cpp"
