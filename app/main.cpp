// somarik-demo: the host options, then the demonstration.
#include <somarik/host/main.h>

#include "app/app.h"

int main(int argc, char** argv) { return somarik::host::somarik_main(argc, argv, somarik::app_main); }
