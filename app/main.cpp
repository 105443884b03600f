// somarik-demo: the host options, then the demonstration.
#include "app/app.h"
#include "host/runner.h"

#ifdef SOMARIK_HAVE_SDL
#include "host/sdl/sdl_host.h"
#endif

int main(int argc, char** argv) {
#ifdef SOMARIK_HAVE_SDL
    somarik::host::WindowHost window_host = somarik::host::run_sdl;
#else
    somarik::host::WindowHost window_host = nullptr;
#endif
    return somarik::host::run_program(argc, argv, somarik::app_main, window_host);
}
