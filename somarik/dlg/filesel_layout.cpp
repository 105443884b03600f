// The file selector's two layouts, one for each screen, and the choice
// between them. The short one keeps the tall one's arrangement (list left,
// buttons right, name box below) in the 182 rows below the menu bar: five
// list rows instead of eight, the buttons in two columns.
#include <somarik/dlg/filesel.h>

#include <somarik/gfx/screen.h>

namespace somarik {

const FsLayout FS_LAYOUT_TALL = {
    {180, 72, 420, 292}, 322, 82, 200, 102, 8, {200, 284, 400, 308}, 208, 288,
    {340, 340, 340, 340, 340, 200},  // OK, cancel, PgUp, PgDn, drive, the name box
    {126, 156, 186, 216, 246, 284},
};

const FsLayout FS_LAYOUT_SHORT = {
    {170, 18, 470, 172}, 198, 24, 190, 42, 5, {190, 168, 390, 192}, 198, 172,
    {330, 330, 395, 395, 330, 190},
    {66, 96, 66, 96, 126, 168},
};

const FsLayout* dlg_file_layout() {
    return gfx_max_y >= FS_LAYOUT_TALL.save_bottom ? &FS_LAYOUT_TALL : &FS_LAYOUT_SHORT;
}

}  // namespace somarik
