// Qt below the screen engine.
#include <QString>
