// Parameter files of the older ".FNC" layout made from a ".FNC2" text, so
// that tests of old files start from the same sample as the others.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

inline std::vector<std::string> CommaFields(const std::string& line) {
  std::vector<std::string> fields(1);
  for (char c : line) {
    if (c == ',') fields.emplace_back();
    else fields.back() += c;
  }
  return fields;
}

// The header gets the 17 unused fields before the model words, each code
// line the older field order (name, value, factory setting, max, min,
// status, changed, -, shown, run lock, protect, unit, -), the end line
// goes (old files end their list by the definition's count), and the group
// block and the comment stay as they stand.
inline std::string OldLayoutOf(const std::string& fnc2) {
  std::string out;
  size_t pos = 0;
  int lineNo = 0;
  bool codes = true;
  while (pos < fnc2.size()) {
    size_t end = fnc2.find('\n', pos);
    end = end == std::string::npos ? fnc2.size() : end + 1;
    std::string body = fnc2.substr(pos, end - pos);
    pos = end;
    ++lineNo;
    std::string lineEnd;
    while (!body.empty() && (body.back() == '\n' || body.back() == '\r')) {
      lineEnd.insert(lineEnd.begin(), body.back());
      body.pop_back();
    }
    if (lineNo == 2 || !codes) {
      out += body + lineEnd;
      continue;
    }
    if (body == "[FNC_END]") {
      codes = false;
      continue;
    }
    const std::vector<std::string> f = CommaFields(body);
    std::vector<std::string> old;
    if (lineNo == 1) {
      old.assign(f.begin(), f.begin() + 4);
      old.insert(old.end(), 17, "x");
      old.insert(old.end(), f.begin() + 4, f.end());
    } else {
      old = {f[0], f[3], f[4], f[5], f[6], f[8], f[9], " 0", f[10], f[11], f[12], f[13], " 0"};
    }
    for (size_t i = 0; i < old.size(); ++i) out += (i ? "," : "") + old[i];
    out += lineEnd;
  }
  return out;
}

}  // namespace testsupport
