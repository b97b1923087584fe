#include "drivetable.h"

#include <cstdlib>
#include <sstream>
#include <vector>

#include "definitioncodes.h"
#include "paths.h"
#include "textfile.h"

namespace hubvox {
namespace {

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return {};
  size_t b = s.find_last_not_of(" \t");
  return s.substr(a, b - a + 1);
}

bool ParseWord(const std::string& text, uint16_t& out) {
  std::string t = Trim(text);
  if (t.empty()) return false;
  char* end = nullptr;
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
  uint16_t w[7] = {};
  for (size_t i = 0; i < f.size(); ++i) {
    if (!ParseWord(f[i], w[i])) {
      why = "\"" + Trim(f[i]) + "\" is not a 16-bit number";
      return false;
    }
  }
  rec.value = w[0];
  rec.factory = f.size() > 1 ? w[1] : w[0];
  if (f.size() > 2) rec.upper = w[2];
  if (f.size() > 3) rec.lower = w[3];
  if (f.size() > 4) rec.format = static_cast<uint8_t>(w[4]);
  if (f.size() > 5) rec.unit = static_cast<uint8_t>(w[5]);
  if (f.size() > 6) rec.flags = w[6];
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
    std::string line = Trim(raw);
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    auto where = [&] { return path + " line " + std::to_string(lineNo) + ": "; };
    if (line[0] == '[') {
      if (line.back() != ']') {
        error = where() + "unclosed section name";
        return false;
      }
      section = Trim(line.substr(1, line.size() - 2));
      continue;
    }
    if (section == "Definition") {
      // File = the installation's definition file, relative to the drive file.
      size_t eq = line.find('=');
      if (eq == std::string::npos || Trim(line.substr(0, eq)) != "File") continue;
      std::string definition = platform::NativePath(platform::FolderOf(path) + Trim(line.substr(eq + 1)));
      std::string programFolder = platform::FolderOf(definition);
      if (!LoadDefinitionCodes(definition, programFolder, defined, error)) {
        error = where() + error;
        return false;
      }
      continue;
    }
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
    if (!ParseRecord(line.substr(eq + 1), rec, why)) {
      error = where() + why;
      return false;
    }
    if (!loaded.codes.emplace(*address, rec).second) {
      error = where() + name + " is listed twice";
      return false;
    }
  }
  loaded.codes.insert(defined.begin(), defined.end());  // [Codes] entries take precedence
  if (loaded.codes.empty()) {
    error = path + ": no [Codes] entries";
    return false;
  }
  table = std::move(loaded);
  return true;
}

}  // namespace hubvox
