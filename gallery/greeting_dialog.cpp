#include "gallery/greeting_dialog.h"

#include <cstdio>
#include <string>

#include <somarik/dlg/dialog.h>
#include <somarik/dlg/runner.h>
#include <somarik/text/dbcs.h>
#include <somarik/text/style.h>
#include <somarik/text/writer.h>

namespace somarik {

namespace {

// The box in the middle of the 640x400 screen; the controls relative to it.
constexpr Rect BOX = {160, 120, 480, 260};
constexpr int16_t TITLE_X = 16;
constexpr int16_t TITLE_Y = 12;
constexpr int16_t LABEL_Y = 44;
constexpr int16_t FIELD_X = 72;
constexpr int16_t FIELD_Y = 40;
constexpr uint16_t NAME_CHARS = 20;
constexpr int16_t CHECK_X = 72;
constexpr int16_t CHECK_Y = 76;
constexpr int16_t BUTTONS_Y = 104;
constexpr int16_t OK_X = 72;
constexpr int16_t CANCEL_X = 168;
constexpr char NAME_START[] = "World               ";
static_assert(sizeof NAME_START == NAME_CHARS + 1);

// The name and the check box's mark as the last OK left them.
char name_text[NAME_CHARS + 1] = {};
int16_t shout = 0;

// The labels, and the check box's mark when it is set.
void draw_labels(void* user) {
    auto* check = static_cast<Button*>(user);
    if (check->spare != 0) ctl_button_draw(check, 1);
    txt_set_style(TXT_STYLE_BOLD);
    txt_goto(TITLE_X, TITLE_Y);
    txt_draw("Whom shall I greet?");
    txt_set_style(TXT_STYLE_NORMAL);
    txt_goto(TITLE_X, LABEL_Y);
    txt_draw("Name");
}

// The check box: a press toggles its mark.
int16_t toggle_shout(Event e, Button* b) {
    if (e.kind != EV_MOUSE || e.code != MOUSE_PRESS) return 0;
    b->spare = b->spare != 0 ? 0 : 1;
    ctl_button_draw(b, b->spare);
    return 1;
}

// The name without its padding; "Hello, NAME!" or, shouted, in capitals.
std::string greeting() {
    std::string name = name_text;
    name.erase(name.find_last_not_of(' ') + 1);
    std::string text = "Hello, " + name + "!";
    if (shout == 0) return text;
    // ASCII letters only: a double-byte character (whose second byte may be
    // a letter's) is stepped over whole.
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<uint8_t>(text[i]);
        if (txt_is_lead_byte(byte) && i + 1 < text.size())
            ++i;
        else if (byte >= 'a' && byte <= 'z')
            text[i] = static_cast<char>(byte - 'a' + 'A');
    }
    return text;
}

}  // namespace

int16_t gallery_greeting(Event e) {
    (void)e;
    if (name_text[0] == '\0') std::snprintf(name_text, sizeof name_text, "%s", NAME_START);
    // The dialog edits a copy: cancel leaves the name as it was.
    char edited[NAME_CHARS + 1];
    std::snprintf(edited, sizeof edited, "%s", name_text);
    TextField name{};
    name.text = edited;
    name.x = FIELD_X;
    name.y = FIELD_Y;
    name.max_len = NAME_CHARS;
    Button check = {BTN_CHECK, "Shout it", CHECK_X, CHECK_Y, toggle_shout, shout, 0, 0, {}};
    Button ok = {BTN_ROUND_BOLD, "  OK  ", OK_X, BUTTONS_Y, nullptr, 0, 0, 0, {}};
    Button cancel = {BTN_ROUND, "cancel", CANCEL_X, BUTTONS_Y, nullptr, 0, 0, 0, {}};

    Dialog d;
    dlg_init(&d, BOX.left, BOX.top, BOX.right, BOX.bottom);
    d.draw = draw_labels;
    d.user = &check;
    dlg_add_text(&d, &name);
    dlg_add_button(&d, &check, DLG_NO_RESULT);
    d.default_item = dlg_add_button(&d, &ok, DLG_OK);
    d.cancel_item = dlg_add_button(&d, &cancel, DLG_CANCEL);
    if (dlg_run(&d) != DLG_OK) return 1;
    std::snprintf(name_text, sizeof name_text, "%s", edited);
    shout = check.spare;
    dlg_notice(greeting().c_str());
    return 1;
}

const char* gallery_greeting_name() { return name_text; }

void gallery_greeting_reset_state() {
    name_text[0] = '\0';
    shout = 0;
}

}  // namespace somarik
