// A connection list that is there but is no connection list (random bytes,
// a file cut short, another file under its name) is told to the user once,
// by whichever reader meets it first: the station polling that reads it as
// the program starts, or the connection settings. It is told again only
// after the list has read well in between.
#pragma once

#include <string>

namespace shell {

// Whether the connection file at path, which did not read as a connection
// list, is a file of a settings file's size: a missing file is no damage,
// and one too large is told as such by the settings file reader.
bool IsDamagedConnectionFile(const std::string& path);

// True when a damaged list is to be told now; it then counts as told.
bool TakeDamagedListNotice();
// The list read well, or the program starts: a damage met later is told.
void ForgetDamagedListNotice();

}  // namespace shell
