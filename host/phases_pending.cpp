// The phases whose subsystems are not written yet. Each subsystem takes its
// own out of this file when it lands; the table in phases.cpp stays as it is.
#include "host/phases.h"

#include "foundation/fatal.h"

namespace {

void pending(const char *name) { dbgprintf2("  %s: not built yet\n", name); }

}  // namespace

void host_cast() { pending("host_cast"); }
void host_enchar(int32_t) { pending("host_enchar"); }
