// Helpers of the parameter-set tests: sets on the heap and small
// definition files written by the tests themselves.
#pragma once

#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "parvio.h"
#include "testsupport.h"

namespace paramtest {

using SetPtr = std::unique_ptr<stParaSet, void (*)(stParaSet*)>;
// The set is released with DeleteParaSet rather than delete, so the pointer must come from
// NewParaSet.
inline SetPtr NewSet() { return SetPtr(NewParaSet(), DeleteParaSet); }

struct GroupTable {
  // Holds kParaGroupTableRecords value-initialised group records; data() hands out a pointer to
  // the first record for calls that take a raw table.
  std::vector<stParaGroup> records = std::vector<stParaGroup>(kParaGroupTableRecords, stParaGroup{});
  stParaGroup* data() { return records.data(); }
};

// One definition record; fields as the definition file orders them.
struct Def {
  std::string letter, digits;
  int group = 0;
  std::string title = "Title", text = "Text";
  std::string titleFields;  // replaces the four title and text fields when set
  int shown = 1, runLock = 0, protect = 0, attribute = 1, hexType = 0;
  std::string min = "0", max = "100";
  std::string unit = "-";
  int voltageClass = 0, cancel = 0, listA = 0, listB = 0;
  // Record writes all of these, in order, right after listB.
  std::vector<std::string> variants = {"0", "0", "0", "0", "0", "0"};
  int writeClass = 0;
};

// Builds one CRLF-ended line of comma-separated fields headed by the record number. Without
// titleFields the title and the text each appear twice, and a fixed 0 field sits between max and
// unit. After the variants come eleven 0 fields, then writeClass and a closing @ field. Example:
// Code("F03", 0, 37, "1800") as record 1 starts
// "1,F,03,0,Title,Title,Text,Text,1,0,0,37,0,0,100,0,-,".
inline std::string Record(int number, const Def& d) {
  std::string r = std::to_string(number) + "," + d.letter + "," + d.digits + "," + std::to_string(d.group) + "," +
                  (d.titleFields.empty() ? d.title + "," + d.title + "," + d.text + "," + d.text : d.titleFields) +
                  "," + std::to_string(d.shown) + "," +
                  std::to_string(d.runLock) + "," + std::to_string(d.protect) + "," + std::to_string(d.attribute) +
                  "," + std::to_string(d.hexType) + "," + d.min + "," + d.max + ",0," + d.unit + "," +
                  std::to_string(d.voltageClass) + "," + std::to_string(d.cancel) + "," + std::to_string(d.listA) +
                  "," + std::to_string(d.listB);
  for (const std::string& v : d.variants) r += "," + v;
  r += ",0";
  for (int i = 0; i < 10; ++i) r += ",0";
  return r + "," + std::to_string(d.writeClass) + ",@\r\n";
}

inline std::string Definition(const std::vector<Def>& defs, const std::string& line1 = "") {
  std::string text = (line1.empty() ? std::to_string(defs.size()) : line1) + "\r\n1,1,1\r\nNo.,Group,Code\r\n";
  for (size_t i = 0; i < defs.size(); ++i) text += Record(static_cast<int>(i) + 1, defs[i]);
  return text;
}

// Splits name after its first character, so "F03" gives letter "F" and digits "03"; an empty name
// makes substr(1) throw std::out_of_range. The same value fills all six variant fields.
inline Def Code(const std::string& name, int group, int attribute, const std::string& value,
                const std::string& min = "0", const std::string& max = "100") {
  Def d;
  d.letter = name.substr(0, 1);
  d.digits = name.substr(1);
  d.group = group;
  d.attribute = attribute;
  d.variants = {value, value, value, value, value, value};
  d.min = min;
  d.max = max;
  return d;
}

// srvPrd_Func_Get's result is taken as one-based: anything below 1 throws, otherwise the entry
// sits at index minus one. The returned reference points into set.
inline stParaEntry& Entry(stParaSet& set, const char* name) {
  int index = srvPrd_Func_Get(&set, name);
  if (index < 1) throw std::runtime_error(std::string("no entry ") + name);
  return set.entries[index - 1];
}

// The file name is appended to InstalledProgramFolder's result with no separator of its own.
inline std::string SampleDefinition() { return testsupport::InstalledProgramFolder() + "fnc_vx3t_1203a.csv"; }

}  // namespace paramtest
