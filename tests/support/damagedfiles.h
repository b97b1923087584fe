// Parameter files with the line of one code damaged as files received from
// others are: a NUL or another control byte, a decimal comma, a field too
// many or too few, the line split in two (after its value or after its
// factory setting), the file cut inside the line (after its value, before
// it, or just after the name), or the line given over to a name and a text
// of 200,000 characters. The same damage is made in either layout.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "oldlayout.h"

namespace testsupport {

enum class Damage {
  kNul, kControl, kComma, kMore, kFewer, kSplit, kSplitAfterFactory, kCut, kCutBeforeValue, kCutAfterName, kLong,
  kLoneCr
};

inline const char* DamageName(Damage d) {
  static const char* const kNames[] = {"nul",  "control",  "comma",    "more",    "fewer", "split",
                                       "splitlate", "cut", "cutvalue", "cutname", "long", "lonecr"};
  return kNames[static_cast<int>(d)];
}

// Whether the damage ends the file inside the line.
inline bool CutsTheFile(Damage d) {
  return d == Damage::kCut || d == Damage::kCutBeforeValue || d == Damage::kCutAfterName;
}

inline std::string JoinedFields(const std::vector<std::string>& fields, size_t from, size_t to) {
  std::string joined;
  for (size_t i = from; i < to && i < fields.size(); ++i) joined += (i > from ? "," : "") + fields[i];
  return joined;
}

// text with the line of code (a parameter file in either layout) damaged;
// valueField: the place of the value among the line's fields (3 in a
// ".FNC2", 1 in a ".FNC").
inline std::string WithDamage(const std::string& text, const std::string& code, Damage damage, size_t valueField) {
  const size_t at = text.find("\n" + code + ",") + 1;
  const size_t end = text.find('\n', at);
  std::string body = text.substr(at, end - at);
  if (!body.empty() && body.back() == '\r') body.pop_back();
  std::vector<std::string> fields = CommaFields(body);
  const std::string afterValue = JoinedFields(fields, 0, valueField + 1) + ",";
  switch (damage) {
    case Damage::kNul:
      body.insert(code.size() + 1, 1, '\0');
      break;
    case Damage::kControl:
      body.insert(code.size() + 1, 1, '\x1b');
      break;
    case Damage::kComma: {
      std::string& value = fields[valueField];
      const size_t point = value.find('.');
      if (point != std::string::npos) value[point] = ',';
      else value += ",0";
      body = JoinedFields(fields, 0, fields.size());
      break;
    }
    case Damage::kMore:
      body += ",      0";
      break;
    case Damage::kFewer:
      body = JoinedFields(fields, 0, fields.size() - 1);
      break;
    case Damage::kSplit:
      body = afterValue + "\r\n" + JoinedFields(fields, valueField + 1, fields.size());
      break;
    case Damage::kSplitAfterFactory:
      // The break in place of the comma after the factory setting.
      body = afterValue + fields[valueField + 1] + "\r\n" + JoinedFields(fields, valueField + 2, fields.size());
      break;
    case Damage::kCut:
      // Inside the field after the value: the value stays whole.
      return text.substr(0, at) + afterValue + fields[valueField + 1].substr(0, 3);
    case Damage::kCutBeforeValue: {
      // In the blanks before the value's digits.
      const std::string& value = fields[valueField];
      return text.substr(0, at) + JoinedFields(fields, 0, valueField) + "," +
             value.substr(0, std::max<size_t>(value.find_first_not_of(' '), 1) - 1);
    }
    case Damage::kCutAfterName:
      return text.substr(0, at) + code + ",";
    case Damage::kLong:
      body = "F99," + std::string(200000, 'A');
      break;
    case Damage::kLoneCr:
      // The line's break a lone CR: the next line runs on after it.
      return text.substr(0, at) + body + "\r" + text.substr(end + 1);
  }
  return text.substr(0, at) + body + "\r" + text.substr(end);
}

}  // namespace testsupport
