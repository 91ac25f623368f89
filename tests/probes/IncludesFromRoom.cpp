// Built as one room of the platform is (tests/CMakeLists.txt): this must not
// compile, since PROBE_HEADER belongs to a room that room does not see.
#include PROBE_HEADER
