// The option programs without their dialog: the lines of the list of
// programs started before (kept in "LoaderSetting.INI", section
// "OptionFolder"), how a line splits into program and arguments, how the
// arguments split into the words the program receives, and the list's
// length and order after a start.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

struct OptionProgram {
  std::string path;
  std::string args;
  friend bool operator==(const OptionProgram&, const OptionProgram&) = default;
};

// The line an entry shows: "path args" when it has a path, the arguments
// alone when only they are there, "" when neither (no line).
std::string OptionLine(const OptionProgram& entry);

// The line as the dialog splits it: when it holds a dot, the first blank
// (or, without one, the first tab) after the first dot ends the program;
// otherwise the whole line is the program. Trailing blanks leave the
// program, surrounding blanks the arguments.
OptionProgram SplitOptionLine(std::string_view line);

// The program and arguments to start. Programs here seldom carry a dot and
// their folders may hold blanks, so when the split above names no existing
// file, the first part of the line up to a blank or tab (or the whole
// line) that names an existing file is the program instead. When none
// does, the split above stands (and its program is reported missing).
OptionProgram ChooseOptionProgram(std::string_view line, const std::function<bool(const std::string&)>& exists);

// The words a program receives from an argument text, by the rules
// programs apply to their command line on the platform the lists come
// from: blanks and tabs separate, double quotes group (and are removed),
// "" inside quotes is a quote, backslashes count only before a quote.
std::vector<std::string> SplitArguments(std::string_view args);

// The program file a path names: native, relative paths taken from the
// folder; "" when no such file exists.
std::string ResolveOptionProgram(const std::string& path, const std::string& folder);

// The stored list, read through the settings functions.
std::vector<OptionProgram> ReadOptionPrograms();

// The entry whose line is the given one (blanks trimmed at both ends,
// letter case ignored), or -1.
int FindOptionLine(const std::vector<OptionProgram>& entries, std::string_view line);

// Keeps a program just started from the given line: nothing when the line
// is listed already; else it becomes the last entry, or, with the list
// full, replaces entry 0. Writes the count and the entry; false when the
// program settings did not take them.
bool RememberOptionProgram(const std::vector<OptionProgram>& entries, std::string_view line,
                           const OptionProgram& started);

}  // namespace shell
