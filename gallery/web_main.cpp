// somarik-gallery in the browser: the page's options, then the gallery.
#include <somarik/host/web/web_page.h>

#include "gallery/gallery.h"

int main(int argc, char** argv) {
    return somarik::host::run_in_page(argc, argv, somarik::gallery_main, "somarik-gallery");
}
