/*
 * Returns an empty span, so it contributes no MessageSpec here.
 */
#include "codec/catalogue.h"

std::span<const MessageSpec* const> extended_raw_messages() { return {}; }
