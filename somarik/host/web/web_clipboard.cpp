// The browser host's clipboard for the program's Copy and Paste: the page's,
// through the bridge; without one, the machine's own.
#include <string>

#include <somarik/host/web/web_machine.h>

namespace somarik::host {

bool WebMachine::clipboard_put(std::string_view utf8) {
    if (bridge_.clipboard_write == nullptr) return Machine::clipboard_put(utf8);
    bridge_.clipboard_write(std::string(utf8));
    return true;
}

bool WebMachine::clipboard_get(std::string* utf8) {
    if (bridge_.clipboard_text == nullptr) return Machine::clipboard_get(utf8);
    *utf8 = bridge_.clipboard_text();
    return !utf8->empty();
}

}  // namespace somarik::host
