/*
 * Creates and frees a context holding one number; packet handling writes nothing, answering 1 for
 * a null or zero-length packet, else 0.
 */
#include "rtcm/rtcm.h"

#include <new>

struct RtcmContext { uint32_t gsw230; };

RtcmContext* rtcm_context_create(int, char**, uint32_t gsw230) { return new (std::nothrow) RtcmContext{gsw230}; }
void rtcm_context_release(RtcmContext* context) { delete context; }
int32_t rtcm_handle_packet(const Packet* packet, FILE*, void*) {
    return (packet == nullptr || packet->length == 0) ? 1 : 0;
}
