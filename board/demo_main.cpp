// somarik-demo on the board.
#include <somarik/host/board/board_port.h>

#include "app/app.h"

int main() { somarik::host::board_start(somarik::app_main, "somarik-demo"); }
