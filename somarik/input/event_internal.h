// Inside the library: the event queue reached without polling any input.
#pragma once

#include <cstdint>

#include <somarik/input/event.h>

namespace somarik {

// Takes the oldest queued event into out, polling neither the keyboard nor
// the mouse: 1, or 0 (out untouched) when the queue is empty.
int16_t ev_take_queued(Event* out);

// Puts an event back at the head of the queue, to be taken next: 1, or 0
// (dropped and counted) when the queue is full.
int16_t ev_put_back(const Event& e);

}  // namespace somarik
