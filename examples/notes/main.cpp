// somarik-notes: the host options, then the notes editor.
#include <somarik/host/main.h>

#include "notes/notes.h"

int main(int argc, char** argv) { return somarik::host::somarik_main(argc, argv, notes::notes_main); }
