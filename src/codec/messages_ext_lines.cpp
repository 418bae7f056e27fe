#include "codec/catalogue.h"

std::span<const MessageSpec* const> extended_line_messages() { return {}; }
