// Parameter files: ".FNC2" written and read, ".FNC" read, the file comment.
#include "parvio/paramfiles.h"


#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "conversion.h"
#include "countryinfo.h"
#include "definitionreader.h"
#include "fieldcursor.h"
#include "functionini.h"
#include "modeltables.h"
#include "pendingfile.h"
#include "valuechecks.h"
#include "parvio/attributes.h"
#include "parvio/errors.h"
#include "parvio/fileservices.h"
#include "parvio/funcnames.h"
#include "paths.h"

namespace parvio {
namespace {

constexpr char kTypeWordRavo[] = "RAVO";
constexpr char kTypeWordOther[] = "ETC";
// Heading used when the language module has none, so that the line the
// readers skip is always there.
constexpr char kDefaultFncHeading[] =
    "FNo., Group, Code, Value, Factory Setting, Max, Min, Step, Status, Changed, Shown, Run Lock, Protect, Unit, "
    "Cancel, Attribute\n";
constexpr int kFncHeaderModelField = 22;  // first model word of a ".FNC" header

std::string FileNamePart(const char* path) {
  const char* name = path;
  for (const char* p = path; *p; ++p)
    if (*p == '\\' || *p == '/' || *p == ':') name = p + 1;
  return name;
}

// A value as files carry it: plain integers for hexadecimal codes and codes
// without decimals, else rounded to one decimal more, that decimal dropped,
// right-aligned in 7 characters.
std::string FileValueText(const stParaEntry& e, double value) {
  int decimals = ((e.displayWord & kDisplayHex) || e.hexType) ? 0 : DisplayDecimals(e.displayWord);
  char text[64];
  if (decimals == 0) {
    double whole = std::trunc(std::isfinite(value) ? value : 0.0);
    std::snprintf(text, sizeof text, "%7lld", static_cast<long long>(std::fmax(-9e18, std::fmin(9e18, whole))));
    return text;
  }
  std::string digits = FormatFixed(value, decimals + 1);
  digits.pop_back();
  std::snprintf(text, sizeof text, "%7s", digits.c_str());
  return text;
}

std::string HeaderLine(const stParaSet& set) {
  char models[32];
  std::snprintf(models, sizeof models, "%04X,%04X,%04X", set.typeWord, set.voltageCode, set.capacityCode);
  std::string line = "INVERTER,";
  line += set.setType == kParaSetTypeRavo ? kTypeWordRavo : kTypeWordOther;
  line += ", ";
  line += set.name[0] ? set.name : "-";
  line += ",";
  line += set.stamp;
  line += ",";
  line += models;
  line += ",";
  line += FileNamePart(set.definitionPath);
  line += "\n";
  return line;
}

std::string HeadingLine() {
  CCountryInfo country;
  std::string heading = CutText(country.LoadText(kTextFncHeading), kFncHeadingChars);
  if (heading.empty()) return kDefaultFncHeading;
  if (heading.back() != '\n') heading += '\n';
  return heading;
}

std::string CodeLine(const stParaEntry& e) {
  char line[512];
  std::snprintf(line, sizeof line, "%s, %4d, %3d, %s, %s, %s, %s, %s, %d, %d, %d, %d, %d, %6s, %4d, %3d\n", e.name,
                e.groupNo, e.codeNo, FileValueText(e, e.value).c_str(), FileValueText(e, e.factoryDefault).c_str(),
                FileValueText(e, e.maxValue).c_str(), FileValueText(e, e.minValue).c_str(),
                FileValueText(e, e.resolution).c_str(), e.status, e.changed, e.shown, e.runLock, e.protect,
                e.unit[0] ? e.unit : "-", e.cancelFlags, e.attribute);
  return line;
}

std::string GroupBlock(const stParaGroup* table) {
  std::string block = std::string(kGroupStartMarker) + "\n";
  for (int i = 0; i < kParaGroupTableRecords; ++i) {
    const stParaGroup& g = table[i];
    if (g.first == -1 || (g.first == 0 && g.second == 0)) break;
    char name[sizeof g.name + 1];
    CopyField(name, sizeof name, std::string_view(g.name, strnlen(g.name, sizeof g.name)));
    block += std::to_string(g.first) + "," + std::to_string(g.second) + "," + name + "\n";
  }
  return block + kGroupEndMarker + "\n";
}

int WriteFnc2(const std::string& path, stParaSet& set) {
  PendingFile file(path);
  if (!file.IsOpen()) return kPrdCreateError;
  ParaSetSetProgressTotal(&set, set.entryCount);
  int status = kPrdOk;
  if (!file.Write(HeaderLine(set)) || !file.Write(HeadingLine())) status = kPrdWriteError;
  int count = ParaSetEntryLimit(&set);
  for (int i = 0; i < count && status == kPrdOk; ++i) {
    if (!file.Write(CodeLine(set.entries[i]))) {
      status = kPrdWriteError;
      break;
    }
    ParaSetSetProgressDone(&set, ParaSetProgressDone(&set) + 1);
    if (ParaSetAbortCode(&set) == kPrdStopped) status = kPrdStopped;
  }
  if (status == kPrdOk && !file.Write(std::string(kFncEndMarker) + "\n")) status = kPrdWriteError;
  if (status == kPrdOk && set.groupTable && !file.Write(GroupBlock(set.groupTable))) status = kPrdWriteError;
  if (status == kPrdOk && !file.Write(std::string(set.comment, strnlen(set.comment, sizeof set.comment))))
    status = kPrdWriteError;
  if (status == kPrdOk && !file.Commit()) status = kPrdWriteError;
  return status;
}

// A fresh entry for a code the definition does not know.
void BuildUnknownEntry(const stParaSet& set, const std::string& name, stParaEntry& e) {
  std::memset(static_cast<void*>(&e), 0, sizeof e);
  CopyField(e.name, sizeof e.name, name);
  CopyField(e.title, sizeof e.title, kUnknownCodeTitle);
  e.hexType = FunctionIniSwitch(kHexTypeSection, e.name) ? 1 : 0;
  e.voltageClass = static_cast<BYTE>(VoltageClassOf(&set, e.name));
}

// A byte no text line holds: NUL and the other control bytes but tab, CR
// and LF. A code line with one is damage, whatever its fields read as.
bool HoldsBinary(std::string_view line) {
  for (unsigned char c : line)
    if ((c < ' ' && c != '\t' && c != '\r' && c != '\n') || c == 0x7F) return true;
  return false;
}

// The fields of one code line. A field counts only when a comma or the
// line's break ends it: one the line does not reach, and the last of a
// line the file cuts off (no break ends it, so it may be cut itself), are
// missing, and the code keeps what its definition gives it there.
class CodeLineFields {
 public:
  explicit CodeLineFields(const std::string& line) : cursor_(line.c_str()) {}
  std::optional<std::string> Short() {
    std::string field = cursor_.Short();
    return Ended() ? std::optional<std::string>(field) : std::nullopt;
  }
  std::optional<std::string> Long() {
    std::string field = cursor_.Long();
    return Ended() ? std::optional<std::string>(field) : std::nullopt;
  }
  // The field's whole number, or keep where the line does not hold it. By
  // value: the set's fields are packed and take no reference.
  template <typename T>
  T Integer(T keep) {
    if (std::optional<std::string> field = Short()) return static_cast<T>(ParseInteger(*field));
    return keep;
  }

 private:
  bool Ended() {
    const char* p = cursor_.Position();
    if (!p) return false;
    if (p[-1] == ',' || *p == '\n' || *p == '\r') return true;
    cursor_.SetPosition(nullptr);  // nothing after an unended field counts
    return false;
  }
  FieldCursor cursor_;
};

// No function code holds a number beyond this under any of its formats (a
// raw word of 16 bits, scaled); one further out is no value of a code, and
// kept it would reach conversions to integers that cannot take it.
constexpr double kMostAnyCodeHolds = 1e9;

// A number field as a file holds it: the whole field one finite number that
// a code can hold.
std::optional<double> FileNumber(const std::string& field) {
  size_t start = field.find_first_not_of(" \t");
  size_t end = field.find_last_not_of(" \t");
  if (start == std::string::npos) return std::nullopt;
  std::string text = field.substr(start, end - start + 1);
  const char* p = text.c_str();
  char* rest = nullptr;
  const bool hex = (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) ||
                   ((p[0] == '-' || p[0] == '+') && p[1] == '0' && (p[2] == 'x' || p[2] == 'X'));
  if (hex) {
    errno = 0;
    const long long value = std::strtoll(p, &rest, 16);
    if (errno != 0 || *rest != '\0' || !(std::fabs(static_cast<double>(value)) <= kMostAnyCodeHolds)) return std::nullopt;
    return static_cast<double>(value);
  }
  if (*p == '+') ++p;
  double value = 0.0;
  const std::from_chars_result read = std::from_chars(p, p + std::strlen(p), value);
  if (read.ec != std::errc() || *read.ptr != '\0' || !(std::fabs(value) <= kMostAnyCodeHolds)) return std::nullopt;
  return value;
}

// What one file read met beside its codes: the codes that held values no
// code can hold.
struct ReadReport {
  std::vector<std::string> oddCodes;
  void Odd(const char* name) {
    if (oddCodes.empty() || oddCodes.back() != name) oddCodes.emplace_back(name);
  }
};
thread_local ReadReport t_lastRead;

// A number field of a code line: a field the line does not hold keeps the
// definition's number (keep); one that is no finite number keeps it too,
// marks the code and clears *isNumber. By value: the set's fields are
// packed and take no reference.
double NumberField(CodeLineFields& f, double keep, ReadReport& report, const char* name, bool* isNumber = nullptr) {
  std::optional<std::string> field = f.Short();
  if (!field) return keep;
  if (std::optional<double> value = FileNumber(*field)) return *value;
  report.Odd(name);
  if (isNumber) *isNumber = false;
  return keep;
}

// A value the code cannot hold becomes its factory setting (or, when that
// is no better, the definition's value or the least the code takes), so
// that the table, a save and a write all have the one value.
void KeepValueHoldable(stParaEntry& e, const stParaEntry& definition, bool valueRead, ReadReport& report) {
  if (valueRead && ValueWithinLimits(e, e.value)) return;
  report.Odd(e.name);
  if (ValueWithinLimits(e, e.factoryDefault)) e.value = e.factoryDefault;
  else if (ValueWithinLimits(e, definition.value)) e.value = definition.value;
  else e.value = std::isfinite(e.minValue) ? e.minValue : 0.0;
  e.referenceValue = e.value;
}

// A unit as code lines carry it: right-aligned, so the padding goes.
std::string Unit(const std::string& unit) {
  size_t start = unit.find_first_not_of(' ');
  return start == std::string::npos ? std::string() : unit.substr(start);
}
void ReadUnit(CodeLineFields& f, stParaEntry& e) {
  if (std::optional<std::string> unit = f.Long()) CopyField(e.unit, sizeof e.unit, Unit(*unit));
}

bool Stopped(stParaSet& set) {
  ParaSetSetProgressDone(&set, ParaSetProgressDone(&set) + 1);
  return ParaSetAbortCode(&set) == kPrdStopped;
}

// What a file's header line lays over the set.
struct FileHeader {
  bool named = false;  // name and stamp are there
  std::string name, stamp, definitionFileName;
  WORD typeWord = 0, voltageCode = 0, capacityCode = 0;
};

FileHeader ParseHeader(const std::string& line, int modelField) {
  FileHeader h;
  FieldCursor f(line.c_str());
  f.Short();  // "INVERTER"
  f.Short();  // type word
  const char* beforeName = f.Position();
  std::string name = f.Short();
  if (beforeName && *beforeName) {
    h.named = true;
    h.name = name;
    h.stamp = f.Short();
  }
  for (int field = 5; field < modelField; ++field) f.Short();
  h.typeWord = static_cast<WORD>(std::strtoul(f.Short().c_str(), nullptr, 16));
  h.voltageCode = static_cast<WORD>(std::strtoul(f.Short().c_str(), nullptr, 16));
  h.capacityCode = static_cast<WORD>(std::strtoul(f.Short().c_str(), nullptr, 16));
  h.definitionFileName = f.Short();
  return h;
}

void ApplyHeader(const FileHeader& h, stParaSet& set) {
  if (h.named) {
    CopyField(set.name, sizeof set.name, h.name);
    CopyField(set.stamp, sizeof set.stamp, h.stamp);
  }
  set.typeWord = h.typeWord;
  set.voltageCode = h.voltageCode;
  set.capacityCode = h.capacityCode;
  CopyField(set.definitionFileName, sizeof set.definitionFileName, h.definitionFileName);
}

// After the code lines: the optional group block, then the comment.
void ReadGroupsAndComment(TextLines& lines, stParaSet& set) {
  size_t afterCodes = lines.Position();
  std::optional<std::string> line = lines.Next();
  bool groupBlock = line && FieldCursor(line->c_str()).Short() == kGroupStartMarker;
  if (set.groupTable) {
    std::memset(set.groupTable, 0, sizeof(stParaGroup) * kParaGroupClearRecords);
    if (groupBlock) ReadGroupRecords(lines, set.groupTable);
    else lines.Seek(afterCodes);
  } else if (groupBlock) {
    // A set without a table takes no group block, but the block is no part
    // of the comment either.
    while ((line = lines.Next())) {
      std::string first = FieldCursor(line->c_str()).Short();
      if (first == kGroupEndMarker || first == kGroupStartMarker) break;
    }
  } else {
    lines.Seek(afterCodes);
  }
  std::string comment;
  for (char c : lines.Rest()) {
    if (c == '\n') comment += '\r';
    comment += c;
  }
  CopyField(set.comment, sizeof set.comment, comment);
}

// The set's factory-setting variant follows the value of its u97 code.
void SetU97FromEntries(stParaSet& set) {
  if (int u97 = srvPrd_Func_Get(&set, "u97"); u97 > 0) set.u97Value = U97Value(set.entries[u97 - 1].value);
}

// The code lines are read into entries of their own, since they look up the
// set's definition entries by name while they come in; the set takes the
// header and the entries only when the whole list was read, so that a
// stopped read leaves the set as the definition left it. (The entries past
// the definition's are clear: the definition reader clears the whole set.)
// A list that breaks off (the file ends before its end line, or a line
// holds binary bytes) keeps the codes before that point; the codes it did
// not reach come from the definition as it gives them.
int ReadFnc2Values(TextLines& lines, stParaSet& set, ReadReport& report) {
  std::optional<FileHeader> header;
  if (std::optional<std::string> line = lines.Next()) header = ParseHeader(*line, 5);
  lines.Next();  // heading
  std::vector<stParaEntry> read;
  read.reserve(static_cast<size_t>(ParaSetEntryLimit(&set)));  // as many as the definition has, as a rule
  int count = 0;
  bool ended = false;
  while (std::optional<std::string> line = lines.Next()) {
    if (WithoutLineBreak(*line) == kFncEndMarker) {
      ended = true;
      break;
    }
    if (HoldsBinary(*line)) break;
    CodeLineFields f(*line);
    std::optional<std::string> name = f.Short();
    if (!name || name->empty()) break;
    if (count >= kParaEntryMax) continue;  // no room: further codes are dropped
    int known = srvPrd_Func_Get(&set, name->c_str());
    if (known > 0) {
      read.push_back(set.entries[known - 1]);
    } else {
      read.emplace_back();
      BuildUnknownEntry(set, *name, read.back());
    }
    stParaEntry& e = read.back();
    const stParaEntry definition = e;
    e.lineNo = ++count;
    e.groupNo = f.Integer(e.groupNo);
    if (std::optional<std::string> code = f.Short()) e.codeNo = std::atoi(code->c_str());
    bool valueRead = true;
    e.value = NumberField(f, e.value, report, e.name, &valueRead);
    e.referenceValue = e.value;
    e.factoryDefault = NumberField(f, e.factoryDefault, report, e.name);
    e.maxValue = NumberField(f, e.maxValue, report, e.name);
    e.minValue = NumberField(f, e.minValue, report, e.name);
    e.resolution = NumberField(f, e.resolution, report, e.name);
    e.status = f.Integer(e.status);
    e.changed = f.Integer(e.changed);
    e.shown = f.Integer(e.shown);
    e.runLock = f.Integer(e.runLock);
    e.protect = f.Integer(e.protect);
    ReadUnit(f, e);
    e.cancelFlags = f.Integer(e.cancelFlags);
    e.attribute = f.Integer(e.attribute);
    KeepValueHoldable(e, definition, valueRead, report);
    if (Stopped(set)) return kPrdStopped;
  }
  if (!ended) {
    for (int i = 0; i < ParaSetEntryLimit(&set) && count < kParaEntryMax; ++i) {
      const stParaEntry& definition = set.entries[i];
      bool held = false;
      for (const stParaEntry& e : read) held = held || std::strncmp(e.name, definition.name, sizeof e.name) == 0;
      if (held) continue;
      read.push_back(definition);
      read.back().lineNo = ++count;
    }
  }
  if (header) ApplyHeader(*header, set);
  const int before = ParaSetEntryLimit(&set);
  if (count > 0) std::memcpy(static_cast<void*>(set.entries), read.data(), sizeof(stParaEntry) * read.size());
  if (before > count)
    std::memset(static_cast<void*>(set.entries + count), 0, sizeof(stParaEntry) * static_cast<size_t>(before - count));
  set.entryCount = count;
  SetU97FromEntries(set);
  // What follows a list that broke off is no comment: the groups and the
  // comment are those after the end line, when the file still has one.
  if (!ended) {
    std::optional<std::string> line;
    while ((line = lines.Next()) && WithoutLineBreak(*line) != kFncEndMarker) {
    }
    if (!line) return kPrdOk;
  }
  ReadGroupsAndComment(lines, set);
  return kPrdOk;
}

// Whether the code list after the header and heading ends with its end
// line: a file cut short ends it with the text or with an empty line.
bool CodeListEnded(TextLines& lines) {
  lines.Next();  // header
  lines.Next();  // heading
  while (std::optional<std::string> line = lines.Next()) {
    if (WithoutLineBreak(*line) == kFncEndMarker) return true;
    if (HoldsBinary(*line) || FieldCursor(line->c_str()).Short().empty()) return false;
  }
  return false;
}

// How many code lines of an old file come before its list ends: a file
// cut short ends it with the text or with a line without a value field,
// where the reader stops too.
int FncCodeLineCount(TextLines& lines, int entryCount) {
  lines.Next();  // header
  lines.Next();  // heading
  int count = 0;
  for (; count < entryCount; ++count) {
    std::optional<std::string> line = lines.Next();
    if (!line || HoldsBinary(*line)) break;
    CodeLineFields f(*line);
    f.Short();  // name
    std::optional<std::string> value = f.Short();
    if (!value || value->empty()) break;
  }
  return count;
}

// The file check as the readers take it: the kind, the set type and the
// definition file of a parameter file. The writer gives every set but the
// elevator kind the type word "ETC", which the check refuses; such a file
// is still a parameter file, of set type 0 (the check names a definition
// only after a parameter header).
//
// The layout is the one the header line has where the extension names the
// other: a save under a ".FNC" name has always written the ".FNC2" layout,
// and such a file must open again.
int CheckParameterFile(const char* path, int& kind, int& type, char (&definition)[MAX_PATH]) {
  kind = -1;
  type = 0;
  char name[kShortFieldChars + 1] = "";
  definition[0] = '\0';
  int check = srvPrd_File_Chk(path, &kind, &type, name, definition);
  if (kind != kFileKindFnc && kind != kFileKindFnc2) return check != kPrdOk ? check : kPrdWrongKind;
  const int layout = HeaderLayout(path);
  if (layout >= 0 && layout != kind) {
    kind = layout;
    definition[0] = '\0';
    check = CheckFileAs(path, layout, &type, name, definition);
  }
  const bool otherTypeWord = check == kPrdWrongKind && definition[0] != '\0';
  if (check != kPrdOk && !otherTypeWord) return check;
  // An empty file passes the check, but holds no parameter header.
  if (!definition[0]) return kPrdWrongKind;
  if (type != kParaSetTypeRavo) type = 0;
  return kPrdOk;
}

int ReadFncValues(TextLines& lines, stParaSet& set, ReadReport& report) {
  if (std::optional<std::string> header = lines.Next()) ApplyHeader(ParseHeader(*header, kFncHeaderModelField), set);
  lines.Next();  // heading
  int i = 0;
  for (; i < ParaSetEntryLimit(&set); ++i) {
    std::optional<std::string> line = lines.Next();
    if (!line || HoldsBinary(*line)) break;
    CodeLineFields f(*line);
    f.Short();  // the name is not compared
    std::optional<std::string> value = f.Short();
    if (!value || value->empty()) break;
    stParaEntry& e = set.entries[i];
    const stParaEntry definition = e;
    std::optional<double> number = FileNumber(*value);
    if (number) e.value = *number;
    else report.Odd(e.name);
    e.referenceValue = e.value;
    e.factoryDefault = NumberField(f, e.factoryDefault, report, e.name);
    e.maxValue = NumberField(f, e.maxValue, report, e.name);
    e.minValue = NumberField(f, e.minValue, report, e.name);
    e.status = f.Integer(e.status);
    e.changed = f.Integer(e.changed);
    f.Short();
    e.shown = f.Integer(e.shown);
    e.runLock = f.Integer(e.runLock);
    e.protect = f.Integer(e.protect);
    ReadUnit(f, e);
    if (std::strcmp(e.name, "H43") == 0) e.protect = 1;
    KeepValueHoldable(e, definition, number.has_value(), report);
    if (Stopped(set)) return kPrdStopped;
  }
  // Old files name the factory-setting variant by their u97 code as well.
  SetU97FromEntries(set);
  if (i < ParaSetEntryLimit(&set)) {
    // The codes it did not reach keep the definition's values; what follows
    // the break is no comment.
    return kPrdOk;
  }
  ReadGroupsAndComment(lines, set);
  return kPrdOk;
}

}  // namespace
}  // namespace parvio

using namespace parvio;

extern "C" int srvPrd_Para_Wt(const char* path, stParaSet* set) {
  if (!set) return kPrdBadArgument;
  std::string target = (path && *path) ? path : std::string(set->path, strnlen(set->path, sizeof set->path));
  if (target.empty()) return kPrdNoPath;
  return WriteFnc2(target, *set);
}

extern "C" int srvPrd_Para_Rd(const char* path, int setType, stParaSet* set, int useKept) {
  t_lastRead = ReadReport();
  if (!set) return kPrdBadArgument;
  if (useKept == 1) {
    std::string kept(set->definitionFilePath, strnlen(set->definitionFilePath, sizeof set->definitionFilePath));
    return srvPrd_ParaIni_XRd(setType, set, 1, kept.c_str());
  }
  if (!path) return kPrdWrongKind;
  int kind = -1, type = 0;
  char definition[MAX_PATH] = "";
  if (int status = CheckParameterFile(path, kind, type, definition)) return status;
  if (!definition[0] || !platform::FileExists(platform::NativePath(definition))) return kPrdOpenError;
  if (int status = srvPrd_ParaIni_XRd(type, set, 1, definition)) return status;
  std::optional<TextLines> lines = TextLines::FromFile(path);
  if (!lines) return kPrdOpenError;
  return kind == kFileKindFnc2 ? ReadFnc2Values(*lines, *set, t_lastRead) : ReadFncValues(*lines, *set, t_lastRead);
}

extern "C" int ParaFileOddValues(char* out, int outSize) {
  std::string names;
  for (const std::string& name : t_lastRead.oddCodes) names += (names.empty() ? "" : ", ") + name;
  if (out && outSize > 0) CopyField(out, static_cast<size_t>(outSize), names);
  return static_cast<int>(t_lastRead.oddCodes.size());
}

extern "C" int ParaFileComplete(const char* path) {
  if (!path) return kPrdBadArgument;
  int kind = -1, type = 0;
  char definition[MAX_PATH] = "";
  if (int status = CheckParameterFile(path, kind, type, definition)) return status;
  // A file whose definition is missing cannot be read, whole or not.
  if (!platform::FileExists(platform::NativePath(definition))) return kPrdOpenError;
  std::optional<TextLines> lines = TextLines::FromFile(path);
  if (!lines) return kPrdOpenError;
  if (kind == kFileKindFnc2) return CodeListEnded(*lines) ? 1 : 0;
  // An old file has no end line: its list is whole when it holds a line
  // for every entry its definition gives the set.
  const int entryCount = DefinitionEntryCount(definition);
  if (entryCount < 0) return entryCount;
  return FncCodeLineCount(*lines, entryCount) == entryCount ? 1 : 0;
}

extern "C" int srvPrd_Para_FileCmt_Rd(const stParaSet* set, char* out) {
  if (!set || !out) return kPrdBadArgument;
  size_t n = strnlen(set->comment, sizeof set->comment - 1);
  std::memcpy(out, set->comment, n);
  out[n] = '\0';
  return kPrdOk;
}

extern "C" int srvPrd_Para_FileCmt_Wt(stParaSet* set, const char* text) {
  if (!set || !text) return kPrdBadArgument;
  size_t n = std::strlen(text);
  if (n > static_cast<size_t>(kParaCommentMaxText)) return kPrdBadArgument;
  std::memcpy(set->comment, text, n + 1);
  return kPrdOk;
}

extern "C" int srvPrd_Para_Ctl_Inf_Rd(const stParaSet* set, char* out) {
  if (!set || !out) return kPrdBadArgument;
  std::string path(set->path, strnlen(set->path, sizeof set->path));
  std::string name = FileNamePart(path.c_str());
  CopyField(out, MAX_PATH, name);
  return kPrdOk;
}
