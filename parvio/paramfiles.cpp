// Parameter files: ".FNC2" written and read, ".FNC" read, the file comment.
#include "parvio/paramfiles.h"


#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <limits>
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
#include "parvio/initdata.h"
#include "parvio/models.h"
#include "parvio/valuechange.h"
#include "decimalnumber.h"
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
constexpr int kHeadingLine = 2;            // the code lines follow the header and the heading

// No function code holds a number beyond this under any of its formats (a
// raw word of 16 bits, scaled); one further out is no value of a code, and
// kept it would reach conversions to integers that cannot take it.
constexpr double kMostAnyCodeHolds = 1e9;

std::string FileNamePart(const char* path) {
  const char* name = path;
  for (const char* p = path; *p; ++p)
    if (*p == '\\' || *p == '/' || *p == ':') name = p + 1;
  return name;
}

// The fewest decimals (up to 15) that read back as the value itself.
std::string ShortestDecimals(double value) {
  std::string text;
  for (int decimals = 1; decimals <= 15; ++decimals) {
    text = FormatFixed(value, decimals);
    double back = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), back);
    if (back == value) break;
  }
  return text;
}

// A value as files carry it: plain integers for hexadecimal codes and codes
// without decimals, else rounded to one decimal more, that decimal dropped,
// right-aligned in 7 characters.
std::string FileValueText(const stParaEntry& e, double value) {
  int decimals = ((e.displayWord & kDisplayHex) || e.hexType) ? 0 : DisplayDecimals(e.displayWord);
  char text[64];
  if (decimals == 0) {
    double whole = std::trunc(std::isfinite(value) ? value : 0.0);
    // A step-list code holds 0.75 beside its whole steps: a fraction there
    // is written as it is, where a whole number would lose it; its whole
    // steps stay as files have always had them.
    if (e.attribute == kFormatStepList && std::isfinite(value) && value != whole &&
        std::fabs(value) < kMostAnyCodeHolds) {
      std::snprintf(text, sizeof text, "%7s", ShortestDecimals(value).c_str());
      return text;
    }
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
// and LF, and a CR that is not the line's break (the field readers end the
// line there, so the line it joins on would be lost without a word). A code
// line with one is damage, whatever its fields read as.
bool HoldsBinary(std::string_view line) {
  for (size_t i = 0; i < line.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(line[i]);
    if (c == '\r' && i + 1 < line.size() && line[i + 1] != '\n') return true;
    if ((c < ' ' && c != '\t' && c != '\r' && c != '\n') || c == 0x7F) return true;
  }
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
    return Counted(field);
  }
  std::optional<std::string> Long() {
    std::string field = cursor_.Long();
    return Counted(field);
  }
  // Whether a field asked for was not there.
  bool Missed() const { return missed_; }
  // Whether a comma ended the last field read, so that another follows.
  bool More() const {
    const char* p = cursor_.Position();
    return p && p[-1] == ',';
  }
  // The field's whole number, or keep where the line does not hold it. By
  // value: the set's fields are packed and take no reference.
  template <typename T>
  T Integer(T keep) {
    if (std::optional<std::string> field = Short()) return static_cast<T>(ParseInteger(*field));
    return keep;
  }

 private:
  std::optional<std::string> Counted(const std::string& field) {
    if (Ended()) return field;
    missed_ = true;
    return std::nullopt;
  }
  bool Ended() {
    const char* p = cursor_.Position();
    if (!p) return false;
    if (p[-1] == ',' || *p == '\n' || *p == '\r') return true;
    cursor_.SetPosition(nullptr);  // nothing after an unended field counts
    return false;
  }
  FieldCursor cursor_;
  bool missed_ = false;
};

// A code line with its tabs as blanks: a tab is a byte a text line holds,
// and around a field it is white space as a blank is (the field readers
// end a field at any control byte, a tab too).
std::string TabsAsBlanks(std::string line) {
  std::replace(line.begin(), line.end(), '\t', ' ');
  return line;
}

// The next line of a code list, its tabs as blanks.
std::optional<std::string> NextCodeLine(TextLines& lines) {
  std::optional<std::string> line = lines.Next();
  if (line) *line = TabsAsBlanks(std::move(*line));
  return line;
}

// A name or unit as code lines carry them: padded, so the blanks around
// them go.
std::string Trimmed(const std::string& text) {
  const size_t start = text.find_first_not_of(' ');
  if (start == std::string::npos) return {};
  return text.substr(start, text.find_last_not_of(' ') - start + 1);
}

// How a code line's fields stand to its layout's: all there, fewer (its
// line ends before them) or more.
enum class FieldCount { Whole, Fewer, More };

// A code line holds the fields of its layout, no fewer and no more: the
// fields are read by their place, so one too many or too few (a decimal
// comma, a field left out) shifts every field after it onto the wrong
// meaning. Such a line is damage, as a line that holds binary bytes is: a
// text line is not cut short where it ends with its break, and no line the
// program writes holds more fields. Only the file's last line, which no
// break ends, may be cut, and takes the fields it lacks from its
// definition.
FieldCount CodeLineFieldCount(const std::string& line, int fields, int unitField) {
  CodeLineFields f(line);
  for (int field = 0; field < fields; ++field) {
    if (field == unitField) f.Long();
    else f.Short();
  }
  if (f.Missed()) return FieldCount::Fewer;
  return f.More() ? FieldCount::More : FieldCount::Whole;
}

// Where a layout's code line holds its fields, by place from 0.
struct CodeLayout {
  int fields, unitField, valueField;
};
constexpr CodeLayout kFnc2Layout{16, 13, 3};
constexpr CodeLayout kFncLayout{13, 11, 1};

FieldCount FieldCountIn(const std::string& line, const CodeLayout& layout) {
  return CodeLineFieldCount(line, layout.fields, layout.unitField);
}
FieldCount Fnc2FieldCount(const std::string& line) { return FieldCountIn(line, kFnc2Layout); }
FieldCount FncFieldCount(const std::string& line) { return FieldCountIn(line, kFncLayout); }

bool EndsWithLineBreak(const std::string& line) { return !line.empty() && line.back() == '\n'; }

// Whether a code line is damage by its field count: more fields than its
// layout's, or fewer where its break ends it.
bool DamagedByFieldCount(const std::string& line, FieldCount count) {
  return count == FieldCount::More || (count == FieldCount::Fewer && EndsWithLineBreak(line));
}

// A number field as a file holds it: the whole field one finite number that
// a code can hold, in the decimal form the writer gives every value
// (hexadecimal codes too are written as decimal integers, so "0x10" is no
// form of any value, and no value is written with an exponent). A cell of
// the table takes the same form.
std::optional<double> FileNumber(const std::string& field) {
  const std::optional<double> value = platform::DecimalNumber(field);
  if (!value || !(std::fabs(*value) <= kMostAnyCodeHolds)) return std::nullopt;
  return value;
}

// What one file read met beside its codes: the codes that held values no
// code can hold, and where a list that broke off ends: the last code taken
// from the file and its line (the heading's, 2, when none was).
struct ReadReport {
  std::vector<std::string> oddCodes;
  bool broke = false;
  std::string lastCode;
  int lastLine = kHeadingLine;
  std::vector<std::string> lackingCodes;  // codes of the definition a whole old list has no line for
  void Odd(const char* name) {
    if (oddCodes.empty() || oddCodes.back() != name) oddCodes.emplace_back(name);
  }
  // A code taken from line `line` of the file.
  void Took(const char* name, int line) {
    lastCode.assign(name, strnlen(name, sizeof stParaEntry{}.name));
    lastLine = line;
  }
};
thread_local ReadReport t_lastRead;

// A number field of a code line: a field the line does not hold keeps the
// definition's number (keep); one that is no finite number keeps it too and
// sets *odd. By value: the set's fields are packed and take no reference.
// How many decimals a number field is written with ("0.01": 2).
int WrittenDecimals(const std::string& field) {
  const size_t point = field.find('.');
  if (point == std::string::npos) return 0;
  int decimals = 0;
  for (size_t i = point + 1; i < field.size() && std::isdigit(static_cast<unsigned char>(field[i])); ++i) ++decimals;
  return std::min(decimals, DisplayDecimals(kDisplayDecimalMask));
}

// `decimals`, where given, takes the most decimals a number field is
// written with.
double NumberField(CodeLineFields& f, double keep, bool& odd, int* decimals = nullptr) {
  std::optional<std::string> field = f.Short();
  if (!field) return keep;
  if (std::optional<double> value = FileNumber(*field)) {
    if (decimals) *decimals = std::max(*decimals, WrittenDecimals(*field));
    return *value;
  }
  odd = true;
  return keep;
}

// What the reading of one code line met: a number field that is no number
// (the value's own, or another).
struct LineOddities {
  bool valueRead = true;  // the value field, where the line has one, is a number
  bool oddField = false;  // some number field is none
  bool valueHeld = true;  // the line holds its value field (a cut line may end before it)
  // Whether the code's value is the file's: a line cut before its value
  // keeps its definition's, which says nothing of the file (u97 and u96
  // would name the definition's variant instead of the file's).
  bool FilesValue() const { return valueRead && valueHeld; }
};

using SetPtr = std::unique_ptr<stParaSet, void (*)(stParaSet*)>;

SetPtr CopyOfSet(const stParaSet& set) {
  SetPtr copy(NewParaSet(), DeleteParaSet);
  std::memcpy(static_cast<void*>(copy.get()), static_cast<const void*>(&set), sizeof set);
  copy->groupTable = nullptr;  // the owner's table is no part of a copy
  return copy;
}

// The variant a u97 value gives: one the definition has.
std::optional<int> VariantOfU97(double value) {
  if (value == std::trunc(value) && value >= 0 && value <= kVariantMax) return static_cast<int>(value);
  return std::nullopt;
}

// The variant a type word names: its region (bits 4 to 7), less one, where
// it names a region whose variant the definition has. The drive's type
// word u96 holds the region; a header whose model word holds the drive
// type alone (as the program writes it) names none.
std::optional<int> VariantOfTypeWord(double word) {
  if (word != std::trunc(word) || word < 0 || word > 0xFFFF) return std::nullopt;
  const int region = (static_cast<int>(word) >> 4) & 0xF;
  if (region < 1 || region > kVariantMax + 1) return std::nullopt;
  return region - 1;
}

// What a file says of the set its codes belong to, beside the codes.
struct FileFacts {
  std::optional<int> variant;      // u97, when the file gives a variant the definition has
  std::optional<int> typeVariant;  // the region of the file's u96, where no u97 gives the variant
  std::optional<int> headerVariant;  // the region of the header's type word
  std::optional<int> factoryVariant;  // the variant whose factory settings the codes hold
  WORD voltageCode = 0, capacityCode = 0;
  struct Basis {
    const char* name;
    std::optional<double> value;
  } basis[4] = {{"P01", {}}, {"F03", {}}, {"L31", {}}, {"C21", {}}};
  void Take(const stParaEntry& e, bool filesValue) {
    if (!filesValue) return;
    const double v = e.value;  // a copy: the field is packed
    if (std::strcmp(e.name, "u97") == 0 && !variant) variant = VariantOfU97(v);
    if (std::strcmp(e.name, "u96") == 0 && !typeVariant) typeVariant = VariantOfTypeWord(v);
    for (Basis& b : basis)
      if (std::strcmp(e.name, b.name) == 0) b.value = v;
  }
  // The file's variant: its u97 line's, else the region its type word
  // names (the u96 line's, then the header's), else the one its factory
  // settings show, else the definition's own.
  int Variant(int definitionVariant) const {
    return variant.value_or(typeVariant.value_or(headerVariant.value_or(factoryVariant.value_or(definitionVariant))));
  }
};

// The definition as it stands for one file. `plain`: its codes with the
// factory settings and shown flags of the file's variant. `fitted`: those
// with the settings and limits of the file's model, and the speed codes in
// the unit and on the basis that the file's setup codes give them, as a set
// that the program builds and edits holds them. A code the file lacks
// takes its `fitted` entry; a code whose file fields no code can hold is
// held at it.
struct Reference {
  SetPtr plain, fitted;
};

Reference ReferenceFor(const stParaSet& definition, const FileFacts& facts) {
  Reference r{CopyOfSet(definition), SetPtr(nullptr, DeleteParaSet)};
  srvPrd_Para_ChangeInitSet(r.plain.get(), facts.Variant(int32_t{definition.u97Value}), 0);
  r.fitted = CopyOfSet(*r.plain);
  stParaSet& fitted = *r.fitted;
  SetModelKey(&fitted);
  if (srvPrd_Para_ChangeVoltCapa(&fitted, 1, facts.voltageCode, facts.capacityCode) == 0) {
    fitted.voltageCode = facts.voltageCode;
    fitted.capacityCode = facts.capacityCode;
  }
  // The setup codes in the order that leaves the speed codes as edits do:
  // the poles and the speed basis first, the unit last.
  for (const FileFacts::Basis& b : facts.basis) {
    const int index = srvPrd_Func_Get(&fitted, b.name);
    if (index > 0 && b.value) srvPrd_Para_Dat_Chg(&fitted, index, *b.value);  // a value it refuses changes nothing
  }
  return r;
}

// The number a limit has in a file the program writes.
double FileFormOf(const stParaEntry& e, double value) { return ParseNumber(FileValueText(e, value)); }

// Half the last digit of the code's file form: the room its file texts
// leave a limit.
double HalfLastDigit(const stParaEntry& e, double value) {
  const int decimals = ((e.displayWord & kDisplayHex) || e.hexType) ? 0 : DisplayDecimals(e.displayWord);
  return 0.5 * std::pow(10.0, -decimals) + 1e-9 * std::fabs(value);
}

// Whether the code's limits lie within what its definition gives it, as
// either reference has it (a set read from a drive keeps the definition's
// limits where the program fits them).
bool LimitsWithinDefinition(const stParaEntry& e, const stParaEntry& plain, const stParaEntry& fitted) {
  const double low = std::fmin(FileFormOf(plain, plain.minValue), FileFormOf(fitted, fitted.minValue));
  const double high = std::fmax(FileFormOf(plain, plain.maxValue), FileFormOf(fitted, fitted.maxValue));
  const double lowest = e.minValue, highest = e.maxValue;
  return lowest <= highest && lowest >= low - HalfLastDigit(fitted, low) && highest <= high + HalfLastDigit(fitted, high);
}

// Whether the code takes the value from a file: within its limits, held by
// its raw word, and whole where its file form has no decimals (a fraction
// there was never written by the program, which writes such codes whole).
bool ValueHoldable(const stParaEntry& e, double value, double f03, double u98) {
  if (!ValueWithinLimits(e, value) || !WithinDataWidth(e, value, f03, u98)) return false;
  const int decimals = ((e.displayWord & kDisplayHex) || e.hexType) ? 0 : DisplayDecimals(e.displayWord);
  return decimals > 0 || e.attribute == kFormatStepList || value == std::trunc(value);
}

// Whether a speed code's value lies within the limits the definition gives
// it in the file's speed unit. A file's own limits of a speed code may be
// those of r/min where its values are in m/min or Hz (a set read from a
// drive keeps the definition's limits), so they say nothing of its value.
bool WithinUnitLimits(const stParaEntry& e, double value, const stParaEntry& fitted) {
  stParaEntry bounds = e;
  const double high = FileFormOf(fitted, fitted.maxValue), low = FileFormOf(fitted, fitted.minValue);
  bounds.maxValue = high + HalfLastDigit(fitted, high);
  bounds.minValue = low - HalfLastDigit(fitted, low);
  return ValueWithinLimits(bounds, value);
}

// The least and the most a code's raw word holds by its format (with the
// given F03 and u98); false when the format turns no word into a number.
bool WordRange(const stParaEntry& e, double f03, double u98, double& least, double& most) {
  bool found = false;
  for (unsigned raw = 0; raw <= 0xFFFF; ++raw) {
    double value = std::numeric_limits<double>::quiet_NaN();
    srvPrd_wZokusei_XRd(e.attribute, static_cast<WORD>(raw), &value, 0.0, nullptr, nullptr, nullptr, nullptr, f03, 0,
                        u98, e.cancelFlags);
    if (!std::isfinite(value)) continue;
    least = found ? std::fmin(least, value) : value;
    most = found ? std::fmax(most, value) : value;
    found = true;
  }
  return found;
}

// A code the definition lacks has no limits but its own: those its word
// cannot hold are drawn in to the word, so that the value dialog refuses
// what a write would (a max of 99999 in a 16-bit word took 70000, which
// the table showed wrapped), and the code is saved so that it opens again
// without a word. Its factory setting stays where it lies within them.
void HoldWithinWord(stParaEntry& e, double f03, double u98) {
  double least = 0.0, most = 0.0;
  double low = e.minValue, high = e.maxValue;
  if (WordRange(e, f03, u98, least, most)) {
    low = std::clamp(low, least, most);
    high = std::clamp(high, least, most);
    if (low > high) {
      low = least;
      high = most;
    }
  } else if (low > high) {
    low = high = 0.0;
  }
  e.minValue = low;
  e.maxValue = high;
  if (!ValueWithinLimits(e, e.factoryDefault) || !WithinDataWidth(e, e.factoryDefault, f03, u98))
    e.factoryDefault = std::clamp(0.0, low, high);
}

// A code whose file fields no code can hold (a number field that is no
// number, limits beyond its definition's or its raw word's, a factory
// setting or value outside its limits, a speed code's value outside its
// limits in the file's unit) is told and held at its factory setting and
// the limits of its definition, so that the table, a save and a write all
// have the one value. A code the definition lacks keeps its own limits as
// far as its raw word holds them. `inUnit`: the definition entry in the
// file's speed unit, for a speed code of a file in m/min or Hz.
void KeepHoldable(stParaEntry& e, const LineOddities& odd, const stParaEntry* plain, const stParaEntry* fitted,
                  const stParaEntry* inUnit, double f03, double u98, ReadReport& report) {
  bool limitsHeld = true;
  if (fitted && plain) limitsHeld = LimitsWithinDefinition(e, *plain, *fitted);
  else
    limitsHeld = e.minValue <= e.maxValue && WithinDataWidth(e, e.minValue, f03, u98) &&
                 WithinDataWidth(e, e.maxValue, f03, u98);
  const bool factoryHeld = ValueWithinLimits(e, e.factoryDefault) && WithinDataWidth(e, e.factoryDefault, f03, u98);
  const bool valueHeld = ValueHoldable(e, e.value, f03, u98) && (!inUnit || WithinUnitLimits(e, e.value, *inUnit));
  if (!odd.oddField && odd.valueRead && limitsHeld && factoryHeld && valueHeld) return;
  report.Odd(e.name);
  if (fitted) {
    e.maxValue = fitted->maxValue;
    e.minValue = fitted->minValue;
    e.factoryDefault = fitted->factoryDefault;
  } else {
    HoldWithinWord(e, f03, u98);
  }
  e.value = e.factoryDefault;
  e.referenceValue = e.value;
}

// The values of F03 and u98 the raw words of a set's codes are made with.
void ConversionOf(const stParaEntry* entries, int count, double& f03, double& u98) {
  f03 = u98 = 0.0;
  for (int i = 0; i < count; ++i) {
    if (std::strcmp(entries[i].name, "F03") == 0) f03 = entries[i].value;
    else if (std::strcmp(entries[i].name, "u98") == 0) u98 = entries[i].value;
  }
  if (!std::isfinite(f03)) f03 = 0.0;
  if (!std::isfinite(u98)) u98 = 0.0;
}

void ReadUnit(CodeLineFields& f, stParaEntry& e) {
  if (std::optional<std::string> unit = f.Long()) CopyField(e.unit, sizeof e.unit, Trimmed(*unit));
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

// Whether the first field of a line opens the group block.
bool OpensGroupBlock(const std::string& line) { return FieldCursor(line.c_str()).Short() == kGroupStartMarker; }

// After the code lines: the optional group block, then the comment.
void ReadGroupsAndComment(TextLines& lines, stParaSet& set) {
  size_t afterCodes = lines.Position();
  std::optional<std::string> line = lines.Next();
  bool groupBlock = line && OpensGroupBlock(*line);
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

// What the whole code lines after a break say of the variant, where the
// lines before it did not: the u97 line, else the u96 line's region. The
// codes after the break take their settings from it. The lines stay
// unread.
void VariantAfterBreak(TextLines& lines, const CodeLayout& layout, FileFacts& facts) {
  const size_t at = lines.Position();
  while (!facts.variant) {
    std::optional<std::string> line = NextCodeLine(lines);
    if (!line) break;
    const std::string_view body = WithoutLineBreak(*line);
    if (body == kFncEndMarker || OpensGroupBlock(*line)) break;
    if (HoldsBinary(*line) || !EndsWithLineBreak(*line) || FieldCountIn(*line, layout) != FieldCount::Whole) continue;
    FieldCursor f(line->c_str());
    const std::string name = Trimmed(f.Short());
    if (name != "u97" && name != "u96") continue;
    for (int field = 1; field < layout.valueField; ++field) f.Short();
    const std::optional<double> value = FileNumber(f.Short());
    if (!value) continue;
    if (name == "u97") facts.variant = VariantOfU97(*value);
    else if (!facts.typeVariant) facts.typeVariant = VariantOfTypeWord(*value);
  }
  lines.Seek(at);
}

// Where nothing the file says names its variant (a file cut before its u97
// and u96 lines, its header's model word the drive type alone), its codes
// still hold the factory settings of its variant, as the program writes
// them: the variant whose settings differ from the fewest of theirs (the
// definition's own where it fits as well as another), so that the codes
// before the break keep what they hold and the codes after it agree with
// them.
void FindVariantOfFactorySettings(const stParaSet& definition, const stParaEntry* read, int count,
                                  const std::vector<LineOddities>& odd, FileFacts& facts) {
  if (facts.variant || facts.typeVariant || facts.headerVariant || count == 0) return;
  const int own = definition.u97Value;
  int fewest = count + 1;
  for (int variant : {own, 0, 1, 2, 3, 4, 5}) {
    if (variant < 0 || variant > kVariantMax) continue;
    FileFacts as = facts;
    as.variant = variant;
    const Reference ref = ReferenceFor(definition, as);
    int differ = 0;
    for (int i = 0; i < count && i < static_cast<int>(odd.size()); ++i) {
      if (odd[i].oddField) continue;
      const int known = srvPrd_Func_Get(ref.fitted.get(), read[i].name);
      if (known <= 0) continue;
      const stParaEntry& f = ref.fitted->entries[known - 1];
      if (FileValueText(f, f.factoryDefault) != FileValueText(f, read[i].factoryDefault)) ++differ;
    }
    if (differ < fewest) {
      fewest = differ;
      facts.factoryVariant = variant;
    }
  }
}

// Each code read from a file checked against its reference entries (by
// name): what the file cannot hold is told and held at the definition.
void CheckReadCodes(stParaEntry* entries, int count, const std::vector<LineOddities>& odd, const Reference& ref,
                    ReadReport& report) {
  double f03 = 0.0, u98 = 0.0;
  ConversionOf(entries, count, f03, u98);
  // The unit the reference took from the file's C21: 0 r/min, 1 m/min, 2 Hz.
  const int c21 = srvPrd_Func_Get(ref.fitted.get(), "C21");
  const bool otherUnit = c21 > 0 && ref.fitted->entries[c21 - 1].value != 0.0;
  for (int i = 0; i < count && i < static_cast<int>(odd.size()); ++i) {
    stParaEntry& e = entries[i];
    const int known = srvPrd_Func_Get(ref.fitted.get(), e.name);
    const stParaEntry* fitted = known > 0 ? &ref.fitted->entries[known - 1] : nullptr;
    const stParaEntry* plain = known > 0 ? &ref.plain->entries[known - 1] : nullptr;
    const stParaEntry* inUnit = otherUnit && plain && FollowsSpeedUnit(*plain) ? fitted : nullptr;
    KeepHoldable(e, odd[i], plain, fitted, inUnit, f03, u98, report);
  }
}

// The fields of a ".FNC2" code line after its name, laid over e. A code the
// definition lacks (known false) has no display word but the one its file
// gives it: the decimals its numbers are written with, which the writer
// gives every number of a code alike. Without them a fraction the program
// saved would be told as damage and saved back cut whole.
LineOddities ReadFnc2Fields(CodeLineFields& f, stParaEntry& e, bool known) {
  LineOddities odd;
  e.groupNo = f.Integer(e.groupNo);
  if (std::optional<std::string> code = f.Short()) e.codeNo = std::atoi(code->c_str());
  bool valueOdd = false;
  int written = 0;
  int* decimals = known ? nullptr : &written;
  e.value = NumberField(f, e.value, valueOdd, decimals);
  odd.valueRead = !valueOdd;
  odd.valueHeld = !f.Missed();
  e.referenceValue = e.value;
  e.factoryDefault = NumberField(f, e.factoryDefault, odd.oddField, decimals);
  e.maxValue = NumberField(f, e.maxValue, odd.oddField, decimals);
  e.minValue = NumberField(f, e.minValue, odd.oddField, decimals);
  e.resolution = NumberField(f, e.resolution, odd.oddField, decimals);
  if (!known) e.displayWord = static_cast<WORD>(written << kDisplayDecimalShift);
  e.status = f.Integer(e.status);
  e.changed = f.Integer(e.changed);
  e.shown = f.Integer(e.shown);
  e.runLock = f.Integer(e.runLock);
  e.protect = f.Integer(e.protect);
  ReadUnit(f, e);
  e.cancelFlags = f.Integer(e.cancelFlags);
  e.attribute = f.Integer(e.attribute);
  return odd;
}

// The group number of a code name's letter as the definition numbers its
// groups (the number of its first code of that letter), else as the drive
// numbers them; -1 for a letter of no group.
int GroupNumberOfLetter(const stParaSet& definition, char letter) {
  for (int i = 0; i < ParaSetEntryLimit(&definition); ++i)
    if (definition.entries[i].name[0] == letter) return definition.entries[i].groupNo;
  BYTE group = 0;
  return srvPrd_getAdrH(static_cast<unsigned char>(letter), &group) == 0 ? group : -1;
}

// An old file's line gives a code the definition lacks no group and code
// number, which a ".FNC2" line does: they come from its name (F99: the F
// group, code 99), so that a write addresses the code itself. A name that
// gives none (not a group letter and two digits) leaves the code without
// an address (group -1), and no write sends it anywhere.
void NumberFromName(const stParaSet& definition, stParaEntry& e) {
  const std::string name(e.name, strnlen(e.name, sizeof e.name));
  const bool twoDigits = name.size() == 3 && std::isdigit(static_cast<unsigned char>(name[1])) &&
                         std::isdigit(static_cast<unsigned char>(name[2]));
  const int group = twoDigits ? GroupNumberOfLetter(definition, name[0]) : -1;
  e.groupNo = group;
  e.codeNo = group >= 0 ? std::atoi(name.c_str() + 1) : 0;
}

// The attribute of a plain decimal code with the decimals an old file's
// numbers are written with, signed where a limit lies below 0, and its
// step: shown and saved as a ".FNC2" file's code of its kind, not as the
// raw hexadecimal word of attribute 0.
void DecimalFormFromFile(stParaEntry& e, int decimals) {
  static constexpr WORD kUnsigned[] = {1, 3, 5, 7};
  static constexpr WORD kSigned[] = {2, 4, 6, 8};
  const int d = std::clamp(decimals, 0, 3);
  e.attribute = e.minValue < 0 ? kSigned[d] : kUnsigned[d];
  e.resolution = std::pow(10.0, -d);
}

// The fields of a ".FNC" code line after its name, laid over e, as
// ReadFnc2Fields lays a ".FNC2" line's (a code the definition lacks takes
// the decimals its numbers are written with). The line holds its value:
// one without ends an old list before it.
LineOddities ReadFncFields(CodeLineFields& f, stParaEntry& e, bool known) {
  LineOddities odd;
  bool valueOdd = false;
  int written = 0;
  int* decimals = known ? nullptr : &written;
  e.value = NumberField(f, e.value, valueOdd, decimals);
  odd.valueRead = !valueOdd;
  e.referenceValue = e.value;
  e.factoryDefault = NumberField(f, e.factoryDefault, odd.oddField, decimals);
  e.maxValue = NumberField(f, e.maxValue, odd.oddField, decimals);
  e.minValue = NumberField(f, e.minValue, odd.oddField, decimals);
  if (!known) {
    e.displayWord = static_cast<WORD>(written << kDisplayDecimalShift);
    DecimalFormFromFile(e, written);
  }
  e.status = f.Integer(e.status);
  e.changed = f.Integer(e.changed);
  f.Short();
  e.shown = f.Integer(e.shown);
  e.runLock = f.Integer(e.runLock);
  e.protect = f.Integer(e.protect);
  ReadUnit(f, e);
  if (std::strcmp(e.name, "H43") == 0) e.protect = 1;
  return odd;
}

// A file's last line that the file cuts off before its fields end: the
// fields it no longer holds are those of the code's definition entry as it
// stands for the file, known only once every line was read.
bool CutOff(const std::string& line, FieldCount count) {
  return !EndsWithLineBreak(line) && count == FieldCount::Fewer;
}

// The codes of one file's list as its lines come, in the file's order,
// with what each line met and what the file says of its variant.
struct CodeList {
  std::vector<stParaEntry> read;
  std::vector<LineOddities> oddities;
  FileFacts facts;
  std::optional<std::string> cutLine;  // the file's last line, cut off inside its fields
  bool ended = false;                  // the list ends where its layout ends it: it did not break off

  explicit CodeList(const std::optional<FileHeader>& header) {
    if (!header) return;
    facts.voltageCode = header->voltageCode;
    facts.capacityCode = header->capacityCode;
    facts.headerVariant = VariantOfTypeWord(header->typeWord);
  }
  // Places a code line by the code it names, as both layouts do: a copy of
  // the definition's entry of that code, or a fresh one for a code the
  // definition lacks. Whether the definition has it.
  bool Place(const stParaSet& definition, const std::string& name) {
    const int known = srvPrd_Func_Get(&definition, name.c_str());
    if (known > 0) {
      read.push_back(definition.entries[known - 1]);
    } else {
      read.emplace_back();
      BuildUnknownEntry(definition, name, read.back());
    }
    return known > 0;
  }
  // The code placed last, its line (lineNo of the file) read. A code line
  // read counts as taken from the file, for where a list that breaks off
  // ends, unless the file cuts it off before its value: then nothing of the
  // code is the file's.
  void Took(ReadReport& report, int lineNo, const LineOddities& odd, bool cutOff) {
    const stParaEntry& e = read.back();
    if (!cutOff || odd.FilesValue()) report.Took(e.name, lineNo);
    oddities.push_back(odd);
    facts.Take(e, odd.FilesValue());
  }
};

// The fields of one layout's code line after its name, laid over an entry.
using FieldReader = LineOddities (*)(CodeLineFields&, stParaEntry&, bool known);

// What the codes of a list need once it is read, alike in both layouts:
// the definition as it stands for the file (its variant found after a break
// too, from where the lines stand), the fields that a cut-off last line no
// longer holds, taken from it, and every code checked against it.
Reference SettleCodes(const stParaSet& definition, CodeList& list, TextLines& lines, const CodeLayout& layout,
                      FieldReader readFields, ReadReport& report) {
  report.broke = !list.ended;
  if (!list.ended) VariantAfterBreak(lines, layout, list.facts);
  FindVariantOfFactorySettings(definition, list.read.data(), static_cast<int>(list.read.size()), list.oddities,
                               list.facts);
  Reference ref = ReferenceFor(definition, list.facts);
  if (list.cutLine) {
    // Only a code the definition has is read from a cut-off line.
    stParaEntry& e = list.read.back();
    const int lineNo = e.lineNo;
    e = ref.fitted->entries[srvPrd_Func_Get(ref.fitted.get(), e.name) - 1];
    e.lineNo = lineNo;
    CodeLineFields f(*list.cutLine);
    f.Short();  // name
    readFields(f, e, true);
  }
  CheckReadCodes(list.read.data(), static_cast<int>(list.read.size()), list.oddities, ref, report);
  return ref;
}

// The set takes the header and its entries only once the whole list was
// read, so that a stopped read leaves it as the definition left it. (The
// entries past the definition's are clear: the definition reader clears the
// whole set.)
void TakeEntries(stParaSet& set, const std::optional<FileHeader>& header, const std::vector<stParaEntry>& entries) {
  if (header) ApplyHeader(*header, set);
  const int before = ParaSetEntryLimit(&set);
  const int count = static_cast<int>(entries.size());
  if (count > 0) std::memcpy(static_cast<void*>(set.entries), entries.data(), sizeof(stParaEntry) * entries.size());
  if (before > count)
    std::memset(static_cast<void*>(set.entries + count), 0, sizeof(stParaEntry) * static_cast<size_t>(before - count));
  set.entryCount = count;
  SetU97FromEntries(set);
}

// The name a code line gives its code.
std::string CodeNameOf(const std::string& line) { return Trimmed(FieldCursor(line.c_str()).Short()); }

// The code a line names, read as the line's first field; none where the
// line has no name or the file cuts it off inside the name.
std::optional<std::string> CodeName(CodeLineFields& f) {
  std::optional<std::string> name = f.Short();
  if (name) *name = Trimmed(*name);
  if (name && name->empty()) return std::nullopt;
  return name;
}

// Whether a line ends a code list before it, as damage: binary bytes, or
// other fields than its layout's where its break ends it.
bool BreaksList(const std::string& line, FieldCount fields) {
  return HoldsBinary(line) || DamagedByFieldCount(line, fields);
}

// A ".FNC2" list's codes lie in the file's order, each line placed by the
// code it names. A list that breaks off (the file ends before its end line,
// a line holds binary bytes or ends before its fields do) keeps the codes
// before that point; the codes it did not reach come from the definition as
// it stands for the file's variant and model, after them.
int ReadFnc2Values(TextLines& lines, stParaSet& set, ReadReport& report) {
  std::optional<FileHeader> header;
  if (std::optional<std::string> line = lines.Next()) header = ParseHeader(*line, 5);
  lines.Next();  // heading
  CodeList list(header);
  list.read.reserve(static_cast<size_t>(ParaSetEntryLimit(&set)));  // as many as the definition has, as a rule
  int lineNo = kHeadingLine;
  while (std::optional<std::string> line = NextCodeLine(lines)) {
    ++lineNo;
    if (WithoutLineBreak(*line) == kFncEndMarker) {
      list.ended = true;
      break;
    }
    const FieldCount fields = Fnc2FieldCount(*line);
    if (BreaksList(*line, fields)) break;
    CodeLineFields f(*line);
    const std::optional<std::string> name = CodeName(f);
    if (!name) break;
    if (list.read.size() >= static_cast<size_t>(kParaEntryMax)) continue;  // no room: further codes are dropped
    const bool cutOff = CutOff(*line, fields);
    // A code the definition lacks has nothing to fill a cut line with.
    if (cutOff && srvPrd_Func_Get(&set, name->c_str()) <= 0) break;
    const bool known = list.Place(set, *name);
    stParaEntry& e = list.read.back();
    e.lineNo = static_cast<int32_t>(list.read.size());
    const LineOddities odd = ReadFnc2Fields(f, e, known);
    if (cutOff) list.cutLine = line;
    list.Took(report, lineNo, odd, cutOff);
    if (Stopped(set)) return kPrdStopped;
  }
  const Reference ref = SettleCodes(set, list, lines, kFnc2Layout, ReadFnc2Fields, report);
  std::vector<stParaEntry>& read = list.read;
  if (!list.ended) {
    const stParaSet& fitted = *ref.fitted;
    for (int i = 0; i < ParaSetEntryLimit(&fitted) && read.size() < static_cast<size_t>(kParaEntryMax); ++i) {
      const stParaEntry& definition = fitted.entries[i];
      bool held = false;
      for (const stParaEntry& e : read) held = held || std::strncmp(e.name, definition.name, sizeof e.name) == 0;
      if (held) continue;
      read.push_back(definition);
      read.back().lineNo = static_cast<int32_t>(read.size());
    }
  }
  TakeEntries(set, header, read);
  // What follows a list that broke off is no comment: the groups and the
  // comment are those after the end line, when the file still has one.
  if (!list.ended) {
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
  while (std::optional<std::string> line = NextCodeLine(lines)) {
    if (WithoutLineBreak(*line) == kFncEndMarker) return true;
    if (HoldsBinary(*line) || FieldCursor(line->c_str()).Short().empty()) return false;
    if (DamagedByFieldCount(*line, Fnc2FieldCount(*line))) return false;
  }
  return false;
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
  // An empty file passes the check and names no definition.
  if (type != kParaSetTypeRavo) type = 0;
  return kPrdOk;
}

// Whether a group block follows; if so the lines stand at it, else where
// they stood.
bool SeekGroupBlock(TextLines& lines) {
  const size_t from = lines.Position();
  while (true) {
    const size_t at = lines.Position();
    std::optional<std::string> line = lines.Next();
    if (!line) break;
    if (OpensGroupBlock(*line)) {
      lines.Seek(at);
      return true;
    }
  }
  lines.Seek(from);
  return false;
}

// Whether two lines are the halves of one code line that a line break
// split, inside a field or in place of the comma between two.
bool SplitCodeLine(std::string_view first, const std::string& rest) {
  const std::string head(first);
  return FncFieldCount(head + rest) == FieldCount::Whole || FncFieldCount(head + "," + rest) == FieldCount::Whole;
}

// Where an old file's code list ends after a break, from the break line on:
// before its group block, or, in a file without one, after the line of the
// definition's last code (and the rest of that line where a break split it
// in two). The program writes the comment after the group block, so what
// stands between the last code's line and the block is what a break made of
// that line. False where the file ends first: it then holds no groups and
// no comment, as a ".FNC2" without its end line does.
bool SkipRestOfOldList(TextLines& lines, const std::string& lastName) {
  while (true) {
    const size_t at = lines.Position();
    std::optional<std::string> line = NextCodeLine(lines);
    if (!line) return false;
    if (OpensGroupBlock(*line)) {
      lines.Seek(at);
      return true;
    }
    if (lastName.empty() || Trimmed(FieldCursor(line->c_str()).Short()) != lastName) continue;
    if (!EndsWithLineBreak(*line)) return false;  // the file ends inside it
    if (SeekGroupBlock(lines)) return true;
    if (FncFieldCount(*line) == FieldCount::Fewer) {
      const size_t after = lines.Position();
      std::optional<std::string> rest = NextCodeLine(lines);
      if (!rest || !SplitCodeLine(WithoutLineBreak(*line), *rest)) lines.Seek(after);
    }
    return true;
  }
}

// Whether an old file's code line ends its list before it: damage as in
// either layout, or no value (a line cut off before its value too).
bool BreaksOldList(const std::string& line, FieldCount fields) {
  if (BreaksList(line, fields)) return true;
  CodeLineFields f(line);
  if (!CodeName(f)) return true;
  std::optional<std::string> value = f.Short();
  return !value || value->empty();
}

// Whether a group block follows; the lines stay where they stand.
bool GroupBlockFollows(TextLines& lines) {
  const size_t at = lines.Position();
  const bool follows = SeekGroupBlock(lines);
  lines.Seek(at);
  return follows;
}

// The name of the definition's last code ("" when it has none).
std::string LastCodeName(const stParaSet& definition) {
  const int count = ParaSetEntryLimit(&definition);
  if (count <= 0) return {};
  const char* name = definition.entries[count - 1].name;
  return std::string(name, strnlen(name, sizeof definition.entries[0].name));
}

// Whether an old file's list is whole. An old file has no end line: its
// code lines end before its group block, or, in a file without one, with
// the line of the definition's last code (lastName). A file that ends
// before that, or inside a code line, is cut short; a damaged line breaks
// the list off. Which codes the file holds does not count: each line is
// placed by the code it names, so a file may lack codes of its definition
// or hold others.
bool OldListWhole(TextLines& lines, const std::string& lastName) {
  lines.Next();  // header
  lines.Next();  // heading
  const bool blockFollows = GroupBlockFollows(lines);
  while (std::optional<std::string> line = NextCodeLine(lines)) {
    if (OpensGroupBlock(*line)) return true;
    const FieldCount fields = FncFieldCount(*line);
    if (BreaksOldList(*line, fields) || CutOff(*line, fields)) return false;
    if (!blockFollows && CodeNameOf(*line) == lastName) return true;
  }
  return false;
}

// An old file's set holds its definition's codes in the definition's
// order, each from the file's line of its name, or, where the file has
// none, as the definition stands for the file (fitted); a code the
// definition lacks, and a further line of a code, lies where the file has
// it, after the code of the line before it. placeOfRead: the place in the
// set (from 1) of each code read, in the file's order; lacking: the
// definition's codes the file has no line for.
std::vector<stParaEntry> InDefinitionOrder(const stParaSet& fitted, const std::vector<stParaEntry>& read,
                                           std::vector<int>& placeOfRead, std::vector<std::string>& lacking) {
  const int definitionCount = ParaSetEntryLimit(&fitted);
  std::vector<int> readOfEntry(static_cast<size_t>(definitionCount), -1);  // the first line of each code
  std::vector<bool> placed(read.size(), false);                              // by the definition's order
  for (size_t r = 0; r < read.size(); ++r) {
    const int known = srvPrd_Func_Get(&fitted, read[r].name);
    if (known <= 0 || readOfEntry[static_cast<size_t>(known - 1)] >= 0) continue;
    readOfEntry[static_cast<size_t>(known - 1)] = static_cast<int>(r);
    placed[r] = true;
  }
  std::vector<stParaEntry> entries;
  placeOfRead.assign(read.size(), 0);
  const auto take = [&](const stParaEntry& e) {
    if (entries.size() >= static_cast<size_t>(kParaEntryMax)) return false;
    entries.push_back(e);
    entries.back().lineNo = static_cast<int32_t>(entries.size());
    return true;
  };
  // The lines after line r that the definition's order does not place.
  const auto takeFollowing = [&](size_t r) {
    for (; r < read.size() && !placed[r]; ++r)
      if (take(read[r])) placeOfRead[r] = static_cast<int>(entries.size());
  };
  takeFollowing(0);
  for (int i = 0; i < definitionCount; ++i) {
    const int r = readOfEntry[static_cast<size_t>(i)];
    if (r < 0) {
      const char* name = fitted.entries[i].name;
      if (take(fitted.entries[i])) lacking.emplace_back(name, strnlen(name, sizeof fitted.entries[i].name));
      continue;
    }
    if (take(read[static_cast<size_t>(r)])) placeOfRead[static_cast<size_t>(r)] = static_cast<int>(entries.size());
    takeFollowing(static_cast<size_t>(r) + 1);
  }
  return entries;
}

// The codes of those the file lacks that lie before the last code the file
// holds, in the definition's order: a list that breaks off lacks them
// before its break.
std::vector<std::string> LackingBeforeBreak(const stParaSet& fitted, const std::vector<stParaEntry>& read,
                                            const std::vector<std::string>& lacking) {
  int last = 0;
  for (const stParaEntry& e : read) last = std::max(last, srvPrd_Func_Get(&fitted, e.name));
  std::vector<std::string> before;
  for (const std::string& name : lacking)
    if (srvPrd_Func_Get(&fitted, name.c_str()) < last) before.push_back(name);
  return before;
}

// An old file's user lists name their codes by the line each code has in
// the file's list (the first code line is 1); each follows its code to its
// place in the set. A line beyond the codes read (after a break) stays.
void FollowListsToPlaces(stParaGroup* table, const std::vector<int>& placeOfLine) {
  if (!table) return;
  for (int i = 0; i < kParaGroupTableRecords; ++i) {
    stParaGroup& g = table[i];
    if (g.first == -1 || (g.first == 0 && g.second == 0)) break;
    const int32_t line = g.second;  // a copy: the field is packed
    if (g.first == 0 && line >= 1 && line <= static_cast<int32_t>(placeOfLine.size()) &&
        placeOfLine[static_cast<size_t>(line - 1)] > 0)
      g.second = placeOfLine[static_cast<size_t>(line - 1)];
  }
}

// An old file's code lines are placed by the code each names, as a ".FNC2"
// file's are, so that a file written for a definition that has since
// gained or lost codes puts each of its values into its own code. Its set
// still holds the definition's codes in their order: a code the file has
// no line for takes the definition as it stands for the file and, where
// the list is whole, is named. A list that breaks off is read as a ".FNC2"
// one is: the codes before the break keep the file's fields, the codes
// after it take the definition as it stands for the file's variant (its
// u97 line, found after the break too) and model, and the group block and
// the comment after the code lines stay the file's.
int ReadFncValues(TextLines& lines, stParaSet& set, ReadReport& report) {
  std::optional<FileHeader> header;
  if (std::optional<std::string> line = lines.Next()) header = ParseHeader(*line, kFncHeaderModelField);
  lines.Next();  // heading
  CodeList list(header);
  const std::string lastName = LastCodeName(set);
  const bool blockFollows = GroupBlockFollows(lines);
  int lineNo = kHeadingLine;
  size_t breakLine = lines.Position();
  while (true) {
    breakLine = lines.Position();
    std::optional<std::string> line = NextCodeLine(lines);
    if (!line) break;
    ++lineNo;
    if (OpensGroupBlock(*line)) {
      list.ended = true;
      lines.Seek(breakLine);
      break;
    }
    const FieldCount fields = FncFieldCount(*line);
    if (BreaksOldList(*line, fields)) break;
    CodeLineFields f(*line);
    const std::string name = *CodeName(f);
    const bool cutOff = CutOff(*line, fields);
    // A code the definition lacks has nothing to fill a cut line with.
    if (cutOff && srvPrd_Func_Get(&set, name.c_str()) <= 0) break;
    const bool room = list.read.size() < static_cast<size_t>(kParaEntryMax);  // else further codes are dropped
    if (room) {
      const bool known = list.Place(set, name);
      if (!known) NumberFromName(set, list.read.back());
      const LineOddities odd = ReadFncFields(f, list.read.back(), known);
      list.Took(report, lineNo, odd, cutOff);
    }
    if (Stopped(set)) return kPrdStopped;
    if (cutOff) {
      if (room) list.cutLine = line;
      break;
    }
    if (!blockFollows && name == lastName) {
      list.ended = true;
      break;
    }
  }
  if (!list.ended) lines.Seek(breakLine);
  const Reference ref = SettleCodes(set, list, lines, kFncLayout, ReadFncFields, report);
  std::vector<int> placeOfRead;
  std::vector<std::string> lacking;
  TakeEntries(set, header, InDefinitionOrder(*ref.fitted, list.read, placeOfRead, lacking));
  // After a break the codes after it take the definition's settings, which
  // the break's message tells; those before it that the file lacks are
  // named with it.
  report.lackingCodes = list.ended ? lacking : LackingBeforeBreak(*ref.fitted, list.read, lacking);
  if (list.cutLine || (!list.ended && !SkipRestOfOldList(lines, lastName))) return kPrdOk;
  ReadGroupsAndComment(lines, set);
  FollowListsToPlaces(set.groupTable, placeOfRead);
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
  const int status =
      kind == kFileKindFnc2 ? ReadFnc2Values(*lines, *set, t_lastRead) : ReadFncValues(*lines, *set, t_lastRead);
  // A file shows what it showed when it was saved, and saves back the same
  // digits: the codes whose decimals and step follow F03 and u98 take them
  // from the file's own, not from the definition's factory settings. (Files
  // carry no display words, and the step of an old file is none of its
  // fields.)
  if (status == kPrdOk) ParaSetFollowModelCodes(set);
  return status;
}

namespace parvio {
namespace {
// The names, ", " between them, into out (outSize bytes with the NUL); their count.
int CopyNames(const std::vector<std::string>& names, char* out, int outSize) {
  std::string joined;
  for (const std::string& name : names) joined += (joined.empty() ? "" : ", ") + name;
  if (out && outSize > 0) CopyField(out, static_cast<size_t>(outSize), joined);
  return static_cast<int>(names.size());
}
}  // namespace
}  // namespace parvio

extern "C" int ParaFileOddValues(char* out, int outSize) { return CopyNames(t_lastRead.oddCodes, out, outSize); }

extern "C" int ParaFileLackingCodes(char* out, int outSize) {
  return CopyNames(t_lastRead.lackingCodes, out, outSize);
}

extern "C" int ParaFileBreak(char* lastCode, int lastCodeSize) {
  if (!t_lastRead.broke) return 0;
  if (lastCode && lastCodeSize > 0) CopyField(lastCode, static_cast<size_t>(lastCodeSize), t_lastRead.lastCode);
  return t_lastRead.lastLine;
}

extern "C" int ParaSetHoldValuesWithinLimits(stParaSet* set, char* names, int namesSize) {
  if (!set) return kPrdBadArgument;
  const int count = ParaSetEntryLimit(set);
  double f03 = 0.0, u98 = 0.0;
  ConversionOf(set->entries, count, f03, u98);
  std::vector<std::string> held;
  for (int i = 0; i < count; ++i) {
    stParaEntry& e = set->entries[i];
    if (!e.name[0] || ValueHoldable(e, e.value, f03, u98)) continue;
    held.emplace_back(e.name, strnlen(e.name, sizeof e.name));
    e.value = e.factoryDefault;
    e.referenceValue = e.value;
  }
  return CopyNames(held, names, namesSize);
}

extern "C" int ParaFileComplete(const char* path) {
  if (!path) return kPrdBadArgument;
  int kind = -1, type = 0;
  char definition[MAX_PATH] = "";
  if (int status = CheckParameterFile(path, kind, type, definition)) return status;
  // An empty file holds no parameter header (its read finds no definition).
  if (!definition[0]) return kPrdWrongKind;
  // A file whose definition is missing cannot be read, whole or not.
  if (!platform::FileExists(platform::NativePath(definition))) return kPrdOpenError;
  std::optional<TextLines> lines = TextLines::FromFile(path);
  if (!lines) return kPrdOpenError;
  if (kind == kFileKindFnc2) return CodeListEnded(*lines) ? 1 : 0;
  const std::optional<std::string> lastName = DefinitionLastCode(definition);
  if (!lastName) return kPrdOpenError;
  return OldListWhole(*lines, *lastName) ? 1 : 0;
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
