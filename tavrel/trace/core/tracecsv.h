// The CSV export of a trace: a header block of the trace information and
// settings (language texts 14351 to 14386 and 14881 as formats), the
// channel list, a row of column titles and one row per sample with the time
// in ms and the converted channel values. Numbers are always in the C form;
// line ends are CR LF. The export is never read back.
#pragma once

#include <string>

namespace trace {

// The whole export of the mode's trace as text (CR LF line ends).
std::string TraceCsvText(int mode);
// Writes it to path through a temporary file; 1 written, 0 when it cannot
// be (text 14138 shown).
int WriteTraceCsv(int mode, const std::string& path);

}  // namespace trace
