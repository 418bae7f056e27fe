/*
 * Returns an empty span, so no host MessageSpec comes from here.
 */
#include "codec/catalogue.h"

std::span<const MessageSpec* const> host_messages() { return {}; }
