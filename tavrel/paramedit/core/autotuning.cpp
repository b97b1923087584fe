/*
 * Reads the tuning page's settings from the application ini file, ties their function codes to
 * entries of a parameter set, and reads drive values for them in blocks. The two loaders build the
 * code lists; LookUpEntries then gives each code its attribute and entry, and TakeFormsTheSetLacks
 * borrows attributes from the drive definition for codes the set lacks. RequestList turns codes
 * into number and group pairs for ReadRequestList, and the text functions format what was read.
 */
#include "autotuning.h"

#include <algorithm>
#include <cstring>

#include "parvio/attributes.h"
#include "parvio/funcnames.h"
#include "parvio/singleaccess.h"
#include "shell/core/appsettings.h"
#include "shell/core/shellids.h"

namespace paramedit {

namespace {
constexpr size_t kNameChars = 159;
constexpr size_t kUnitChars = 79;
constexpr size_t kCodeChars = 19;
constexpr size_t kStatusNameChars = 191;
// The y99 values CheckLinkChoice tells apart; 0 is treated like kY99LinkSpeed.
constexpr int kY99LinkSpeed = 1;
constexpr int kY99LinkRun = 2;
constexpr int kY99LinkBoth = 3;

// A longer entry loses its tail: a 25-character code read with kCodeChars keeps its first 19.
std::string Setting(const std::string& section, const std::string& key, size_t maxChars = 200) {
  std::string text = ReadIniString(section.c_str(), key.c_str(), shell::kAppIniFile);
  if (text.size() > maxChars) text.resize(maxChars);
  return text;
}

// Bad counts are clamped, not refused: -3 gives 0, and 150 with max 99 gives 99.
int Count(const std::string& section, const std::string& key, int def, int max) {
  return std::clamp(ReadIniInt(section.c_str(), key.c_str(), def, shell::kAppIniFile), 0, max);
}

TuningCode CodeOf(const std::string& text) {
  TuningCode code;
  code.code = text.substr(0, kCodeChars);
  return code;
}

// Clears attribute and entry first, so a code the set does not have ends with both 0. The low 16
// bits are a 1-based entry number, checked against the set's count and kParaEntryMax before
// entries[index - 1] is read.
void LookUp(const stParaSet& set, TuningCode& code, bool keepEntry) {
  code.attribute = 0;
  code.entryIndex = 0;
  if (code.code.empty()) return;
  const int index = srvPrd_Func_Get(&set, code.code.c_str()) & 0xFFFF;
  if (index < 1 || index > set.entryCount || index > kParaEntryMax) return;
  code.attribute = static_cast<uint8_t>(set.entries[index - 1].attribute & 0xFF);
  if (keepEntry) code.entryIndex = index;
}
}  // namespace

std::string ModeSection(int kind) { return kind == kTuningKindMagneticPole ? "MgTune" : "AutoTun"; }

// Motors are 0-based here and 1-based in the name: motor 0 of the magnetic-pole kind reads
// MgTune_Motor1.
std::string MotorSection(int kind, int motor) { return ModeSection(kind) + "_Motor" + std::to_string(motor + 1); }

TuningSettings LoadTuningSettings(int kind, int setType) {
  TuningSettings s;
  s.modeSection = ModeSection(kind);
  const std::string& mode = s.modeSection;
  s.elapseMs = ReadIniInt("TuningAll", "Elapse", kTuningElapseDefault, shell::kAppIniFile);
  if (s.elapseMs <= 0) s.elapseMs = kTuningElapseDefault;
  s.frequency = CodeOf(Setting("TuningAll", "Frequency_Instruction"));
  s.status = CodeOf(Setting("TuningAll", "Present"));
  s.alarm = CodeOf(Setting("TuningAll", "Alarm"));
  s.runStatus = Setting("TuningAll", "RunStatus", kCodeChars);
  s.modeCaption = Setting(mode, "TuningModeCaption");
  s.paramCaption = Setting(mode, "TuningParamCaption");
  // The counts of the settings are clamped to what the page has room for.
  const int motors = Count(mode, "Tuning" + std::to_string(setType) + "_MotorNum", kTuningMotorsDefault, 99);
  s.itemCount = Count(mode, "TuningItem_NumOfItem", kTuningItemsDefault, kTuningItemsMax);
  const int names = Count(mode, "Present_NumOfItem", kTuningStatusNamesDefault, kTuningStatusNamesMax);
  for (int i = 0; i < names; ++i) s.statusNames.push_back(Setting(mode, "Present_Name" + std::to_string(i), kStatusNameChars));
  const int modes = Count(mode, "Tuning_Select_MAX", 0, 99);
  for (int i = 0; i < modes; ++i) s.modeChoices.push_back(Setting(mode, "Tuning_Select" + std::to_string(i)));
  for (int i = 0; i < motors; ++i) s.motorNames.push_back(Setting(mode, "Tuning_MotorName" + std::to_string(i)));
  return s;
}

MotorSettings LoadMotorSettings(int kind, int motor) {
  MotorSettings m;
  m.section = MotorSection(kind, motor);
  m.commandCode = Setting(m.section, "Auto", kCodeChars);
  const int codes = Count(m.section, "Tuning_NumOfItem", kTuningCodesDefault, kTuningCodesMax);
  for (int i = 0; i < codes; ++i) {
    TuningCode code = CodeOf(Setting(m.section, "Tuning_Code" + std::to_string(i)));
    code.name = Setting(m.section, "Tuning_Name" + std::to_string(i), kNameChars);
    m.tuningCodes.push_back(code);
  }
  const int items = Count(m.section, "TuningItem_NumOfItem", kTuningItemsDefault, kTuningItemsMax);
  // Items are numbered from 1 while codes and names are numbered from 0; each item's _List key is
  // read as a flag.
  for (int n = 1; n <= items; ++n) {
    const std::string item = "TuningItem" + std::to_string(n);
    TuningCode code = CodeOf(Setting(m.section, item + "_Format"));
    code.name = Setting(m.section, item + "_Name", kUnitChars);
    code.unit = Setting(m.section, item + "_Unit", kUnitChars);
    code.listed = ReadIniInt(m.section.c_str(), (item + "_List").c_str(), 0, shell::kAppIniFile) != 0;
    m.items.push_back(code);
  }
  return m;
}

// Item 2 with value 3 reads TuningItem2_List3 from the given section.
std::string ItemListText(const std::string& section, int item, int value) {
  return Setting(section, "TuningItem" + std::to_string(item) + "_List" + std::to_string(value));
}

// Frequency, item and tuning codes keep their entries; status and alarm take only their
// attributes, so their entryIndex stays 0.
void LookUpEntries(const stParaSet& set, TuningSettings& settings, MotorSettings& motor) {
  LookUp(set, settings.frequency, true);
  LookUp(set, settings.status, false);
  LookUp(set, settings.alarm, false);
  for (TuningCode& item : motor.items) LookUp(set, item, true);
  for (TuningCode& code : motor.tuningCodes) LookUp(set, code, true);
}

bool LacksAnyCode(const MotorSettings& motor) {
  auto lacks = [](const TuningCode& code) { return code.entryIndex == 0 && !code.code.empty(); };
  return std::any_of(motor.tuningCodes.begin(), motor.tuningCodes.end(), lacks) ||
         std::any_of(motor.items.begin(), motor.items.end(), lacks);
}

// Touches only named codes missing from the set, and only their attribute: entryIndex stays 0, so
// they still count as lacking for LacksAnyCode and TunedCodesTheSetLacks.
void TakeFormsTheSetLacks(const stParaSet& driveDefinition, MotorSettings& motor) {
  auto take = [&](TuningCode& code) {
    if (code.entryIndex != 0 || code.code.empty()) return;
    TuningCode found = code;
    LookUp(driveDefinition, found, false);
    code.attribute = found.attribute;
  };
  for (TuningCode& code : motor.tuningCodes) take(code);
  for (TuningCode& item : motor.items) take(item);
}

// The first character gives the group and the rest is parsed by atoi as a number from 0 to 255;
// atoi stops at the first non-digit. The outputs are written only on success.
bool CodeToRequest(const std::string& code, uint8_t* number, uint8_t* group) {
  if (code.size() < 2) return false;
  BYTE g = 0;
  if (srvPrd_getAdrH(static_cast<unsigned char>(code[0]), &g) != 0) return false;
  const int n = std::atoi(code.c_str() + 1);
  if (n < 0 || n > 255) return false;
  *number = static_cast<uint8_t>(n);
  *group = g;
  return true;
}

// Combined by bitwise OR: position 0x10 with radio value 2 gives 0x12, and overlapping bits merge.
int CommandWord(int modePosition, int radioValue) { return modePosition | radioValue; }

// Returns the new position, or -1 when the list is full or the code does not convert; a refused
// code adds nothing, so codes and groups stay aligned.
int RequestList::Add(const std::string& code) {
  uint8_t number = 0, group = 0;
  if (Size() >= static_cast<size_t>(kTuningRequestMax) || !CodeToRequest(code, &number, &group)) return -1;
  codes.push_back(number);
  groups.push_back(group);
  return static_cast<int>(codes.size()) - 1;
}

// Positions outside what was read, such as -1 from a refused Add, read as 0.
int16_t RequestList::Value(int position) const {
  return position >= 0 && position < static_cast<int>(values.size()) ? values[position] : 0;
}

BlockReader LibraryBlockReader() {
  return [](int station, int n, const uint8_t* codes, const uint8_t* groups, int* count, int16_t* replyStatus,
            int16_t* values, int16_t* statuses) {
    return srvPrd_Para_MonFuncComRd(static_cast<int16_t>(station), n, codes, groups, count, replyStatus, values,
                                    statuses);
  };
}

// Zeroes values and statuses to the list's size first, so after a failed block the later positions
// read 0, and an empty list succeeds with nothing sent. Were the block size 10, 23 codes would go
// as 10, 10 and 3, each needing a full answer.
bool ReadRequestList(RequestList& list, int station, const BlockReader& reader) {
  const int total = static_cast<int>(list.Size());
  list.values.assign(total, 0);
  list.statuses.assign(total, 0);
  // A block that fails ends the read: what the later blocks would give
  // cannot make up for codes that were not read.
  for (int first = 0; first < total; first += kTuningBlockCodes) {
    const int n = std::min(kTuningBlockCodes, total - first);
    int answered = 0;
    int16_t replyStatus = 0;
    if (reader(station, n, &list.codes[first], &list.groups[first], &answered, &replyStatus, &list.values[first],
               &list.statuses[first]) != 0 ||
        answered != n)
      return false;
  }
  return true;
}

// The text buffer starts empty, so the result is empty when the library writes no text; value gets
// the decoded figure when it is non-null.
std::string DisplayText(uint8_t attribute, uint16_t raw, double* value, double f03, double u98) {
  char text[kAttributeTextChars + 40] = "";
  double shown = 0;
  srvPrd_wZokusei_XRd(attribute, raw, &shown, 0, nullptr, nullptr, nullptr, text, f03, 0, u98, 0);
  if (value) *value = shown;
  return text;
}

// Decodes with the drive's f03 and u98 but formats with the set's scale, so the text follows the
// set while value holds the drive's figure.
std::string DriveFigureText(uint8_t attribute, uint16_t raw, const ScaleBasis& drive, const ScaleBasis& set,
                            double* value) {
  double decoded = 0;
  const std::string text = DisplayText(attribute, raw, &decoded, drive.f03, drive.u98);
  if (value) *value = decoded;
  // A format without a text has none in the table either.
  if (text.empty()) return text;
  stParaEntry code{};
  code.attribute = attribute;
  return NumericText(code, decoded, set, 0);
}

// Returns a message id, or 0 when the choice fits the drive's y99 setting.
uint32_t CheckLinkChoice(int radioValue, int y99) {
  if (radioValue != 0 && (y99 == 0 || y99 == kY99LinkSpeed)) return kTxtTuningLinkRefused;
  if (radioValue == 0 && (y99 == kY99LinkRun || y99 == kY99LinkBoth)) return kTxtTuningLinkHeld;
  return 0;
}

// Pairs codes with both readings by position, up to the shortest of the three; a value is taken
// only when its text is non-empty, it changed and the code has an entry in the set.
std::vector<TakenValue> ChangedTuningValues(const MotorSettings& motor, const std::vector<uint16_t>& before,
                                            const std::vector<uint16_t>& after, double f03, double u98) {
  std::vector<TakenValue> taken;
  for (size_t i = 0; i < motor.tuningCodes.size() && i < before.size() && i < after.size(); ++i) {
    const TuningCode& code = motor.tuningCodes[i];
    double value = 0;
    if (DisplayText(code.attribute, after[i], &value, f03, u98).empty() || after[i] == before[i] || code.entryIndex == 0)
      continue;
    taken.push_back({code.entryIndex, value});
  }
  return taken;
}

std::vector<std::string> TunedCodesTheSetLacks(const MotorSettings& motor) {
  std::vector<std::string> lacking;
  uint8_t number = 0, group = 0;
  for (const TuningCode& code : motor.tuningCodes)
    if (code.entryIndex == 0 && CodeToRequest(code.code, &number, &group)) lacking.push_back(code.code);
  return lacking;
}

// The last column takes what the others leave, so rounding loses no pixels: 301 gives 168, 66 and
// 67.
std::vector<int> TuningColumnWidths(int windowWidth) {
  static constexpr int kPercent[] = {56, 22, 22};
  std::vector<int> widths;
  int sum = 0, used = 0;
  for (int percent : kPercent) {
    sum += percent;
    const int width = sum < 100 ? percent * windowWidth / 100 : windowWidth - used;
    widths.push_back(width);
    used += width;
  }
  return widths;
}

}  // namespace paramedit
