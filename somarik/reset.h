/// @file
/// Puts all process-wide state of the library back to its start values, as
/// on a freshly started machine, so that a program (or a test) can run again
/// in the same process.
#pragma once

namespace somarik {

/// Puts every subsystem's state back to its start values, in start-up order.
/// Records the library allocated for the program are forgotten, not freed.
void somarik_reset();

}  // namespace somarik
