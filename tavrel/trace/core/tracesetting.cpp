/*
 * Reads the inverter types' analog and digital signal definitions from the installation INI
 * through Services(), and reads and writes per-mode line styles, back colour and auto-trace
 * settings in the user INI. Lookups find definitions either by their stored byIndex or by list
 * position, which counts only listed definitions. Conversions between levels, percents, raw words
 * and display text go through srvPrd_wZokusei_XRd. The link code opens one trace link per distinct
 * drive station, reads each station's maximum frequency and checks drive types; OpenTraceLink must
 * fill nStationNo before ReadDriveMaximums uses it. TraceLinkHold records whether links are open
 * or only the lock is held, so Release undoes the right one.
 */
#include "trace/core/tracesetting.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

#include "parvio/attributes.h"
#include "parvio/connectedset.h"
#include "parvio/errors.h"
#include "parvio/singleaccess.h"
#include "textfile.h"
#include "textformat.h"
#include "trace/core/cursormeasure.h"
#include "trace/core/linestyleedit.h"
#include "trace/core/traceids.h"
#include "trace/core/tracenumbers.h"
#include "trace/core/traceservices.h"

namespace trace {
namespace {

// Data-format codes compared with nDataFormat: the two alternate codes and kFormatSpeed carry a
// second maximum and formula, and the switch codes together with kFormatSpeed make up
// IsRangeSwitchFormat.
constexpr int kFormatAlternate1 = 22;
constexpr int kFormatAlternate2 = 23;
constexpr int kFormatSpeed = 37;
constexpr int kFormatSwitch1 = 12;
constexpr int kFormatSwitch2 = 13;
constexpr int kFormatSwitch3 = 24;
// Status of srvPrd_Para_OneFuncComRd that ReadDriveMaximums reports with its own message instead
// of the general read failure.
constexpr int kRefusedAccess = -78;
// Text limit passed to srvPrd_ErrString_Get_Trc; the buffer holds one byte more for the
// terminator.
constexpr int kErrorTextChars = 400;
// The two parameter selectors GetStationKind passes to srvPrd_Para_OneFuncComRd for its w87
// output.
constexpr uint8_t kW87Group = 15;
constexpr uint8_t kW87Code = 87;
constexpr int kValueTextChars = 64;

// Default colours of the eight signal lines, indexed by line number minus one; each fits the 24
// bits ReadLineStyle accepts.
constexpr int32_t kDefaultColors[8] = {0x00FF00, 0x00FFFF, 0xFFFF00, 0xFF00FF, 0x0000FF, 0xFFFFFF, 0xFF0000, 0x0080FF};
constexpr int32_t kDefaultGridColor = 0xFFFFFF;
// Largest colour accepted from the INI; a larger or negative value falls back to the default.
constexpr int32_t kMostColor = 0xFFFFFF;

// Joins two texts and a decimal number: Key("Item", "", 3) gives "Item3".
std::string Key(const char* a, const char* b, int n) { return std::string(a) + b + std::to_string(n); }

// A number of a line style in "LoaderSetting.INI"; the default where the
// text is none or no whole number ("abc").
int32_t StyleNumber(const std::string& key, int32_t def) {
  std::string text = Services().SettingString(kSectionTrace, key.c_str());
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return def;
  // Trims blanks and tabs at both ends so " 12 " parses as 12; otherwise from_chars would stop at
  // the trailing blank and the end check below would reject it.
  text = text.substr(first, text.find_last_not_of(" \t") + 1 - first);
  int32_t number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // The number counts only when from_chars used every character and did not overflow, so "12x" and
  // "99999999999" both give the default.
  return error == std::errc() && end == text.data() + text.size() ? number : def;
}

// A line style as the line attribute dialog offers it: a colour of 24
// bits, one of its pen kinds and, for a solid line, one of its widths. A
// thickness of 99999 would print the legend's line sample as a block.
// Its keys are head + "Color" + tail, and so on.
stLineStyle ReadLineStyle(const std::string& head, const std::string& tail, int32_t defaultColor) {
  // Defaults are the given colour, pen kind 0 and thickness 1 wherever a key is missing or not a
  // whole number.
  stLineStyle read{StyleNumber(head + "Color" + tail, defaultColor), StyleNumber(head + "Kind" + tail, 0),
                   StyleNumber(head + "Thickness" + tail, 1)};
  if (read.color < 0 || read.color > kMostColor) read.color = defaultColor;
  stLineStyle offered{};
  // The read values are not returned as they are: the result is what LineStyleEdit's Commit fills
  // into a zeroed record, starting from the read style.
  LineStyleEdit(&read).Commit(offered);
  return offered;
}

// Copies an INI text into a fixed field, cut on a character boundary and
// always terminated.
template <size_t N>
void CopyText(char (&field)[N], const std::string& text) {
  // N-1 keeps the last byte for the terminator; a longer text is cut, never rejected.
  const size_t n = platform::Utf8CutLength(text, N - 1);
  std::memcpy(field, text.data(), n);
  field[n] = '\0';
}

// Reads a fixed field that may lack a terminator: strnlen stops at the field size, so a full field
// yields all of its bytes.
std::string FieldText(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }
template <size_t N>
std::string FieldText(const char (&field)[N]) {
  return FieldText(field, N);
}

// Formats with a second maximum and formula: ReadAnalogSignals reads the "_2" keys only for these,
// and SignalLevelRange takes the larger of both maxima.
bool AlternateFormat(int format) {
  return format == kFormatAlternate1 || format == kFormatAlternate2 || format == kFormatSpeed;
}

// A missing or empty value gives 0; strtod also gives 0 for text without a leading number and
// reads "12.5abc" as 12.5.
float ReadLimit(const char* section, const std::string& key) {
  const std::string text = Services().AppIniString(section, key.c_str());
  return text.empty() ? 0.0f : static_cast<float>(std::strtod(text.c_str(), nullptr));
}

// Guards the value helpers, which index the table by position rather than by byIndex and index
// driveMax by channel, so both must lie inside their arrays.
bool ValidDefinition(const stAnalogSignalDef* table, int signal, int channel) {
  return table != nullptr && signal >= 0 && signal < kAnalogSignals && channel >= 0 && channel < kAnalogCount;
}

// Calls visit(type, section) for each inverter type whose traces are
// enabled in "Kemrin.INI", with the name of its signal-table section.
template <class Visit>
void ForEachTraceEnabledType(Visit visit) {
  TraceServices& s = Services();
  // A missing count gives -1, so no type is visited; the loop is also capped at kInverterTypes.
  const int types = s.AppIniInt(kSectionTrace, kKeyTraceEnableNum, -1);
  for (int i = 0; i < types && i < kInverterTypes; ++i) {
    // Only an explicit 0 disables a type; a missing enable key (-1) or any other value keeps it
    // enabled.
    if (s.AppIniInt(kSectionTrace, Key(kKeyTraceEnable, "", i).c_str(), -1) == 0) continue;
    // The section name is a temporary string, so the pointer handed to visit is valid only during
    // that call.
    visit(i, Key(kSignalSection, kSignalSectionType, i).c_str());
  }
}

}  // namespace

// ---------------------------------------------------------------- installation

int CTraceSetting::ReadAnalogSignals(int, AnalogSignalTable& table) {
  TraceServices& s = Services();
  ForEachTraceEnabledType([&](int i, const char* sec) {
    // A missing count stays -1 in analogCount_, counts below -1 are raised to -1 and large ones
    // capped to fit int16_t; the loop still reads at most kAnalogSignals definitions.
    const int count = s.AppIniInt(sec, "Analog_NumofData", -1);
    analogCount_[i] = static_cast<int16_t>(count < -1 ? -1 : std::min(count, 32767));
    for (int j = 0; j < count && j < kAnalogSignals; ++j) {
      stAnalogSignalDef& d = table[i][j];
      // Keys number signals from 1: definition j = 0 reads "Analog_Name1", and the alternate keys
      // append "_2", as in "Analog_MaxValue1_2".
      auto key = [&](const char* word) { return std::string("Analog") + word + std::to_string(j + 1); };
      auto key2 = [&](const char* word) { return key(word) + "_2"; };
      // byIndex is the table position; GetSignalInfo, TriggerLevelWord and PercentOfMaximum find
      // definitions by it.
      d.byIndex = static_cast<uint8_t>(j);
      CopyText(d.szName, s.AppIniString(sec, key("_Name").c_str()));
      // Only the low byte is kept, so a missing key (-1) is stored as 255.
      d.byFncKind = static_cast<uint8_t>(s.AppIniInt(sec, key("_FncKind").c_str(), -1) & 0xFF);
      d.byFncNo = static_cast<uint8_t>(s.AppIniInt(sec, key("_FncNo").c_str(), -1) & 0xFF);
      d.nDataFormat = static_cast<int16_t>(s.AppIniInt(sec, key("_DataFormat").c_str(), -1));
      if (AlternateFormat(d.nDataFormat)) {
        d.fMaxValue2 = ReadLimit(sec, key2("_MaxValue"));
        CopyText(d.szFormula2, s.AppIniString(sec, key2("_ConversionFormula").c_str()));
      }
      d.fMaxValue = ReadLimit(sec, key("_MaxValue"));
      d.fMinValue = ReadLimit(sec, key("_MinValue"));
      d.nMaxCommData = s.AppIniInt(sec, key("_MaxCommData").c_str(), -1);
      CopyText(d.szFormula, s.AppIniString(sec, key("_ConversionFormula").c_str()));
      // Only a stored 1 marks a signed signal; any other value, including a missing key, becomes
      // 0.
      d.nSign = s.AppIniInt(sec, key("_Sign").c_str(), -1) == 1 ? 1 : 0;
      d.nUnitNo = static_cast<int16_t>(s.AppIniInt(sec, key("_UnitNo").c_str(), -1));
      // IsListed requires this mark as well as a name longer than one byte.
      d.nFilled = 1;
    }
  });
  return 1;
}

void CTraceSetting::ReadDigitalSignals(DigitalSignalTables* tables) {
  if (tables == nullptr) return;
  // The whole set is zeroed first, so types that are disabled or not visited keep empty tables
  // with zero counts.
  std::memset(tables, 0, sizeof *tables);
  TraceServices& s = Services();
  ForEachTraceEnabledType([&](int i, const char* sec) {
    stDigitalSignalTable& t = (*tables)[i];
    // Counts beyond the table are cut to it: the lists walk them as indexes.
    t.nBlocks = std::clamp(s.AppIniInt(sec, "Digital_NumofBlock", -1), -1, kDigitalBlocks);
    for (int b = 0; b < t.nBlocks; ++b) {
      stDigitalBlockDef& block = t.blocks[b];
      // Blocks are numbered from 0 in the keys and signals from 1: block 0, signal 0 reads
      // "Digital_Block0_Name1".
      const std::string head = "Digital_Block" + std::to_string(b);
      CopyText(block.szBlockName, s.AppIniString(sec, (head + "_BlockName").c_str()));
      // A missing count (-1) leaves the signal loop empty.
      block.nSignals = std::clamp(s.AppIniInt(sec, (head + "_NumofData").c_str(), -1), -1, kDigitalSignals);
      for (int d = 0; d < block.nSignals; ++d) {
        stDigitalSignalDef& sig = block.signals[d];
        auto key = [&](const char* word) { return head + word + std::to_string(d + 1); };
        CopyText(sig.szName, s.AppIniString(sec, key("_Name").c_str()));
        sig.byFncKind = static_cast<uint8_t>(s.AppIniInt(sec, key("_FncKind").c_str(), -1) & 0xFF);
        sig.byFncNo = static_cast<uint8_t>(s.AppIniInt(sec, key("_FncNo").c_str(), -1) & 0xFF);
        sig.byBitPosi = static_cast<uint8_t>(s.AppIniInt(sec, key("_BitPosi").c_str(), -1) & 0xFF);
        // The format keeps only its low byte here, unlike the analog reader, which stores the full
        // value.
        sig.nDataFormat = static_cast<int16_t>(s.AppIniInt(sec, key("_DataFormat").c_str(), -1) & 0xFF);
        sig.byFileNo = static_cast<uint8_t>(s.AppIniInt(sec, key("_FileNo").c_str(), -1) & 0xFF);
        sig.nBlockNo = s.AppIniInt(sec, key("_BlockNo").c_str(), -1);
        // The block number selects a block of the list: one outside it
        // names the block the signal is listed in.
        if (sig.nBlockNo < 0 || sig.nBlockNo >= kDigitalBlocks) sig.nBlockNo = b;
      }
    }
  });
}

int CTraceSetting::GetRealTrgTraceDataNum() {
  return Services().AppIniInt(kSectionTrace, kKeyRealTrgDataNum, kDefaultRealTrgDataNum);
}
int CTraceSetting::GetRealMaxTraceByteSize() {
  return Services().AppIniInt(kSectionTrace, kKeyRealMaxByteSize, kDefaultRealMaxByteSize);
}
int CTraceSetting::GetHistMaxData(int k) {
  return Services().AppIniInt(kSectionTrace, Key(kKeyHistMaxData, "", k).c_str(), kDefaultHistMaxData);
}
int CTraceSetting::IsHistEnabled(int k) {
  // The enable key is read with kDefaultHistMaxData as its default, so a missing key follows that
  // default; any value above 0 gives 1.
  return Services().AppIniInt(kSectionTrace, Key(kKeyHistEnable, "", k).c_str(), kDefaultHistMaxData) > 0 ? 1 : 0;
}

// Fills the selectors ReadDriveMaximums passes to the drive: the format used to convert the raw
// word, and the parameter's code and number, each cut to its low byte.
void CTraceSetting::ReadMaxFrequencySetting(stMultiInvTraceCommand& c) {
  TraceServices& s = Services();
  c.nMaxFreqFormat = static_cast<int16_t>(s.AppIniInt(kSectionTrace, kKeyMaxFreqFormat, kDefaultMaxFreqFormat));
  c.byMaxFreqCode = static_cast<uint8_t>(s.AppIniInt(kSectionTrace, kKeyMaxFreqCode, kDefaultMaxFreqCode) & 0xFF);
  c.byMaxFreqNo = static_cast<uint8_t>(s.AppIniInt(kSectionTrace, kKeyMaxFreqNo, kDefaultMaxFreqNo) & 0xFF);
}

std::string CTraceSetting::GetUnitName(int unitNo) {
  // The unit name comes from the "UnitName" section of the basic info table under "Item" plus the
  // unit number.
  std::string text = Services().IniString("UnitName", Key("Item", "", unitNo).c_str(), kBasicInfoTable);
  // An empty or missing name becomes one blank, so unit 3 without a name gives "[ ]" and never
  // "[]".
  if (text.empty()) text = " ";
  return "[" + text + "]";
}

// Unit 0 yields no text at all, not brackets.
std::string CTraceSetting::UnitText(int unitNo) { return unitNo == 0 ? std::string() : GetUnitName(unitNo); }

// ---------------------------------------------------------------- user settings

std::string CTraceSetting::Prefix(int mode) { return IsRealTime(mode) ? kRealPrefix : kHistPrefix; }

// Keys carry the mode's prefix and number lines from 1, e.g. prefix + "Color1"; the two grid
// styles fill kLineStyleXYGrid and the next slot with an empty tail, so their keys end in
// "Grid_Color".
void CTraceSetting::ReadLineStyles(stLineStyle styles[kLineStyles], int mode) {
  const std::string p = Prefix(mode);
  for (int n = 0; n < 8; ++n) styles[n] = ReadLineStyle(p, std::to_string(n + 1), kDefaultColors[n]);
  const char* grids[2] = {"XY_", "HOJYO_"};
  for (int g = 0; g < 2; ++g)
    styles[kLineStyleXYGrid + g] = ReadLineStyle(p + grids[g] + "Grid_", "", kDefaultGridColor);
}

// Writes the same keys ReadLineStyles reads, so a written set reads back after ReadLineStyle's
// checks.
void CTraceSetting::WriteLineStyles(const stLineStyle styles[kLineStyles], int mode) {
  TraceServices& s = Services();
  const std::string p = Prefix(mode);
  for (int n = 0; n < 8; ++n) {
    s.WriteSettingInt(kSectionTrace, (p + "Color" + std::to_string(n + 1)).c_str(), styles[n].color);
    s.WriteSettingInt(kSectionTrace, (p + "Kind" + std::to_string(n + 1)).c_str(), styles[n].penKind);
    s.WriteSettingInt(kSectionTrace, (p + "Thickness" + std::to_string(n + 1)).c_str(), styles[n].thickness);
  }
  const char* grids[2] = {"XY_", "HOJYO_"};
  for (int g = 0; g < 2; ++g) {
    const std::string head = p + grids[g] + "Grid_";
    const stLineStyle& style = styles[kLineStyleXYGrid + g];
    s.WriteSettingInt(kSectionTrace, (head + "Color").c_str(), style.color);
    s.WriteSettingInt(kSectionTrace, (head + "Kind").c_str(), style.penKind);
    s.WriteSettingInt(kSectionTrace, (head + "Thickness").c_str(), style.thickness);
  }
}

int32_t CTraceSetting::ReadBackColor(int mode) {
  // A missing back colour gives 0.
  return Services().SettingInt(kSectionTrace, (Prefix(mode) + "BackColor").c_str(), 0);
}
void CTraceSetting::WriteBackColor(int32_t color, int mode) {
  Services().WriteSettingInt(kSectionTrace, (Prefix(mode) + "BackColor").c_str(), color);
}

// Each output pointer may be null and is then skipped; on and saveOn are 1 only for a stored 1.
// The save file name is returned in every case.
std::string CTraceSetting::ReadAutoTrace(int mode, int32_t* on, int32_t* interval, int32_t* saveOn) {
  TraceServices& s = Services();
  const std::string p = Prefix(mode);
  if (on) *on = s.SettingInt(kSectionTraceAuto, (p + "AutoTrace").c_str(), 0) == 1 ? 1 : 0;
  if (interval) *interval = s.SettingInt(kSectionTraceAuto, (p + "AutoTime").c_str(), 0);
  if (saveOn) *saveOn = s.SettingInt(kSectionTraceAuto, (p + "AutoSave").c_str(), 0) == 1 ? 1 : 0;
  return s.SettingString(kSectionTraceAuto, (p + "AutoSaveFile").c_str());
}

// on and saveOn are stored as 1 or 0, which matches ReadAutoTrace's test for 1.
void CTraceSetting::WriteAutoTrace(const stAutoTraceSetting& a) {
  TraceServices& s = Services();
  const std::string p = Prefix(a.mode);
  s.WriteSettingInt(kSectionTraceAuto, (p + "AutoTrace").c_str(), a.on ? 1 : 0);
  s.WriteSettingInt(kSectionTraceAuto, (p + "AutoTime").c_str(), a.interval);
  s.WriteSettingInt(kSectionTraceAuto, (p + "AutoSave").c_str(), a.saveOn ? 1 : 0);
  s.WriteSettingString(kSectionTraceAuto, (p + "AutoSaveFile").c_str(), a.saveFile);
}

// ---------------------------------------------------------------- lookups

int CTraceSetting::GetAnalogSignalCount(int k) const { return k >= 0 && k < kInverterTypes ? analogCount_[k] : 0; }

uint16_t ScalingMaximum(double driveMax) {
  // Values outside 1..65535 and NaN, which fails both comparisons, give kInitialDriveMax; others
  // round to the nearest whole number, e.g. 59.6 gives 60.
  if (!(driveMax >= 1) || !(driveMax <= 0xFFFF)) return static_cast<uint16_t>(kInitialDriveMax);
  return static_cast<uint16_t>(std::lround(driveMax));
}

uint16_t ChannelScalingMaximum(const stTraceInfo& info, int slot) {
  auto held = [](double maximum) { return maximum >= 1 && maximum <= 0xFFFF; };
  // Copies: the record is packed.
  const double own = slot >= 0 && slot < kAnalogCount ? info.dHistMax[slot] : 0.0;
  if (held(own)) return ScalingMaximum(own);
  // Historical files of earlier versions kept the drive's maximum for the
  // first channel only; one drive recorded all of them.
  const double first = info.dHistMax[0];
  if (held(first)) return ScalingMaximum(first);
  // The record-wide value also goes through ScalingMaximum, so a zero or negative nDriveMax yields
  // kInitialDriveMax.
  const int16_t whole = info.stWave.nDriveMax;
  return ScalingMaximum(whole);
}

// Finds the definition by list position, counting only listed ones, then reports its minimum and
// maximum. Returns false and leaves the outputs untouched when the position has no definition.
bool SignalLevelRange(const stAnalogSignalDef* table, int listIndex, double* lowest, double* highest) {
  const int i = CTraceSetting::ListedDefinition(table, listIndex);
  if (i < 0) return false;
  const stAnalogSignalDef& def = table[i];
  *lowest = def.fMinValue;
  *highest = AlternateFormat(def.nDataFormat) ? std::max(def.fMaxValue, def.fMaxValue2) : def.fMaxValue;
  return true;
}

void KeepDriveMaxima(stTraceInfo& info, const stMultiInvTraceCommand& request) {
  for (int k = 0; k < kAnalogCount; ++k) info.dHistMax[k] = request.dDriveMax[k];
  // Stores the first channel's scaled maximum capped to INT16_MAX because the field is signed:
  // 40000 is stored as 32767.
  info.stWave.nDriveMax = static_cast<int16_t>(std::min<int>(ScalingMaximum(request.dDriveMax[0]), INT16_MAX));
}

int CTraceSetting::GetSignalInfo(const stAnalogSignalDef* table, uint16_t scalingMax, int signal, SignalInfo* info) {
  // lastTable_ is recorded even when the lookup fails; the search below goes by byIndex, not by
  // position.
  lastTable_ = table;
  if (table == nullptr) return 0;
  const stAnalogSignalDef* def = nullptr;
  for (int i = 0; i < kAnalogSignals && def == nullptr; ++i)
    if (table[i].byIndex == signal) def = &table[i];
  if (def == nullptr) return 0;
  // With info null the call only reports whether the signal exists.
  if (info == nullptr) return 1;
  const std::string formula = FieldText(def->szFormula);
  // A formula containing "Nmax" is scaled by the drive maximum: its text before the first '/' is
  // replaced by scalingMax, so "Nmax/100" with 60 gives "60/100", and the scale becomes -60..60.
  const bool nmax = formula.find("Nmax") != std::string::npos;
  info->maxCommData = def->nMaxCommData;
  if (!nmax) {
    info->formula = formula;
  } else if (const size_t slash = formula.find('/'); slash != std::string::npos) {
    info->formula = std::to_string(scalingMax) + formula.substr(slash);
  }
  info->sign = def->nSign;
  info->name = FieldText(def->szName);
  info->formula2 = FieldText(def->szFormula2);
  info->unitNo = def->nUnitNo;
  info->scaleMax = nmax ? static_cast<float>(scalingMax) : def->fMaxValue;
  info->scaleMin = nmax ? -static_cast<float>(scalingMax) : def->fMinValue;
  info->dataFormat = def->nDataFormat;
  return 1;
}

// Converts a trigger level into the raw word for the drive. For an Nmax formula the level is first
// mapped back through the scaled formula with Conversion::Raw, skipped when the factor is zero or
// not finite; other formulas pass the level unchanged.
uint16_t CTraceSetting::TriggerLevelWord(const stAnalogSignalDef* table, int signal, int dataFormat, double driveMax,
                                         double level) {
  double value = level;
  const stAnalogSignalDef* def = nullptr;
  for (int i = 0; table != nullptr && i < kAnalogSignals && def == nullptr; ++i)
    if (table[i].byIndex == signal) def = &table[i];
  if (def != nullptr && FieldText(def->szFormula).find("Nmax") != std::string::npos) {
    SignalInfo info;
    // This call also updates lastTable_.
    GetSignalInfo(table, ScalingMaximum(driveMax), signal, &info);
    const Conversion steps = ParseConversion(info.formula);
    if (steps.factor != 0 && std::isfinite(steps.factor)) value = steps.Raw(level);
  }
  WORD raw = 0;
  // Called in the value-to-word direction: the level goes in as a value and raw receives the word.
  srvPrd_wZokusei_XRd(static_cast<WORD>(dataFormat), 0, nullptr, value, &raw, nullptr, nullptr, nullptr, driveMax, 0,
                      0, 0);
  return raw;
}

bool CTraceSetting::IsListed(const stAnalogSignalDef& d) {
  // Empty or one-byte names are not listed, so a one-character placeholder keeps a filled
  // definition out of the lists.
  return d.nFilled == 1 && strnlen(d.szName, sizeof d.szName) > 1;
}

// Maps a list position to a table index by counting listed definitions among the first
// kListedSignals: with entries 0 and 2 listed, position 1 gives 2. A null table or a negative or
// too large position gives -1.
int CTraceSetting::ListedDefinition(const stAnalogSignalDef* table, int listIndex) {
  if (table == nullptr || listIndex < 0) return -1;
  int seen = 0;
  for (int i = 0; i < kListedSignals; ++i) {
    if (!IsListed(table[i])) continue;
    if (seen++ == listIndex) return i;
  }
  return -1;
}

int CTraceSetting::GetSignalByListIndex(const stAnalogSignalDef* table, int listIndex, std::string* name) {
  lastTable_ = table;
  // name is cleared first, so it stays empty when no definition is found.
  if (name) name->clear();
  const int i = ListedDefinition(table, listIndex);
  if (i < 0) return 0;
  if (name) *name = FieldText(table[i].szName);
  return table[i].byIndex;
}

bool CTraceSetting::GetListedSignalCodes(const stAnalogSignalDef* table, int listIndex, uint8_t* fncKind,
                                         uint8_t* fncNo) {
  const int i = ListedDefinition(table, listIndex);
  // The outputs are written only on success and must then be non-null.
  if (i < 0) return false;
  *fncKind = table[i].byFncKind;
  *fncNo = table[i].byFncNo;
  return true;
}

double CTraceSetting::PercentOfMaximum(const stAnalogSignalDef* table, int percent, int listIndex, std::string* unit,
                                       std::string* valueText) {
  // Finds the signal by list position, then its definition by byIndex.
  const int signal = GetSignalByListIndex(table, listIndex, nullptr);
  if (table == nullptr) return 0;
  for (int i = 0; i < kListedSignals; ++i) {
    if (table[i].byIndex != signal) continue;
    const uint16_t m = static_cast<uint16_t>(InIntRange(table[i].fMaxValue));
    // The maximum is taken as an int narrowed to 16 bits, and the product is divided with integer
    // division: 1234 at 50 percent gives 617, and at 33 percent 407.
    const double value = static_cast<double>(static_cast<int>(m) * percent / 100);
    if (unit) *unit = UnitText(table[i].nUnitNo);
    if (valueText) *valueText = platform::Format("%.0f", value);
    return value;
  }
  // A list position without a definition among the listed ones has no maximum.
  if (unit) unit->clear();
  if (valueText) *valueText = "0";
  return 0;
}

// Fills the unit through PercentOfMaximum at 0 percent and the decimals from the signal's
// conversion formula. Returns true for any non-null table, found or not; signal must be non-null.
bool CTraceSetting::TriggerSignalOf(const stAnalogSignalDef* table, int listIndex, TriggerSignal* signal) {
  if (table == nullptr) return false;
  PercentOfMaximum(table, 0, listIndex, &signal->unit, nullptr);
  SignalInfo info;
  // scalingMax 0 means an Nmax formula is parsed as "0" followed by its text from '/'.
  const bool found = GetSignalInfo(table, 0, GetSignalByListIndex(table, listIndex, nullptr), &info) != 0;
  signal->decimals = found ? ParseConversion(info.formula).decimals : 0;
  return true;
}

// These four helpers index the table by position p, not by byIndex, and give 0 for a null table or
// a position outside kAnalogSignals.
uint8_t CTraceSetting::GetSignalFncKind(const stAnalogSignalDef* t, int p) const {
  return t && p >= 0 && p < kAnalogSignals ? t[p].byFncKind : 0;
}
uint8_t CTraceSetting::GetSignalFncNo(const stAnalogSignalDef* t, int p) const {
  return t && p >= 0 && p < kAnalogSignals ? t[p].byFncNo : 0;
}
int CTraceSetting::HasAlternateRange(const stAnalogSignalDef* t, int p) const {
  return t && p >= 0 && p < kAnalogSignals && AlternateFormat(t[p].nDataFormat) ? 1 : 0;
}
int CTraceSetting::IsRangeSwitchFormat(const stAnalogSignalDef* t, int p) const {
  if (!t || p < 0 || p >= kAnalogSignals) return 0;
  const int f = t[p].nDataFormat;
  return f == kFormatSwitch1 || f == kFormatSwitch2 || f == kFormatSwitch3 || f == kFormatSpeed ? 1 : 0;
}

// Returns 1 for the first signal in any block whose file number and bit position match and fills
// both names; a result of 0 leaves the outputs untouched. Counts above the arrays are capped.
int CTraceSetting::FindDigitalSignal(const stDigitalSignalTable& t, int fileNo, int bitPos, std::string* name,
                                     std::string* blockName) const {
  for (int b = 0; b < t.nBlocks && b < kDigitalBlocks; ++b) {
    const stDigitalBlockDef& block = t.blocks[b];
    for (int d = 0; d < block.nSignals && d < kDigitalSignals; ++d) {
      const stDigitalSignalDef& sig = block.signals[d];
      if (sig.byFileNo != fileNo || sig.byBitPosi != bitPos) continue;
      if (name) *name = FieldText(sig.szName);
      if (blockName) *blockName = FieldText(block.szBlockName);
      return 1;
    }
  }
  return 0;
}

// Finds the slot's selected file number and bit among the definitions: the block result is the
// match's nBlockNo, which ReadDigitalSignals keeps inside the list, and the signal result is its
// position in its block. No match or an invalid slot gives 0 and 0.
void CTraceSetting::FindDigitalSelection(int slot, const stDigitalSignalTable& t, const stWaveSetting& setting,
                                         int* blockPosition, int* signalPosition) const {
  int block = 0;
  int signal = 0;
  if (slot >= 0 && slot < kSlotCount) {
    for (int b = 0; b < t.nBlocks && b < kDigitalBlocks; ++b) {
      const stDigitalBlockDef& def = t.blocks[b];
      for (int d = 0; d < def.nSignals && d < kDigitalSignals; ++d) {
        const stDigitalSignalDef& sig = def.signals[d];
        if (sig.byFileNo != setting.byFileNo[slot] || sig.byBitPosi != setting.bySignalSel[slot]) continue;
        signal = d;
        block = sig.nBlockNo;
        // break leaves only the inner loop, so a match in a later block overwrites the result and
        // the last block with a match wins.
        break;
      }
    }
  }
  if (blockPosition) *blockPosition = block;
  if (signalPosition) *signalPosition = signal;
}

void CTraceSetting::GetDigitalSignalCodes(const stDigitalSignalTable& t, int block, int signal, uint8_t* fileNo,
                                          uint8_t* bitPos, uint8_t* fncKind, uint8_t* fncNo) const {
  // Out-of-range positions return with the outputs untouched.
  if (block < 0 || signal < 0 || block >= kDigitalBlocks || signal >= kDigitalSignals) return;
  const stDigitalSignalDef& sig = t.blocks[block].signals[signal];
  if (fileNo) *fileNo = sig.byFileNo;
  if (bitPos) *bitPos = sig.byBitPosi;
  if (fncKind) *fncKind = sig.byFncKind;
  if (fncNo) *fncNo = sig.byFncNo;
}

int CTraceSetting::GetDigitalChannelBit(const stWaveSetting& s, int n, int* fileNo, int* bitNo) const {
  // n counts from 1; the outputs receive the slot's file and bit even when the result is 0, and
  // the result is 1 only for bit numbers up to 15.
  if (n < 1 || n > kSlotCount) return 0;
  if (fileNo) *fileNo = s.byFileNo[n - 1];
  if (bitNo) *bitNo = s.bySignalSel[n - 1];
  return s.bySignalSel[n - 1] <= 15 ? 1 : 0;
}

// Fills the block names and the signals of the found block, then selects the positions
// FindDigitalSelection returned. Entries with empty names are skipped in both lists, while Select
// uses table positions.
void CTraceSetting::FillDigitalCombos(int slot, ChoiceList& blocks, ChoiceList& signals, const stDigitalSignalTable& t,
                                      const stWaveSetting& setting) const {
  blocks.Clear();
  signals.Clear();
  int b = 0;
  int d = 0;
  FindDigitalSelection(slot, t, setting, &b, &d);
  for (int i = 0; i < t.nBlocks && i < kDigitalBlocks; ++i)
    if (t.blocks[i].szBlockName[0] != '\0') blocks.Append(FieldText(t.blocks[i].szBlockName));
  blocks.Select(b);
  // The block position comes from nBlockNo; this check keeps it inside the blocks array before
  // indexing.
  if (b < 0 || b >= kDigitalBlocks) return;
  const stDigitalBlockDef& block = t.blocks[b];
  for (int i = 0; i < block.nSignals && i < kDigitalSignals; ++i)
    if (block.signals[i].szName[0] != '\0') signals.Append(FieldText(block.signals[i].szName));
  signals.Select(d);
}

void CTraceSetting::StoreChannelDataFormat(int slot, const stAnalogSignalDef* table, int signal,
                                           stMultiInvTraceCommand& command, const stWaveSetting& setting) {
  // Only analog slots below kAnalogCount get a format; the signal is looked up by byIndex, and an
  // unknown one leaves the command's format unchanged.
  if (slot < 0 || slot >= kAnalogCount || setting.nChKind[slot] != kSlotAnalog) return;
  SignalInfo info;
  if (GetSignalInfo(table, 0, signal, &info)) command.nChDataFormat[slot] = info.dataFormat;
}

// ---------------------------------------------------------------- values

double CTraceSetting::SwitchedMaximum(const stAnalogSignalDef& def, double driveMax) const {
  // Only the speed format switches: when the drive maximum exceeds kRangeSwitchDriveMax it uses
  // the second maximum. Other alternate formats keep the first maximum here, unlike
  // PercentToValue's 100 percent case.
  return def.nDataFormat == kFormatSpeed && driveMax > kRangeSwitchDriveMax ? def.fMaxValue2 : def.fMaxValue;
}

void CTraceSetting::FormatSignalValue(const stAnalogSignalDef* table, const double driveMax[4], int channel,
                                      double value, int signal, ValueText* out) {
  // Nothing is written for a null out or an invalid signal or channel; a null driveMax counts as
  // maximum 0.
  if (out == nullptr || !ValidDefinition(table, signal, channel)) return;
  const stAnalogSignalDef& def = table[signal];
  const WORD format = static_cast<WORD>(def.nDataFormat);
  const double maximum = driveMax ? driveMax[channel] : 0.0;
  WORD raw = 0;
  WORD flags = 0;
  // Round trip through srvPrd_wZokusei_XRd: this call turns the value into the raw word, and the
  // next one turns that word back into display text, so the text shows the value as it reads back
  // from the word. The flags from this call are passed into the next.
  srvPrd_wZokusei_XRd(format, 0, nullptr, value, &raw, &flags, nullptr, nullptr, maximum, 0, 0, 0);
  char text[kValueTextChars] = "";
  double shown = 0;
  srvPrd_wZokusei_XRd(format, raw, &shown, 0, nullptr, &flags, nullptr, text, maximum, 0, 0, 0);
  out->text = text;
  out->unit = UnitText(def.nUnitNo);
  out->flags = flags;
}

// Lists levels in 10 percent steps. A signed signal gets 100 down to 0 percent of its maximum,
// then 10 to 100 percent of its minimum (21 entries); with maximum 50 and minimum -50 that is 50,
// 45, ... 0, -5, ... -50. An unsigned signal gets 100 down to 10 percent of the span from minimum
// to switched maximum (10 entries).
void CTraceSetting::FillLevelList(ChoiceList& combo, const stAnalogSignalDef* table, const double driveMax[4],
                                  int channel, int signal, uint16_t* flags) {
  combo.Clear();
  if (!ValidDefinition(table, signal, channel)) return;
  const stAnalogSignalDef& def = table[signal];
  ValueText last;
  auto add = [&](double v) {
    ValueText t;
    FormatSignalValue(table, driveMax, channel, v, signal, &t);
    last = t;
    // Empty texts are not added, so list positions can differ from the percent steps.
    if (!t.text.empty()) combo.Append(t.text);
  };
  if (def.nSign == 1) {
    for (int k = 0; k <= 10; ++k) add(def.fMaxValue / 100.0 * (100 - 10 * k));
    for (int k = 1; k <= 10; ++k) add(def.fMinValue / 100.0 * (10 * k));
  } else {
    const double span = SwitchedMaximum(def, driveMax ? driveMax[channel] : 0.0) - def.fMinValue;
    for (int k = 0; k <= 9; ++k) add(span / 100.0 * (100 - 10 * k));
  }
  combo.Select(0);
  // flags are those of the last value formatted, the last entry offered.
  if (flags) *flags = last.flags;
}

double CTraceSetting::PercentToValue(const stAnalogSignalDef* table, const double driveMax[4], int channel, int signal,
                                     bool useGivenMax, float givenMax, int lowest, int highest, int p, ValueText* out) {
  if (!ValidDefinition(table, signal, channel)) return 0;
  const stAnalogSignalDef& def = table[signal];
  const double maximum = driveMax ? driveMax[channel] : 0.0;
  double value = 0;
  // The lower end, p 0 on a 0..100 scale or p -100 on a -100..100 scale, gives the minimum
  // exactly.
  if ((lowest == 0 && p == 0) || (lowest == -100 && p == -100)) {
    value = def.fMinValue;
  } else if (highest == 100 && p == 100) {
    if (useGivenMax) {
      value = givenMax;
    } else {
      value = AlternateFormat(def.nDataFormat) && maximum > kRangeSwitchDriveMax ? def.fMaxValue2 : def.fMaxValue;
    }
  } else {
    const double top = useGivenMax ? givenMax : SwitchedMaximum(def, maximum);
    if (def.nSign == 1) {
      if (p == -100 || givenMax == def.fMinValue) {
        value = def.fMinValue;
      } else if (p == 100) {
        value = def.fMaxValue;
      } else if (p != 0) {
        const int span = InIntRange(top - def.fMinValue);
        // Signed signals map -100..100 onto minimum..top: with minimum -50, top 50 and p 50, the
        // span is 100 and the value -50 + 150 * 0.5 = 25; p 0 leaves 0.
        value = def.fMinValue + (p + 100) * (span / 200.0);
      }
    } else {
      // Unsigned: p percent of the span from minimum to top, passed through InIntRange, e.g. span
      // 200 and p 30 give 60.
      value = InIntRange((top - def.fMinValue) / 100.0 * p);
    }
  }
  FormatSignalValue(table, driveMax, channel, value, signal, out);
  return value;
}

int CTraceSetting::ValueToPercent(const stAnalogSignalDef* table, const double driveMax[4], int channel, double v,
                                  int signal, bool useGivenMax, float givenMax, int atMinimum, int atMaximum) {
  if (!ValidDefinition(table, signal, channel)) return 0;
  const stAnalogSignalDef& def = table[signal];
  // The exact minimum and maximum return the caller's chosen ends, so the scale's ends survive a
  // round trip.
  if (v == def.fMinValue) return atMinimum;
  if (v == def.fMaxValue) return atMaximum;
  const double top = useGivenMax ? givenMax : SwitchedMaximum(def, driveMax ? driveMax[channel] : 0.0);
  if (def.nSign == 1) {
    if (v == top) return 100;
    // The step is one percent of the -100..100 scale: with minimum -50 and top 50 it is 0.5.
    const double step = InIntRange(top - def.fMinValue) / 200.0;
    if (step == 0) return 0;
    // The magnitude is measured from the minimum in these steps, shifted by -100 and then given
    // the value's sign.
    const int percent = InIntRange((std::fabs(v) - def.fMinValue) / step + 0.5) - 100;
    return v < 0 ? -percent : percent;
  }
  const double onePercent = (top - def.fMinValue) / 100.0;
  if (onePercent == 0) return 0;
  // Unsigned: v is divided by one percent of the span from minimum to top.
  return InIntRange(v / onePercent + 0.5);
}

double CTraceSetting::GetValueResolution(const stAnalogSignalDef* table, const double driveMax[4], int channel,
                                         int signal, double value, bool presetOne) {
  // Starts from 1 or 2 and lets srvPrd_wZokusei_XRd write the step of the signal's format into it;
  // an invalid signal or channel returns the start value.
  double step = presetOne ? 1.0 : 2.0;
  if (!ValidDefinition(table, signal, channel)) return step;
  WORD raw = 0;
  srvPrd_wZokusei_XRd(static_cast<WORD>(table[signal].nDataFormat), 0, nullptr, value, &raw, nullptr, &step, nullptr,
                      driveMax ? driveMax[channel] : 0.0, 0, 0, 0);
  return step;
}

double CTraceSetting::GetComboNumber(const ChoiceList& combo, bool hex) {
  const std::string text = combo.SelectedText();
  if (hex) {
    unsigned int number = 0;
    // Hex text is read as unsigned and reinterpreted as int32, so "FFFFFFFF" gives -1; text that
    // is not hex gives 0. Decimal text goes through strtod and gives 0 when unreadable.
    if (std::sscanf(text.c_str(), "%x", &number) != 1) return 0;
    return static_cast<double>(static_cast<int32_t>(number));
  }
  return std::strtod(text.c_str(), nullptr);
}

// Offline, the combo shows only the stored station text and is disabled. Online, it lists the
// stations and selects the slot's connection. Returns 1 only when that connection is found with
// the stored type; otherwise the first entry is selected, the user is told, and the stored type is
// kept.
int CTraceSetting::SetupStationCombo(int slot, bool online, const stWaveSetting& setting, CInverterSelect& select,
                                     ChoiceList& combo, const int16_t* types, int16_t* inverterType) {
  if (slot < 0 || slot >= kSlotCount) return 0;
  if (!online) {
    combo.Clear();
    combo.Append(FieldText(setting.szStationText[slot]));
    combo.Select(0);
    combo.Enable(false);
    if (inverterType) *inverterType = setting.nInvType[slot];
    return 0;
  }
  select.FillCombo(combo, false, types);
  if (combo.Count() == 0) {
    // Without any station there is no drive whose type could differ, so the
    // note about another inverter type would only mislead.
    if (inverterType) *inverterType = setting.nInvType[slot];
    return 0;
  }
  int16_t type = 0;
  // Gives the connection's list position and writes its drive type into type.
  const int position = select.ListIndexOfConnection(setting.nConnNo[slot], false, &type, types);
  combo.Select(position);
  if (combo.Selection() < 0 || type != setting.nInvType[slot]) {
    combo.Select(0);
    if (inverterType) *inverterType = setting.nInvType[slot];
    Services().Info(Services().Text(kTextOtherInverterType));
    return 0;
  }
  if (inverterType) *inverterType = type;
  return 1;
}

// ---------------------------------------------------------------- links

int CTraceSetting::OpenTraceLink(stMultiInvTraceCommand& c, const stWaveSetting& setting, bool allSlots) {
  // Opens one link per distinct station among the used slots; a slot whose station is 0 or matches
  // an earlier slot opens nothing and its hLink is left as it is. A failed open closes the links
  // opened so far, shows the error text and returns 0.
  CInverterSelect select;
  const int used = std::clamp(setting.nAnalogCh + setting.nDigitalCh, 0, kSlotCount);
  for (int s = 0; s < used; ++s) {
    const int station = select.StationOfConnection(setting.nConnNo[s]);
    c.nStationNo[s] = station;
    bool opened = station == 0;
    for (int e = 0; e < s && !opened; ++e) opened = c.nStationNo[e] == station;
    if (opened) continue;
    const short status = TrgNetOpen(static_cast<short>(station), &c.hLink[s]);
    if (status != 0) {
      CloseTraceLink(c, true);
      char text[kErrorTextChars + 1] = "";
      srvPrd_ErrString_Get_Trc(status, kErrorTextChars, text);
      Services().Info(text);
      return 0;
    }
    // Without allSlots the loop stops after the first link actually opened.
    if (!allSlots) break;
  }
  return 1;
}

// Closes each distinct handle once, skipping slots whose handle equals an earlier one, then
// releases the trace lock in every case. The slot count comes from the command's counts, not from
// the wave setting.
void CTraceSetting::CloseTraceLink(stMultiInvTraceCommand& c, bool allSlots) {
  const int used = std::clamp(c.nAnalogCount + c.nDigitalCount, 0, kSlotCount);
  for (int s = 0; s < used; ++s) {
    bool closed = false;
    for (int e = 0; e < s && !closed; ++e) closed = c.hLink[e] == c.hLink[s];
    if (closed) continue;
    TrgNetClose(c.hLink[s]);
    if (!allSlots) break;
  }
  TrgTraceUnlock();
}

// Reads the maximum frequency once per station with the selectors from ReadMaxFrequencySetting and
// copies it to later channels of the same station; nStationNo must already be filled, as
// OpenTraceLink does.
int CTraceSetting::ReadDriveMaximums(stMultiInvTraceCommand& c, const stWaveSetting& setting, bool allChannels) {
  const int channels = std::clamp<int>(setting.nAnalogCh, 0, kAnalogCount);
  for (int i = 0; i < channels; ++i) {
    bool copied = false;
    for (int e = 0; e < i && !copied; ++e) {
      if (c.nStationNo[e] != c.nStationNo[i]) continue;
      c.dDriveMax[i] = c.dDriveMax[e];
      copied = true;
    }
    if (copied) continue;
    int16_t raw = 0;
    int16_t status = 0;
    const int read = srvPrd_Para_OneFuncComRd(static_cast<int16_t>(c.nStationNo[i]), c.byMaxFreqNo, c.byMaxFreqCode,
                                              &raw, &status);
    double value = 0;
    // The conversion runs only after a successful read; a failed read marks the conversion as -1
    // as well.
    const int converted = read == 0 ? srvPrd_wZokusei_XRd(static_cast<WORD>(c.nMaxFreqFormat), static_cast<WORD>(raw),
                                                          &value, 0, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0)
                                    : -1;
    // A refused access gets its own message, and any other failure shows the connection number;
    // both return -1, with earlier channels already filled.
    if (read == kRefusedAccess) {
      Services().InfoId(kTextDriveMaxRefused);
      return -1;
    }
    if (read != 0 || converted != 0) {
      const std::string format = Services().Text(kTextDriveMaxRead);
      Services().Info(platform::CheckedFormat(format, "Connection %d: the maximum frequency cannot be read.", "d",
                                              static_cast<int>(setting.nConnNo[i])));
      return -1;
    }
    c.dDriveMax[i] = value;
    // Without allChannels only channel 0 is read.
    if (!allChannels) return 0;
  }
  return 0;
}

// Shows the wait cursor while reading the connected-set data and the drive parameter. A connection
// without a station, or an unreadable type, gives a message and a negative result; w87 receives
// whatever value the parameter read returns.
int CTraceSetting::GetStationKind(CInverterSelect& select, int connection, int16_t* w87) {
  WaitScope wait;
  const int station = select.StationOfConnection(connection);
  // The type of the connection's own drive (the simulator reports its own).
  CConnectedSetData connections;
  connections.readData();
  const int type = station == 0 ? -1 : connections.getInvInf(station);
  if (type < 0) {
    const std::string format = Services().Text(kTextStationKind);
    Services().Info(platform::CheckedFormat(format, "Connection %d: the inverter type cannot be read.", "d", connection));
    return type;
  }
  int16_t value = 0;
  int16_t status = 0;
  srvPrd_Para_OneFuncComRd(static_cast<int16_t>(station), kW87Code, kW87Group, &value, &status);
  if (w87) *w87 = value;
  return type;
}

// For each used slot, reads the drive type, stores it in types by 1-based connection number and
// refreshes the slot's station text. Returns the last type read, 0 when no slot is used, or -1
// with failingSlot set to the first slot whose type cannot be read.
int CTraceSetting::CheckSignals(stWaveSetting& setting, int16_t* types, int* failingSlot, bool allSlots) {
  if (types == nullptr) return 0;
  WaitScope wait;
  CInverterSelect select;
  const int used = std::clamp(setting.nAnalogCh + setting.nDigitalCh, 0, kSlotCount);
  int type = 0;
  for (int s = 0; s < used; ++s) {
    const int connection = setting.nConnNo[s];
    type = GetStationKind(select, connection, nullptr);
    if (type < 0) {
      if (failingSlot) *failingSlot = s;
      return -1;
    }
    if (connection >= 1 && connection <= kConnectionSlots) types[connection - 1] = static_cast<int16_t>(type);
    std::string label;
    if (select.GetStationLabel(connection, label)) CopyText(setting.szStationText[s], label);
    // Without allSlots only the first slot is checked.
    if (!allSlots) break;
  }
  return type;
}

// ---------------------------------------------------------------- hold

int TraceLinkHold::Open(const stWaveSetting& setting, bool allSlots) {
  // linksOpen_ is set only on success; on failure OpenTraceLink has already closed the links it
  // opened.
  const int opened = setting_.OpenTraceLink(command_, setting, allSlots);
  if (opened) linksOpen_ = true;
  return opened;
}

int TraceLinkHold::TakeLock(int* ownerKind) {
  // Status 0 means the lock is now held; any other status is returned without changing state.
  const short status = TrgTraceLock(ownerKind);
  if (status == 0) lockHeld_ = true;
  return status;
}

// CloseTraceLink also releases the trace lock, so TrgTraceUnlock is called on its own only when no
// links are open. Handles are zeroed and both flags reset, so a second Release does nothing.
void TraceLinkHold::Release() {
  if (linksOpen_) {
    setting_.CloseTraceLink(command_, true);
    for (auto& h : command_.hLink) h = 0;
  } else if (lockHeld_) {
    TrgTraceUnlock();
  }
  linksOpen_ = false;
  lockHeld_ = false;
}

}  // namespace trace
