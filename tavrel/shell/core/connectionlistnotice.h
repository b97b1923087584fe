// A connection list that is there but is no connection list (random bytes,
// a file cut short, another file under its name) is told to the user once,
// by whichever reader meets it first: the station polling that reads it as
// the program starts, or the connection settings. It is told again only
// after the list has read well in between.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "parvio/connectedset.h"

namespace shell {

// The first line of the file that holds a connection.
inline constexpr int kFirstConnectionLine = 3;

// The message of a damaged list (its text id and text): where the reading
// stopped after some connections (failingLine, the file's line), that those
// are kept and the rest are not read; else that no connection was read.
struct DamagedListText {
  uint32_t id = 0;
  std::string text;
};
DamagedListText DamagedListMessage(const std::string& path, int failingLine);
// The message of the connections of the list that were read otherwise than
// they are written, or that cannot be used as they are written: each with
// its number and line, what is wrong with it (its station, its name) and
// what became of it, which is what the connection settings show, the
// polling probes and the windows that choose a station list. It is told as
// a damaged list is: once, until the list has read well.
DamagedListText ConnectionRowsMessage(const std::string& path,
                                      const std::vector<CConnectedSetData::ReadReport::RowNote>& rows);

// Whether the connection file at path, which did not read as a connection
// list, is a file of a settings file's size: a missing file is no damage,
// and one too large is told as such by the settings file reader.
bool IsDamagedConnectionFile(const std::string& path);

// True when a damaged list is to be told now; it then counts as told.
bool TakeDamagedListNotice();
// The list read well, or the program starts: a damage met later is told.
void ForgetDamagedListNotice();

}  // namespace shell
