/// @file
/// Shift-JIS double-byte codes and their JIS X 0208 equivalents.
#pragma once

#include <cstdint>

namespace somarik {

/// The standard Shift-JIS to JIS X 0208 conversion of a double-byte code
/// (lead byte << 8 | trail byte). It checks nothing: a code outside the
/// Shift-JIS ranges gives a value outside the JIS rows 21h-7Eh.
uint16_t txt_sjis_to_jis(uint16_t sjis);

}  // namespace somarik
