// The definition file reader: builds a set's entries, every value at its
// factory setting, from a definition file, and fills the group table from
// "FNC_PARM.INI".
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "conversion.h"
#include "countryinfo.h"
#include "definitionreader.h"
#include "fieldcursor.h"
#include "fieldreaders.h"
#include "parvio/attributes.h"
#include "parvio/errors.h"
#include "parvio/fileservices.h"
#include "parvio/paramfiles.h"

namespace parvio {
namespace {

constexpr size_t kDefinitionLineChars = 500;
constexpr size_t kHeadingLineChars = 8000;
constexpr int kTitleChars = 99;
constexpr int kLongTextMax = kParaLongTextChars - 1;

// Line 1: the record count and the two optional values.
void ReadCountLine(const std::string& line, stParaSet& set, long long& count) {
  FieldCursor f(line.c_str());
  count = f.Integer();
  std::string second = f.Short();
  if (second.empty()) return;  // both values stay 0
  set.defineValue2 = static_cast<int32_t>(ParseInteger(second));
  std::string third = f.Short();
  set.defineValue3 = third.empty() ? 0 : static_cast<int32_t>(ParseInteger(third));
}

// As many records as line 1 names, as far as a set has room.
long long RecordsToRead(long long count) { return std::clamp<long long>(count, 0, kParaEntryMax); }

// Line 2: '1' and '-' set the current flag, '0' clears it; each ',' ends a
// column, and the columns 31 to 41 store the flag and start again at 1.
void ReadColumnFlags(std::string_view line, stParaSet& set) {
  int column = 0, flag = 1;
  for (char c : WithoutLineBreak(line)) {
    if (c == '1' || c == '-') flag = 1;
    else if (c == '0') flag = 0;
    else if (c == ',') {
      if (column >= kParaColumnFlagFirst && column < kParaColumnFlagFirst + kParaColumnFlagCount) {
        set.columnFlags[column - kParaColumnFlagFirst] = flag;
        flag = 1;
      }
      ++column;
    }
  }
}

// Line 3: the column headings.
void ReadHeadings(std::string_view line, stParaSet& set) {
  std::string_view rest = WithoutLineBreak(line);
  for (int n = 0; n < kParaHeadingCount; ++n) {
    size_t comma = rest.find(',');
    CopyField(set.headings[n], kParaHeadingChars, rest.substr(0, comma));
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
}

// A long text cut to the room of the entry.
void CopyLongText(char* field, const std::string& text) {
  CopyField(field, kLongTextMax + 1, text);
}

// Fields 5 to 8 (or 9 when field 6 is empty): titles and long texts; the
// country decides which column is kept.
void ReadTitlesAndTexts(FieldCursor& f, stParaEntry& e, bool firstColumn) {
  std::string field5 = f.Long();
  const char* afterField5 = f.Position();
  std::string title81 = field5;
  if (field5.empty()) {
    FieldCursor peek(afterField5);
    title81 = peek.Long();
  }
  std::string titleOther = f.Long();
  if (titleOther.empty()) titleOther = f.Long();
  CopyField(e.title, kTitleChars + 1, firstColumn ? title81 : titleOther);

  std::string text81 = f.Long();
  std::string textOther = f.Long();
  CopyLongText(e.longText, firstColumn ? text81 : textOther);
  if (firstColumn && f.Position() && *f.Position() == ',') f.SetPosition(f.Position() + 1);
}

// A record's code name from its fields 2 and 3: the group letters and the
// code digits, a single digit after a '0' (F and 3 give F03).
std::string CodeName(FieldCursor& f) {
  std::string letters = f.Short();
  std::string digits = f.Short();
  if (digits.size() == 1) digits.insert(digits.begin(), '0');
  return letters + digits;
}

// Builds entry e from one record; missing fields read as empty.
void ReadRecord(const std::string& record, stParaSet& set, stParaEntry& e, int convertFlags, bool firstColumn) {
  FieldCursor f(record.c_str());
  e.lineNo = static_cast<int32_t>(f.Integer());
  CopyField(e.name, sizeof e.name, CodeName(f));
  e.groupNo = static_cast<int32_t>(f.Integer());
  ReadTitlesAndTexts(f, e, firstColumn);
  e.shown = static_cast<BYTE>(f.Integer());
  e.runLock = static_cast<BYTE>(f.Integer());
  e.protect = static_cast<BYTE>(f.Integer());
  e.attribute = static_cast<WORD>(f.Integer());
  e.hexType = static_cast<BYTE>(f.Integer());
  e.minValue = f.Number();
  e.maxValue = f.Number();
  e.resolution = f.Number();
  CopyField(e.unit, sizeof e.unit, f.Long());
  e.voltageClass = static_cast<BYTE>(f.Integer());
  long long cancel = f.Integer();
  e.cancelFlags = static_cast<BYTE>(cancel > 3 || cancel < 0 ? 0 : cancel);
  e.listA = static_cast<int32_t>(f.Integer() & 0xFFFF);
  e.listB = static_cast<int32_t>(f.Integer() & 0xFFFF);
  e.factoryDefault = f.Number();
  e.variantDefaults[0] = e.factoryDefault;
  for (int v = 1; v < kParaVariantCount; ++v) e.variantDefaults[v] = f.Number();
  e.changed = 0;

  e.cancelFlags = convertFlags == 1 ? static_cast<BYTE>(srvPrd_Para_CancelFlgConvert(e.cancelFlags)) : 0;
  WORD raw = 0, display = 0;
  double scale = 0;
  srvPrd_wZokusei_XRd(e.attribute, 0, nullptr, 0.0, &raw, &display, &scale, nullptr, 0.0, set.u97Value,
                      set.u98Value, e.cancelFlags);
  e.displayWord = display;
  e.resolution = scale;
  if (e.title[0] == '\0') {
    e.displayWord = 0;
    e.shown = 0;
  }

  e.extraByte = static_cast<BYTE>(f.Integer());
  for (BYTE& b : e.extraBytes) b = static_cast<BYTE>(std::atoi(f.Short().c_str()));
  e.writeClass = static_cast<int16_t>(static_cast<signed char>(f.Integer() & 0xFF));

  e.value = e.initialValue = e.referenceValue = e.factoryDefault;
  e.defined = 1;
  e.codeNo = e.name[0] ? std::atoi(e.name + 1) : 0;
  if (std::strcmp(e.name, "u97") == 0) set.u97Value = U97Value(e.value);
  else if (std::strcmp(e.name, "u98") == 0) set.u98Value = e.value;
  else if (std::strcmp(e.name, "F03") == 0) set.f03Value = e.value;
}

// Clears the whole set but what the owner lent or keeps across reads.
void ClearKeepingOwnerFields(stParaSet& set) {
  stParaGroup* groupTable = set.groupTable;
  void* ownerValue = set.ownerValue;
  int32_t groupRunCount = set.groupRunCount;
  BYTE* workBuffer = set.workBuffer;
  std::memset(static_cast<void*>(&set), 0, sizeof set);
  set.groupTable = groupTable;
  set.ownerValue = ownerValue;
  set.groupRunCount = groupRunCount;
  set.workBuffer = workBuffer;
}

int CountGroupRuns(const stParaSet& set) {
  int runs = 0;
  for (int i = 0; i < set.entryCount; ++i)
    if (i == 0 || set.entries[i].name[0] != set.entries[i - 1].name[0]) ++runs;
  return runs;
}

int ReadGroupFile(stParaSet& set) {
  char path[MAX_PATH];
  srvPrd_FullPath_Get(kPathGroupTable, path);
  std::optional<TextLines> lines = TextLines::FromFile(path);
  if (!lines) return kPrdOpenError;
  lines->Next();
  lines->Next();
  ReadGroupRecords(*lines, set.groupTable);
  return kPrdOk;
}

// The country the set's title and text columns are chosen by.
int CurrentCountry() {
  CCountryInfo country;
  return country.GetCountry(1);
}

}  // namespace

int ReadGroupRecords(TextLines& lines, stParaGroup* table) {
  int count = 0;
  while (std::optional<std::string> line = lines.Next()) {
    FieldCursor f(line->c_str());
    std::string first = f.Short();
    if (first == kGroupStartMarker || first == kGroupEndMarker) break;
    if (count >= kParaGroupTableRecords - 1) continue;  // no room: the rest is skipped
    stParaGroup& g = table[count++];
    g.first = static_cast<int32_t>(ParseInteger(first));
    g.second = static_cast<int32_t>(f.Integer());
    CopyField(g.name, sizeof g.name, f.Long());
  }
  if (count > 0) table[count].first = -1;
  return count;
}

std::optional<std::string> DefinitionLastCode(const std::string& path) {
  std::optional<TextLines> lines = TextLines::FromFile(path);
  if (!lines) return std::nullopt;
  long long count = 0;
  if (std::optional<std::string> line = lines->Next())
    count = FieldCursor(line->substr(0, kDefinitionLineChars).c_str()).Integer();
  lines->Next();  // column flags
  lines->Next();  // headings
  count = RecordsToRead(count);
  std::string last;
  for (long long read = 0; read < count; ++read) {
    std::optional<std::string> record = lines->NextRecord();
    if (!record) break;
    FieldCursor f(record->c_str());
    f.Integer();  // line number
    // Cut as the entry's name field cuts it.
    char name[sizeof stParaEntry{}.name];
    CopyField(name, sizeof name, CodeName(f));
    last = name;
  }
  return last;
}

}  // namespace parvio

using namespace parvio;

extern "C" int srvPrd_Para_CancelFlgConvert(int value) {
  switch (value) {
    case 1: return 129;
    case 2: return 3;
    case 3: return 131;
    default: return static_cast<int16_t>(value);
  }
}

extern "C" int srvPrd_ParaIni_XRd(int setType, stParaSet* set, int convertFlags, const char* definitionPath) {
  if (!set || !definitionPath) return kPrdBadArgument;
  const std::string path = definitionPath;  // may point into the set, which is cleared below
  std::optional<TextLines> lines = TextLines::FromFile(path);
  if (!lines) return kPrdOpenError;

  ClearKeepingOwnerFields(*set);
  CopyField(set->definitionFilePath, MAX_PATH, path);
  CopyField(set->definitionPath, MAX_PATH, path);
  set->country = CurrentCountry();
  set->setType = setType;
  set->fixed35 = kParaFixed35;
  const bool firstColumn = set->country == kLanguageFirstColumn;

  long long count = 0;
  if (std::optional<std::string> line = lines->Next()) ReadCountLine(line->substr(0, kDefinitionLineChars), *set, count);
  if (std::optional<std::string> line = lines->Next()) ReadColumnFlags(std::string_view(*line).substr(0, kDefinitionLineChars), *set);
  if (std::optional<std::string> line = lines->Next()) ReadHeadings(std::string_view(*line).substr(0, kHeadingLineChars), *set);
  count = RecordsToRead(count);

  int read = 0;
  for (; read < count; ++read) {
    std::optional<std::string> record = lines->NextRecord();
    if (!record) break;  // a record cut short by the end of the file ends the reading
    set->entryCount = read + 1;  // so that the entry is addressable while it is built
    ReadRecord(*record, *set, set->entries[read], convertFlags, firstColumn);
  }
  set->entryCount = read;
  set->groupRunCount = CountGroupRuns(*set);
  for (int i = 1; i <= set->entryCount; ++i) srvPrd_Fnc_Dsp_XChg(set, i);
  if (set->groupTable) return ReadGroupFile(*set);
  return kPrdOk;
}
