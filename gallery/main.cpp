// somarik-gallery: the host options, then the gallery.
#include <somarik/host/main.h>

#include "gallery/gallery.h"

int main(int argc, char** argv) { return somarik::host::somarik_main(argc, argv, somarik::gallery_main); }
