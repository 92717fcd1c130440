#pragma once
// `lancer events --report FILE.html`: one self-contained page (inline SVG and CSS, nothing
// fetched) with the level funnel, ad impressions and revenue over time per network and format,
// and the error events.

#include <ostream>
#include <string>

#include "app/EventsSummary.h"

// `source` names the store the page was made from (shown in its header).
void WriteEventsReport(const EventsSummary& summary, const std::string& source, std::ostream& out);
