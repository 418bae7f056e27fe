/*
 * Creates and frees a context without using its field; a packet gives 1 when null or empty, else
 * 0, and nothing is written.
 */
#include "rinex/rinex_nav.h"

#include <new>

struct RinexNavContext { int unused; };

RinexNavContext* rinex_nav_context_create(int, char**) { return new (std::nothrow) RinexNavContext{}; }
void rinex_nav_context_release(RinexNavContext* context) { delete context; }
int32_t rinex_nav_handle_packet(const Packet* packet, FILE*, void*) {
    return (packet == nullptr || packet->length == 0) ? 1 : 0;
}
