// The file selector's listing of a large folder (20,000 entries, drive C's
// root, "*.*") against `ls -f` of the same folder: the medians of 11
// interleaved runs of each, and their ratio.
#pragma once

#include <vector>

#include "bench/report.h"

namespace somarik::bench {

std::vector<ExternalFigure> listing_figures();

}  // namespace somarik::bench
