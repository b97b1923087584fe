// Parameter files: ".FNC2" written and read, ".FNC" read, the file comment.
#include "parvio/paramfiles.h"


#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "conversion.h"
#include "countryinfo.h"
#include "definitionreader.h"
#include "fieldcursor.h"
#include "functionini.h"
#include "modeltables.h"
#include "pendingfile.h"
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

// A unit as code lines carry it: right-aligned, so the padding goes.
std::string UnitField(FieldCursor& f) {
  std::string unit = f.Long();
  size_t start = unit.find_first_not_of(' ');
  return start == std::string::npos ? std::string() : unit.substr(start);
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
int ReadFnc2Values(TextLines& lines, stParaSet& set) {
  std::optional<FileHeader> header;
  if (std::optional<std::string> line = lines.Next()) header = ParseHeader(*line, 5);
  lines.Next();  // heading
  std::vector<stParaEntry> read;
  read.reserve(static_cast<size_t>(ParaSetEntryLimit(&set)));  // as many as the definition has, as a rule
  int count = 0;
  while (std::optional<std::string> line = lines.Next()) {
    if (WithoutLineBreak(*line) == kFncEndMarker) break;
    FieldCursor f(line->c_str());
    std::string name = f.Short();
    if (name.empty()) break;
    if (count >= kParaEntryMax) continue;  // no room: further codes are dropped
    int known = srvPrd_Func_Get(&set, name.c_str());
    if (known > 0) {
      read.push_back(set.entries[known - 1]);
    } else {
      read.emplace_back();
      BuildUnknownEntry(set, name, read.back());
    }
    stParaEntry& e = read.back();
    e.lineNo = ++count;
    e.groupNo = static_cast<int32_t>(f.Integer());
    e.codeNo = std::atoi(f.Short().c_str());
    e.value = e.referenceValue = f.Number();
    e.factoryDefault = f.Number();
    e.maxValue = f.Number();
    e.minValue = f.Number();
    e.resolution = f.Number();
    e.status = static_cast<int32_t>(f.Integer());
    e.changed = static_cast<int32_t>(f.Integer());
    e.shown = static_cast<BYTE>(f.Integer());
    e.runLock = static_cast<BYTE>(f.Integer());
    e.protect = static_cast<BYTE>(f.Integer());
    CopyField(e.unit, sizeof e.unit, UnitField(f));
    e.cancelFlags = static_cast<BYTE>(f.Integer());
    e.attribute = static_cast<WORD>(f.Integer());
    if (Stopped(set)) return kPrdStopped;
  }
  if (header) ApplyHeader(*header, set);
  const int before = ParaSetEntryLimit(&set);
  if (count > 0) std::memcpy(static_cast<void*>(set.entries), read.data(), sizeof(stParaEntry) * read.size());
  if (before > count)
    std::memset(static_cast<void*>(set.entries + count), 0, sizeof(stParaEntry) * static_cast<size_t>(before - count));
  set.entryCount = count;
  SetU97FromEntries(set);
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
    if (FieldCursor(line->c_str()).Short().empty()) return false;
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
    if (!line) break;
    FieldCursor f(line->c_str());
    f.Short();  // name
    if (f.Short().empty()) break;
  }
  return count;
}

// The file check as the readers take it: the kind, the set type and the
// definition file of a parameter file. The writer gives every set but the
// elevator kind the type word "ETC", which the check refuses; such a file
// is still a parameter file, of set type 0 (the check names a definition
// only after a parameter header).
int CheckParameterFile(const char* path, int& kind, int& type, char (&definition)[MAX_PATH]) {
  kind = -1;
  type = 0;
  char name[kShortFieldChars + 1] = "";
  definition[0] = '\0';
  const int check = srvPrd_File_Chk(path, &kind, &type, name, definition);
  const bool otherTypeWord = check == kPrdWrongKind && definition[0] != '\0';
  if (check != kPrdOk && !otherTypeWord) return check;
  if (kind != kFileKindFnc && kind != kFileKindFnc2) return kPrdWrongKind;
  if (type != kParaSetTypeRavo) type = 0;
  return kPrdOk;
}

int ReadFncValues(TextLines& lines, stParaSet& set) {
  if (std::optional<std::string> header = lines.Next()) ApplyHeader(ParseHeader(*header, kFncHeaderModelField), set);
  lines.Next();  // heading
  for (int i = 0; i < ParaSetEntryLimit(&set); ++i) {
    std::optional<std::string> line = lines.Next();
    if (!line) break;
    FieldCursor f(line->c_str());
    f.Short();  // the name is not compared
    std::string value = f.Short();
    if (value.empty()) break;
    stParaEntry& e = set.entries[i];
    e.value = e.referenceValue = ParseNumber(value);
    e.factoryDefault = f.Number();
    e.maxValue = f.Number();
    e.minValue = f.Number();
    e.status = static_cast<int32_t>(f.Integer());
    e.changed = static_cast<int32_t>(f.Integer());
    f.Short();
    e.shown = static_cast<BYTE>(f.Integer());
    e.runLock = static_cast<BYTE>(f.Integer());
    e.protect = static_cast<BYTE>(f.Integer());
    CopyField(e.unit, sizeof e.unit, UnitField(f));
    if (std::strcmp(e.name, "H43") == 0) e.protect = 1;
    if (Stopped(set)) return kPrdStopped;
  }
  // Old files name the factory-setting variant by their u97 code as well.
  SetU97FromEntries(set);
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
  return kind == kFileKindFnc2 ? ReadFnc2Values(*lines, *set) : ReadFncValues(*lines, *set);
}

extern "C" int ParaFileComplete(const char* path) {
  if (!path) return kPrdBadArgument;
  int kind = -1, type = 0;
  char definition[MAX_PATH] = "";
  if (int status = CheckParameterFile(path, kind, type, definition)) return status;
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
