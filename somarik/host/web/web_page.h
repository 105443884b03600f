// The browser host in the page: the page's script (web/somarik-page.js)
// provides the bridge; the program's main calls run_in_page.
//
//     int main(int argc, char** argv) { return run_in_page(argc, argv, my_entry, "my-program"); }
#pragma once

#include <somarik/host/main.h>

namespace somarik::host {

// Fetches the font file served next to the page, then runs the entry with
// the options the page passed (argv, from the page's address).
int run_in_page(int argc, char** argv, ProgramEntry entry, const char* program);

}  // namespace somarik::host
