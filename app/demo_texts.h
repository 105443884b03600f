// The demonstration windows' texts, in Shift-JIS: double-byte characters,
// half-width katakana and ASCII mixed, lines separated by line feeds. Their
// readable sources are app/texts/*.txt; the build converts them.
#pragma once

namespace somarik {

extern const char demo_text_message1[];
extern const char demo_text_message2[];
extern const char demo_text_message3[];
extern const char demo_text_window_move[];
extern const char demo_text_window_resize[];

}  // namespace somarik
