// somarik-demo in the browser: the page's options, then the demonstration.
#include <somarik/host/web/web_page.h>

#include "app/app.h"

int main(int argc, char** argv) { return somarik::host::run_in_page(argc, argv, somarik::app_main, "somarik-demo"); }
