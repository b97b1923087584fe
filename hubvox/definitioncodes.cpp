/*
 * Turns the installation's definition file into the simulated drive's code table. ReadRecords
 * splits the file into comma-separated records that end in ",@", and ParseRecord maps the fields
 * of each into a Record. LoadDefinitionCodes then picks one initial-setting variant and converts
 * each record's value and limits to raw words through Raw, Scale and Packed, whose scaling depends
 * on that variant's F03 and u98. Unit names become numbers by their position in
 * BasicInfoTable.ini, and FindDefinitionOfVersion finds the file of a version by its name.
 */
#include "definitioncodes.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "paths.h"
#include "profile.h"
#include "textfile.h"

namespace hubvox {
namespace {

// Field positions of a record (0-based) whose sixth field, the second
// title, is not empty; an empty one moves the later fields one place on.
enum Field {
  kLetter = 1, kDigits = 2, kTitleOther = 5, kShown = 8, kRunLock = 9, kProtect = 10, kAttribute = 11,
  kMin = 13, kMax = 14, kUnit = 16, kCancel = 18, kVariant0 = 21,
};
constexpr int kVariants = 6;
// A value of exactly this, in a record whose cancel field is 1 or 3, means "not set", and Raw
// writes 0x7FFF for it.
constexpr double kNotSet = 32767.0;

// Flag bits of the function-table record.
constexpr uint16_t kListed = 0x0001, kReadable = 0x0002, kWritable = 0x0004, kWhileRunning = 0x0100,
                   kNotSetMarker = 0x0400, kZeroAccepted = 0x0800;

// One parsed record, with numbers as the file writes them, before Raw scales them; variants holds
// the initial value of each initial-setting variant.
struct Record {
  std::string name;
  bool shown = false, runLock = false, protect = false;
  int attribute = 0, cancel = 0;
  double min = 0, max = 0;
  double variants[kVariants] = {};
  std::string unit;
};

std::vector<std::string> SplitFields(const std::string& record) {
  std::vector<std::string> fields;
  size_t start = 0;
  // Empty fields are kept, so "a,,b" gives three fields and field positions stay fixed.
  for (size_t comma; (comma = record.find(',', start)) != std::string::npos; start = comma + 1)
    fields.push_back(record.substr(start, comma - start));
  fields.push_back(record.substr(start));
  return fields;
}

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

double Number(const std::string& text) {
  std::string t = Trim(text);
  // Only a "0x" or "0X" prefix is read as hex; empty or unreadable text gives 0.
  if (t.rfind("0x", 0) == 0 || t.rfind("0X", 0) == 0) return static_cast<double>(std::strtol(t.c_str(), nullptr, 16));
  return std::strtod(t.c_str(), nullptr);
}

bool ParseRecord(const std::string& text, Record& r) {
  std::vector<std::string> f = SplitFields(text);
  // The shift applies only when a sixth field exists and is empty; fields at or before kDigits are
  // read without it.
  int shift = f.size() > kTitleOther && f[kTitleOther].empty() ? 1 : 0;
  auto at = [&](int field) { return static_cast<size_t>(field + shift) < f.size() ? f[field + shift] : std::string(); };
  if (f.size() <= kDigits) return false;
  std::string digits = Trim(f[kDigits]);
  // One-digit code numbers get a leading zero: letter "F" and digits "3" give "F03".
  r.name = Trim(f[kLetter]) + (digits.size() == 1 ? "0" : "") + digits;
  r.shown = Number(at(kShown)) != 0;
  r.runLock = Number(at(kRunLock)) != 0;
  r.protect = Number(at(kProtect)) != 0;
  r.attribute = static_cast<int>(Number(at(kAttribute)));
  r.min = Number(at(kMin));
  r.max = Number(at(kMax));
  r.unit = Trim(at(kUnit));
  r.cancel = static_cast<int>(Number(at(kCancel)));
  for (int v = 0; v < kVariants; ++v) r.variants[v] = Number(at(kVariant0 + v));
  return true;
}

// The records of the file: lines joined until one ends with ",@".
bool ReadRecords(const std::string& path, std::vector<Record>& records, std::string& error) {
  auto text = platform::ReadWholeFile(path);
  if (!text) {
    error = "cannot read the definition file " + path;
    return false;
  }
  std::vector<std::string> lines = platform::SplitLines(*text);
  if (lines.size() < 3) {
    error = path + ": no records";
    return false;
  }
  std::string record;
  // The first three lines are skipped, and text after the last ",@" is dropped without an error.
  for (size_t i = 3; i < lines.size(); ++i) {
    record += lines[i];
    std::string body = Trim(record);
    if (body.size() < 2 || body.compare(body.size() - 2, 2, ",@") != 0) {
      // The newline that SplitLines removed is put back, so a record spread over several lines
      // keeps its line breaks.
      record += '\n';
      continue;
    }
    Record r;
    if (!ParseRecord(body.substr(0, body.size() - 2), r)) {
      error = path + ": a record without a code name near line " + std::to_string(i + 1);
      return false;
    }
    records.push_back(r);
    record.clear();
  }
  if (records.empty()) error = path + ": no records";
  return !records.empty();
}

}  // namespace

double Scale(int format, double f03, double u98) {
  switch (format) {
    case 3: case 4: return 0.1;
    case 5: case 6: case 11: return 0.01;
    case 7: case 8: return 0.001;
    case 9: return 2;
    // Formats 19 and 22 switch between 0.1 and 0.01 at u98 above 13 and F03 above 7200.
    case 19: return u98 > 13 ? 0.1 : 0.01;
    case 22: return f03 > 7200 ? 0.1 : 0.01;
    default: return 1;
  }
}

namespace {

// The packed range formats.
uint16_t Packed(int format, double value, double f03) {
  // Range r by the value, mantissa in the bits below the range.
  static const double kScales[][4] = {{0.01, 0.1, 1, 10}, {0.1, 1, 10, 100}, {0.001, 0.01, 0.1, 1}};
  static const double kLimits[][3] = {{100, 1000, 10000}, {1000, 10000, 100000}, {10, 100, 1000}};
  // Format 45 uses the third table, format 37 the second when F03 is above 7200, and 24 or 37
  // otherwise the first.
  int table = format == 45 ? 2 : (format == 37 && f03 > 7200 ? 1 : 0);
  if (format == 12) {
    double m = std::fabs(value);
    // Format 12 keeps its sign in bit 15, the range in bits 10 and 11 and a 10-bit magnitude:
    // -12.3 gives range 1, mantissa 123, raw 0x847B.
    int r = m < 10 ? 0 : m < 100 ? 1 : m < 1000 ? 2 : 3;
    static const double kScale12[] = {0.01, 0.1, 1, 10};
    long mantissa = std::min(1023L, std::lround(m / kScale12[r]));
    return static_cast<uint16_t>((value < 0 ? 0x8000 : 0) | (r << 10) | mantissa);
  }
  // The range is the first limit above the value, else 3; format 24 with 250 gives range 1, scale
  // 0.1, mantissa 2500, raw 0x49C4. Negative values get mantissa 0.
  int r = 3;
  for (int i = 0; i < 3; ++i)
    if (value < kLimits[table][i]) {
      r = i;
      break;
    }
  long mantissa = std::max(0L, std::min(0x3FFFL, std::lround(value / kScales[table][r])));
  return static_cast<uint16_t>((r << 14) | mantissa);
}

uint16_t Raw(const Record& r, double value, double f03, double u98) {
  int format = r.attribute & 0xFF;
  // The "not set" check comes first, so it overrides every format.
  if ((r.cancel == 1 || r.cancel == 3) && value == kNotSet) return 0x7FFF;
  if (format == 12 || format == 24 || format == 37 || format == 45) return Packed(format, value, f03);
  // Format 11 values above 600 are offset, not scaled: 700 becomes 60700.
  if (format == 11 && value > 600) return static_cast<uint16_t>(std::lround(value + 60000));
  // Negative results wrap into 16 bits: -5 at scale 0.1 gives -50, raw 0xFFCE.
  return static_cast<uint16_t>(std::lround(value / Scale(format, f03, u98)) & 0xFFFF);
}

int UnitNumber(const std::string& unit, const std::string& programFolder) {
  std::string table = platform::JoinPath(programFolder, "IniFile/BasicInfoTable.ini");
  // Only the first ItemCount items (32 when the key is missing) are searched, at most 256; a unit
  // that no item names gets 0.
  int count = platform::Profile::GetInt(table, "Unit", "ItemCount", 32);
  for (int n = 0; n < count && n < 256; ++n)
    if (platform::Profile::GetString(table, "UnitName", "Item" + std::to_string(n), "") == unit) return n;
  return 0;
}

// The first record of a name wins here, while LoadDefinitionCodes keeps the last one of a name.
const Record* Find(const std::vector<Record>& records, const char* name) {
  for (const Record& r : records)
    if (r.name == name) return &r;
  return nullptr;
}

}  // namespace

bool LoadDefinitionCodes(const std::string& path, const std::string& programFolder,
                         std::map<CodeAddress, CodeRecord>& codes, std::string& error, int typeWord) {
  std::vector<Record> records;
  if (!ReadRecords(path, records, error)) return false;
  // The region bits of u96 choose the initial-setting variant (region - 1).
  const Record* u96 = Find(records, "u96");
  // Bits 4 to 7 of the word are the region and the variant is region minus 1, clamped to 0 to 5:
  // 0x35 gives 2, and 0x10 or region 0 give 0.
  const long word = typeWord >= 0 ? typeWord : u96 ? static_cast<long>(u96->variants[0]) : 0x10;
  int variant = static_cast<int>((word >> 4) & 0xF) - 1;
  variant = std::max(0, std::min(kVariants - 1, variant));
  const Record* f03 = Find(records, "F03");
  const Record* u98 = Find(records, "u98");
  double f03Value = f03 ? f03->variants[variant] : 0, u98Value = u98 ? u98->variants[variant] : 0;
  for (const Record& r : records) {
    auto address = ParseCodeName(r.name);
    if (!address) {
      error = path + ": \"" + r.name + "\" is not a function-code name";
      return false;
    }
    CodeRecord c;
    // The initial value is both the current value and the factory setting; the limits go through
    // the same F03 and u98 as the value.
    c.value = c.factory = Raw(r, r.variants[variant], f03Value, u98Value);
    c.upper = Raw(r, r.max, f03Value, u98Value);
    c.lower = Raw(r, r.min, f03Value, u98Value);
    c.format = static_cast<uint8_t>(r.attribute & 0xFF);
    c.unit = static_cast<uint8_t>(UnitNumber(r.unit, programFolder));
    // Every code is readable; protect clears writability, runLock the write-while-running bit, and
    // cancel bits 0 and 1 give the not-set marker and zero acceptance.
    c.flags = kReadable | (r.shown ? kListed : 0) | (r.protect ? 0 : kWritable) | (r.runLock ? 0 : kWhileRunning) |
              ((r.cancel & 1) ? kNotSetMarker : 0) | ((r.cancel & 2) ? kZeroAccepted : 0);
    // codes is not cleared first, so earlier entries stay unless a record overwrites them, and a
    // failure leaves the codes added up to then.
    codes[*address] = c;
  }
  return true;
}

}  // namespace hubvox

namespace hubvox {

std::string FindDefinitionOfVersion(const std::string& folder, int version) {
  if (version < 0 || version > 9999) return {};
  char stem[32];
  std::snprintf(stem, sizeof stem, "fnc_vx3t_%04d", version);
  const size_t stemLength = std::strlen(stem);
  std::string best, bestLower;  // the last revision letter in name order wins
  std::error_code ec;
  for (const auto& item : std::filesystem::directory_iterator(folder.empty() ? "." : folder, ec)) {
    std::string name = item.path().filename().string();
    std::string lower = name;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // A name must hold the stem plus at least ".csv": "FNC_VX3T_0042B.CSV" matches version 42 too.
    if (lower.size() < stemLength + 4 || lower.compare(0, stemLength, stem) != 0 ||
        lower.compare(lower.size() - 4, 4, ".csv") != 0)
      continue;
    // Names are compared in lower case, so "b" beats "a" whatever case each is written in.
    if (best.empty() || lower > bestLower) {
      best = name;
      bestLower = lower;
    }
  }
  return best.empty() ? std::string() : platform::JoinPath(folder, best);
}

}  // namespace hubvox
