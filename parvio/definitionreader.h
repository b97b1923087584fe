// Pieces of the definition reader that the parameter-file readers share.
#pragma once

#include <optional>
#include <string>

#include "parvio/paraset.h"
#include "textlines.h"

namespace parvio {

// Reads group records ("first,second,name" lines) into the set's group
// table from the next line on, until a line whose first field is
// "[GRP_START]" or "[GRP_END]" (consumed) or the end of the text; the
// record after the last one read gets first = -1. Returns the number read.
int ReadGroupRecords(TextLines& lines, stParaGroup* table);

// The name of the last code the definition reader gives a set from the
// definition file at path ("" when it gives none), without building the
// set; none when the file cannot be opened.
std::optional<std::string> DefinitionLastCode(const std::string& path);

}  // namespace parvio
