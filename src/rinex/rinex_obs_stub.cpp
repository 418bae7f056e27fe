/*
 * Keeps the gsw230 value given at creation in an otherwise empty context; a packet gives 1 when
 * null or empty, else 0.
 */
#include "rinex/rinex_obs.h"

#include <new>

struct RinexObsContext { uint32_t gsw230; };

RinexObsContext* rinex_obs_context_create(int, char**, uint32_t gsw230) {
    return new (std::nothrow) RinexObsContext{gsw230};
}
void rinex_obs_context_release(RinexObsContext* context) { delete context; }
int32_t rinex_handle_packet(const Packet* packet, FILE*, void*) {
    return (packet == nullptr || packet->length == 0) ? 1 : 0;
}
