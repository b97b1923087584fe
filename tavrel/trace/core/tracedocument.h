// What a trace document decides when it saves: CSV or the binary trace
// file by the name's extension, as the document window's Save and Save As
// do for both trace kinds.
#pragma once

#include <string>

namespace trace {

enum class SaveFormat { Csv, TraceFile, OtherExtension };

// The extension is the text from the last dot of the file name on. It is
// CSV when it contains "CSV" or "csv" (so ".Csv" is not, ".csvx" is); the
// mode's own when it contains "RTM"/"rtm" (real-time) or "HIM"/"him".
SaveFormat SaveFormatOf(const std::string& path, int mode);

}  // namespace trace
