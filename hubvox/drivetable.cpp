/*
 * Reads a drive file line by line into a DriveTable: each line loses its comment, the last
 * "[name]" line sets the section, and the line goes by section to the definition loader, the
 * [Alarm] key parser, the [Tuning] line parser or the [Codes] record parser. Codes from the
 * definition file are merged under those of [Codes], and the [Codes] entries are also kept apart
 * in listed. The merged table is checked before it is moved into the caller's table, so any
 * failure leaves that table as it was. Every error carries the file name and, for a bad line, its
 * number.
 */
#include "drivetable.h"

#include <cstdlib>
#include <optional>
#include <sstream>
#include <vector>

#include "definitioncodes.h"
#include "paths.h"
#include "textfile.h"

namespace hubvox {
namespace {

// Only spaces and tabs count as blanks; a line of nothing but blanks gives an empty string.
std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return {};
  size_t b = s.find_last_not_of(" \t");
  return s.substr(a, b - a + 1);
}

// A line without its comment: from a ';' at its start or after a blank on.
std::string WithoutComment(const std::string& line) {
  // A ';' stuck to the text before it stays in the line, so "a;b" is kept whole, while "x = 1 ;
  // note" becomes "x = 1 ".
  for (size_t i = 0; i < line.size(); ++i)
    if (line[i] == ';' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) return line.substr(0, i);
  return line;
}

bool ParseWord(const std::string& text, uint16_t& out) {
  std::string t = Trim(text);
  if (t.empty()) return false;
  char* end = nullptr;
  // Base 0 takes decimal, 0x hexadecimal and leading-zero octal ("010" reads as 8). The end check
  // rejects trailing text, and a negative word is stored as its two's complement, so -1 becomes
  // 0xFFFF.
  long v = std::strtol(t.c_str(), &end, 0);
  if (*end != '\0' || v < -32768 || v > 65535) return false;
  out = static_cast<uint16_t>(v);
  return true;
}

std::vector<std::string> SplitCommas(const std::string& s) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(s);
  while (std::getline(in, part, ',')) parts.push_back(part);
  return parts;
}

bool ParseRecord(const std::string& text, CodeRecord& rec, std::string& why) {
  std::vector<std::string> f = SplitCommas(text);
  if (f.empty() || f.size() > 7) {
    why = "expected 1 to 7 comma-separated numbers";
    return false;
  }
  // Zeroed so that only the first f.size() words are read below.
  uint16_t w[7] = {};
  for (size_t i = 0; i < f.size(); ++i) {
    if (!ParseWord(f[i], w[i])) {
      why = "\"" + Trim(f[i]) + "\" is not a 16-bit number";
      return false;
    }
  }
  // Missing fields keep the CodeRecord defaults: "5" gives value 5 and factory 5, upper 0xFFFF,
  // lower 0, format 1, unit 0 and the default flags.
  rec.value = w[0];
  rec.factory = f.size() > 1 ? w[1] : w[0];
  if (f.size() > 2) rec.upper = w[2];
  if (f.size() > 3) rec.lower = w[3];
  // format and unit keep only their low byte, so 0x1FF is stored as 0xFF.
  if (f.size() > 4) rec.format = static_cast<uint8_t>(w[4]);
  if (f.size() > 5) rec.unit = static_cast<uint8_t>(w[5]);
  if (f.size() > 6) rec.flags = w[6];
  return true;
}

// One bad name rejects the whole list.
std::optional<std::vector<CodeAddress>> ParseCodeList(const std::string& text) {
  std::vector<CodeAddress> list;
  for (const std::string& part : SplitCommas(text)) {
    auto address = ParseCodeName(Trim(part));
    if (!address) return std::nullopt;
    list.push_back(*address);
  }
  return list;
}

// One key of [Alarm]; false with the reason for a value it cannot read.
bool ParseAlarmKey(const std::string& key, const std::string& value, AlarmSetup& alarm, std::string& why) {
  // Set before the key is checked, but a failed key aborts the whole load anyway.
  alarm.present = true;
  if (key == "ResetBit") {
    uint16_t bit = 0;
    // Read as a word, so "0x0F" is accepted, and -1 becomes 0xFFFF and fails the range check.
    if (ParseWord(value, bit) && bit <= 15) {
      alarm.resetBit = bit;
      return true;
    }
    why = "ResetBit must be 0 to 15";
    return false;
  }
  // The value is read as a code list before the key is known, so an unknown key with a value that
  // is not a list reports the list error, not the unknown key.
  auto list = ParseCodeList(value);
  if (!list || list->empty()) {
    why = "\"" + value + "\" is not a list of function-code names";
    return false;
  }
  CodeAddress* single = key == "Current" ? &alarm.current
                        : key == "Second" ? &alarm.second
                        : key == "Reset"  ? &alarm.reset
                        : key == "Clear"  ? &alarm.clear
                                          : nullptr;
  // Current, Second, Reset and Clear need exactly one code. A repeated History, Data or Record key
  // replaces the earlier list. The caller ignores the return value and goes by why, which starts
  // out empty for each line.
  if (single && list->size() == 1) *single = list->front();
  else if (single) why = key + " names one code";
  else if (key == "History") alarm.history = *list;
  else if (key == "Data") alarm.data = *list;
  else if (key == "Record") alarm.record = *list;
  else why = "unknown key " + key;
  return why.empty();
}

// Every code the alarm keeping names, and the codes of every data block.
bool AlarmCodesExist(const AlarmSetup& a, const std::map<CodeAddress, CodeRecord>& codes, std::string& why) {
  // The four single codes are checked whether or not [Alarm] set them, so their default addresses
  // must also be codes of the drive.
  std::vector<CodeAddress> all = {a.current, a.second, a.reset, a.clear};
  all.insert(all.end(), a.history.begin(), a.history.end());
  all.insert(all.end(), a.record.begin(), a.record.end());
  for (CodeAddress first : a.data)
    for (size_t i = 0; i < a.record.size(); ++i) all.push_back(CodeAddress{first.group, static_cast<uint8_t>(first.code + i)});
  for (CodeAddress c : all) {
    if (!codes.count(c)) {
      why = "[Alarm] names " + CodeName(c) + ", which the drive does not have";
      return false;
    }
  }
  // Each data block goes with one history entry, so there cannot be more blocks than History
  // codes.
  if (a.data.size() > a.history.size()) {
    why = "[Alarm] has more Data blocks than History codes";
    return false;
  }
  return true;
}

}  // namespace

// The first rule for a command wins; a later rule for the same command is never returned.
const TuningRule* TuningTable::RuleFor(CodeAddress command) const {
  for (const TuningRule& rule : rules)
    if (rule.command == command) return &rule;
  return nullptr;
}

namespace {
// One line of [Tuning].
bool ParseTuningLine(const std::string& key, const std::string& value, TuningTable& tuning, std::string& why) {
  if (key == "Time") {
    // atoi reads text that is not a number as 0, which is accepted.
    tuning.ms = std::atoi(value.c_str());
    if (tuning.ms < 0) why = "a tuning time is not negative";
    return why.empty();
  }
  if (key == "Status" || key == "Alarm") {
    auto address = ParseCodeName(value);
    if (!address) {
      why = "\"" + value + "\" is not a function-code name";
      return false;
    }
    (key == "Status" ? tuning.status : tuning.alarm) = *address;
    return true;
  }
  // Any key other than Time, Status and Alarm is taken as a command code.
  auto command = ParseCodeName(key);
  if (!command) {
    why = "\"" + key + "\" is not a function-code name";
    return false;
  }
  TuningRule rule{*command, {}};
  size_t at = 0;
  // Splits the value at commas into code:word pairs: "P06:160, P07:480" gives two pairs. A
  // trailing comma or an empty value leaves an empty pair, which has no colon and fails.
  while (at <= value.size()) {
    size_t comma = value.find(',', at);
    std::string pair = Trim(value.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
    size_t colon = pair.find(':');
    auto code = colon == std::string::npos ? std::nullopt : ParseCodeName(Trim(pair.substr(0, colon)));
    if (!code) {
      why = "expected code:word, not \"" + pair + "\"";
      return false;
    }
    // The word is read with strtol in base 0, so 0x hexadecimal also works, and only its low 16
    // bits are kept.
    rule.tuned.emplace_back(*code, static_cast<uint16_t>(std::strtol(pair.c_str() + colon + 1, nullptr, 0)));
    if (comma == std::string::npos) break;
    at = comma + 1;
  }
  // Appended even when the command already has a rule, so RuleFor only ever finds the first.
  tuning.rules.push_back(rule);
  return true;
}
}  // namespace

bool LoadDriveTable(const std::string& path, DriveTable& table, std::string& error) {
  auto text = platform::ReadWholeFile(path);
  if (!text) {
    error = "cannot read the drive file " + path;
    return false;
  }
  DriveTable loaded;
  loaded.source = path;
  std::map<CodeAddress, CodeRecord> defined;  // from the definition file; [Codes] adds to them
  std::string section;
  int lineNo = 0;
  for (const std::string& raw : platform::SplitLines(*text)) {
    ++lineNo;
    std::string line = Trim(WithoutComment(raw));
    // Lines starting with '#' are comments too, in addition to the ';' comments removed above.
    if (line.empty() || line[0] == '#') continue;
    auto where = [&] { return path + " line " + std::to_string(lineNo) + ": "; };
    if (line[0] == '[') {
      if (line.back() != ']') {
        error = where() + "unclosed section name";
        return false;
      }
      // The name is trimmed, so "[ Codes ]" opens the Codes section.
      section = Trim(line.substr(1, line.size() - 2));
      continue;
    }
    if (section == "Definition") {
      // File = the installation's definition file, relative to the drive file.
      size_t eq = line.find('=');
      // Other keys of [Definition] are ignored.
      if (eq == std::string::npos || Trim(line.substr(0, eq)) != "File") continue;
      std::string definition = platform::NativePath(platform::FolderOf(path) + Trim(line.substr(eq + 1)));
      std::string programFolder = platform::FolderOf(definition);
      // A second File= line replaces the definition path and loads that file into the same defined
      // map.
      loaded.definition = definition;
      if (!LoadDefinitionCodes(definition, programFolder, defined, error)) {
        error = where() + error;
        return false;
      }
      continue;
    }
    if (section == "Alarm") {
      size_t eq = line.find('=');
      std::string why;
      if (eq == std::string::npos) why = "expected key=value";
      else ParseAlarmKey(Trim(line.substr(0, eq)), Trim(line.substr(eq + 1)), loaded.alarm, why);
      if (!why.empty()) {
        error = where() + why;
        return false;
      }
      continue;
    }
    if (section == "Tuning") {
      size_t eq = line.find('=');
      std::string why = eq == std::string::npos ? "expected name=value" : "";
      if (why.empty()) ParseTuningLine(Trim(line.substr(0, eq)), Trim(line.substr(eq + 1)), loaded.tuning, why);
      if (!why.empty()) {
        error = where() + why;
        return false;
      }
      continue;
    }
    // Lines of any other section, and lines before the first section, are skipped.
    if (section != "Codes") continue;
    size_t eq = line.find('=');
    if (eq == std::string::npos) {
      error = where() + "expected name=value";
      return false;
    }
    std::string name = Trim(line.substr(0, eq));
    auto address = ParseCodeName(name);
    if (!address) {
      error = where() + "\"" + name + "\" is not a function-code name";
      return false;
    }
    CodeRecord rec;
    std::string why;
    // The text after '=' is not trimmed here, because ParseWord trims each field itself.
    if (!ParseRecord(line.substr(eq + 1), rec, why)) {
      error = where() + why;
      return false;
    }
    // Only a name listed twice within [Codes] is an error; a [Codes] name that the definition file
    // also has is not.
    if (!loaded.codes.emplace(*address, rec).second) {
      error = where() + name + " is listed twice";
      return false;
    }
  }
  // Copied before the merge, so listed holds only the [Codes] entries; Server::Model lays these
  // over the codes of another version's definition.
  loaded.listed = loaded.codes;
  // map::insert skips keys that are already present, which is how the [Codes] entries win.
  loaded.codes.insert(defined.begin(), defined.end());  // [Codes] entries take precedence
  // The check comes after the merge, so a definition file with no [Codes] section still passes;
  // the message only appears when both are empty.
  if (loaded.codes.empty()) {
    error = path + ": no [Codes] entries";
    return false;
  }
  // The alarm codes are checked against the merged table, so they may come from the definition
  // file.
  if (loaded.alarm.present && !AlarmCodesExist(loaded.alarm, loaded.codes, error)) {
    error = path + ": " + error;
    return false;
  }
  table = std::move(loaded);
  return true;
}

}  // namespace hubvox
