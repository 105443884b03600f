// somarik-gallery: the host options, then the gallery.
#include "gallery/gallery.h"
#include "host/main.h"

int main(int argc, char** argv) { return somarik::host::somarik_main(argc, argv, somarik::gallery_main); }
