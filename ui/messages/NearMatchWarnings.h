#pragma once

#include <QStringList>

#include <string>
#include <vector>

// One line per group of near-matching titles; a byte-order mark or a
// no-break space in a title shows as its escape, \uFEFF or \u00A0.
QStringList NearMatchWarnings(const std::vector<std::string>& titles);
