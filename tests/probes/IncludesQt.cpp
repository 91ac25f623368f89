// Built as the program's own code is (ui/, launch/, reference/): this must
// not compile, since Qt is private to the platform library.
#include <QString>

QString Probe() { return {}; }
