/*
 * Supplies an empty span of message specs, so a caller iterates over nothing.
 */
#include "codec/catalogue.h"

std::span<const MessageSpec* const> extended_43_50_messages() { return {}; }
