/// @file
/// Shift-JIS double-byte codes and their JIS X 0208 equivalents.
#pragma once

#include <cstdint>

namespace somarik {

/// The standard Shift-JIS to JIS X 0208 conversion of a double-byte code
/// (lead byte << 8 | trail byte). It checks nothing: a code outside the
/// Shift-JIS ranges gives a value outside the JIS rows 21h-7Eh.
uint16_t txt_sjis_to_jis(uint16_t sjis);
/// The reverse: a JIS X 0208 code (row and cell bytes 21h-7Eh) to its
/// Shift-JIS double-byte code (2121h gives 8140h). A code outside those rows
/// and cells gives a value that is no Shift-JIS code.
uint16_t txt_jis_to_sjis(uint16_t jis);

}  // namespace somarik
