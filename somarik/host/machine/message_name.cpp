/*
 * Keeps one message name for the whole process, falling back to a default when given none.
 */
#include <somarik/host/machine/message_name.h>

namespace somarik::host {

namespace {
std::string g_message_name = "somarik";
}

void set_message_name(const std::string& program) { g_message_name = program.empty() ? "somarik" : program; }

// The pointer holds only until the next set_message_name.
const char* message_name() { return g_message_name.c_str(); }

}  // namespace somarik::host
