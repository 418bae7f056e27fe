/*
 * Returns an empty span, so callers get no entries here.
 */
#include "codec/catalogue.h"

std::span<const MessageSpec* const> status_messages() { return {}; }
