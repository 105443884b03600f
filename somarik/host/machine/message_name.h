// The name the machine's own messages begin with: the running program's, as
// every other message of a run names it ("somarik-notes: drive Q: ..."), or
// "somarik" before a host has said which program runs.
#pragma once

#include <string>

namespace somarik::host {

void set_message_name(const std::string& program);
const char* message_name();

}  // namespace somarik::host
