// somarik-demo: the host options, then the demonstration.
#include "app/app.h"
#include "host/main.h"

int main(int argc, char** argv) { return somarik::host::somarik_main(argc, argv, somarik::app_main); }
