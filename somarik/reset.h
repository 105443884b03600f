// Puts all process-wide state of the library back to its start values, as
// on a freshly started machine, so that a program (or a test) can run again
// in the same process.
#pragma once

namespace somarik {

void somarik_reset();

}  // namespace somarik
