/*
 * Supplies an empty span of message specs, so a caller iterates over nothing.
 */
#include "codec/catalogue.h"

std::span<const MessageSpec* const> extended_51_77_messages() { return {}; }
