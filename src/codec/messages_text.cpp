/*
 * Supplies an empty span of message specs, so a loop over it runs zero times.
 */
#include "codec/catalogue.h"

std::span<const MessageSpec* const> text_messages() { return {}; }
