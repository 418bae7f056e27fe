// Every message group of the catalogue, in one list: the decoder's index (catalogue.cpp)
// and the dump kind's laid-out lines (dump/catalogue_lines.cpp) are built from it.
// with_catalogue_groups(visit) calls visit.operator()<Groups...>() with every group as a
// template argument, so that a visit can lay each entry out in a constant of its own.
#pragma once
#include "codec/messages_ext43_50.h"
#include "codec/messages_ext51_77.h"
#include "codec/messages_ext_lines.h"
#include "codec/messages_ext_raw.h"
#include "codec/messages_gnss.h"
#include "codec/messages_host.h"
#include "codec/messages_navigation.h"
#include "codec/messages_navlib.h"
#include "codec/messages_status.h"
#include "codec/messages_text.h"

namespace skytrawl {

template <class Visit>
consteval auto with_catalogue_groups(Visit visit) {
    return visit.template
    operator()<navigation_table::kNavigationMessages, gnss_table::kGnssMessages,
               status_table::kStatusMessages, navlib_table::kNavLibMessages, text_table::kTextMessages,
               extended_43_50_table::kExtended43To50Messages, extended_51_77_table::kExtended51To77Messages,
               extended_line_table::kExtendedLineMessages, extended_raw_table::kExtendedRawMessages,
               host_table::kHostMessages>();
}

}  // namespace skytrawl
