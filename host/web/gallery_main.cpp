// somarik-gallery in the browser: the page's options, then the gallery.
#include "gallery/gallery.h"
#include "host/web/web_page.h"

int main(int argc, char** argv) {
    return somarik::host::run_in_page(argc, argv, somarik::gallery_main, "somarik-gallery");
}
