/*
 * Writes nothing: returns 1 for a null or empty packet, else 0.
 */
#include "nmea/nmea.h"

int32_t nmea_handle_packet(const Packet* packet, FILE*, void*) {
    return (packet == nullptr || packet->length == 0) ? 1 : 0;
}
