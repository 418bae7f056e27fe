/*
 * Returns an empty span, so a loop over it visits nothing.
 */
#include "codec/catalogue.h"

std::span<const MessageSpec* const> navlib_messages() { return {}; }
