// somarik-gallery on the board.
#include <somarik/host/board/board_port.h>

#include "gallery/gallery.h"

int main() { somarik::host::board_start(somarik::gallery_main, "somarik-gallery"); }
