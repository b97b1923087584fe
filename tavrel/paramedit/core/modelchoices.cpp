/*
 * Reads the region, voltage and capacity choices from the installed settings, turns a choice into
 * the set's model words and library calls, and rebuilds a set from another definition file. The
 * base-capacity file holds each list of names and their codes, while the model file that its
 * [SelectFile] names decides which names are enabled. The Apply functions set the set's
 * voltageCode and capacityCode, call the library's voltage and capacity change, and write u96 and
 * u98 into all four of their values. RebuildFromDefinition builds a temporary set, carries the
 * document's values, words and texts into it, and copies it into the document only after every
 * step has passed.
 */
#include "modelchoices.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <optional>

#include "chartmodel.h"
#include "parvio/funcnames.h"
#include "parvio/initdata.h"
#include "parvio/models.h"
#include "parvio/paramfiles.h"
#include "parvio/valuechange.h"
#include "paths.h"
#include "prmdataset.h"
#include "textfile.h"
#include "shell/core/appsettings.h"
#include "shell/core/shellids.h"

namespace paramedit {

namespace {
// Compared exactly, so "true" or "True" does not enable a name.
constexpr char kTrue[] = "TRUE";
constexpr size_t kHeldCodesChars = 600;  // the names a message lists
// The u96 word keeps the drive kind in bits 12 to 15, the region plus one in bits 4 to 7 and the
// voltage code in bits 0 to 3; each mask clears its nibble. For example, RegionWord(0x1205, 2)
// gives 0x1205 & 0xFF0F = 0x1205, then ORs in 3 << 4 to give 0x1235.
constexpr int kDriveKindShift = 12;
constexpr uint16_t kRegionMask = 0xFF0F;
constexpr uint16_t kVoltageMask = 0xFFF0;

std::string Item(int i) { return "Item" + std::to_string(i); }

stParaEntry* EntryByName(stParaSet& set, const char* name) {
  // The low 16 bits of the lookup are read as a 1-based entry index; an index of 0, or one beyond
  // entryCount or kParaEntryMax, gives nullptr, so every caller checks the result.
  const int index = srvPrd_Func_Get(&set, name) & 0xFFFF;
  return index >= 1 && index <= set.entryCount && index <= kParaEntryMax ? &set.entries[index - 1] : nullptr;
}

const stParaEntry* EntryByName(const stParaSet& set, const char* name) {
  return EntryByName(const_cast<stParaSet&>(set), name);
}

// All four values take the new value, so none of them differs from it afterwards; a null entry is
// ignored.
void SetAllValues(stParaEntry* entry, double value) {
  if (!entry) return;
  entry->value = value;
  entry->referenceValue = value;
  entry->factoryDefault = value;
  entry->initialValue = value;
}

// A value as a whole number. A parameter file may hold any number: one
// beyond an int ends at its nearest bound, and one that is none counts as 0.
int WholeNumber(double value) {
  if (std::isnan(value)) return 0;
  // The value is clamped before the cast because converting an out-of-range double to int is
  // undefined; for example, 3e9 becomes INT_MAX.
  return static_cast<int>(std::clamp(value, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

uint16_t U96Word(const stParaSet& set) {
  const stParaEntry* u96 = EntryByName(set, "u96");
  // A set without u96 reads as 0, so DriveKindOf gives 0 for it.
  return u96 ? static_cast<uint16_t>(WholeNumber(u96->value)) : 0;
}

std::vector<ModelChoice> EnabledChoices(const ModelFiles& files, const char* nameList, const std::string& enableSection,
                                        const char* valueSection) {
  std::vector<ModelChoice> choices;
  // Name lists and codes are read from the base file; with no model file, no name is enabled. An
  // enabled name with no entry in the value section gets code -1.
  const int count = ReadIniInt(nameList, "ItemCount", 0, files.baseCapacity.c_str());
  for (int i = 0; i < count; ++i) {
    const std::string name = ReadIniString(nameList, Item(i).c_str(), files.baseCapacity.c_str());
    if (name.empty() || files.model.empty()) continue;
    if (ReadIniString(enableSection.c_str(), name.c_str(), files.model.c_str()) != kTrue) continue;
    choices.push_back({name, ReadIniInt(valueSection, name.c_str(), -1, files.baseCapacity.c_str())});
  }
  return choices;
}
}  // namespace

std::string BaseCapacityFile() { return ReadIniString("BaseCapaIniFile", "Path", shell::kAppIniFile); }

ModelFiles ModelFilesFor(const std::string& baseCapacityFile, const std::string& modelName) {
  ModelFiles files{baseCapacityFile, {}};
  // If either input is empty, model stays empty, and every choice list and DriveTypeName come back
  // empty.
  if (!baseCapacityFile.empty() && !modelName.empty())
    files.model = ReadIniString("SelectFile", modelName.c_str(), baseCapacityFile.c_str());
  return files;
}

std::string DriveTypeName(const ModelFiles& files, int driveKind) {
  if (files.model.empty()) return {};
  return ReadIniString("InvNameList", Item(driveKind).c_str(), files.model.c_str());
}

std::vector<ModelChoice> VoltageChoices(const ModelFiles& files) {
  return EnabledChoices(files, "VoltageNameList", "VoltageEnable", "VoltageValue");
}

std::vector<ModelChoice> CapacityChoices(const ModelFiles& files, const std::string& voltageName) {
  return EnabledChoices(files, "CapacityNameList", "CapacityEnable_" + voltageName, "CapaValue");
}

int PositionOfCode(const std::vector<ModelChoice>& choices, int code) {
  for (size_t i = 0; i < choices.size(); ++i)
    if (choices[i].code == code) return static_cast<int>(i);
  // 0 also means the first position, so a code no choice has selects the first choice.
  return 0;
}

std::vector<std::string> RegionNames(const stParaSet& set) {
  std::vector<std::string> names;
  const stParaEntry* u97 = EntryByName(set, "u97");
  if (!u97) return names;
  // The loop runs up to and including u97's maximum, capped at kVariantMax. Variants without a
  // text are skipped, so a name's position can differ from its variant number.
  for (int i = 0; i <= WholeNumber(u97->maxValue) && i <= kVariantMax; ++i) {
    char text[MAX_PATH] = "";
    srvPrd_Fnc_GetLangString(i, text);
    if (text[0]) names.emplace_back(text);
  }
  return names;
}

int DriveKindOf(const stParaSet& set) { return (U96Word(set) >> kDriveKindShift) & 0xF; }

uint16_t RegionWord(uint16_t u96, int region) {
  // The region is stored plus one: region 0 gives the nibble 1.
  return static_cast<uint16_t>((u96 & kRegionMask) | (((region + 1) & 0xF) << 4));
}

uint16_t VoltageWord(uint16_t u96, int voltageCode) {
  return static_cast<uint16_t>((u96 & kVoltageMask) | (voltageCode & 0xF));
}

int ApplyRegion(stParaSet& set, int region) {
  srvPrd_Para_ChangeInitSet(&set, region, 0);
  const uint16_t word = U96Word(set);
  // The voltage code is read back from u96 after the library has applied the region's initial set.
  set.voltageCode = word & 0xF;
  SetAllValues(EntryByName(set, "u96"), RegionWord(word, region));
  const stParaEntry* u98 = EntryByName(set, "u98");
  // Without u98 the set keeps its capacity code.
  set.capacityCode = u98 ? static_cast<WORD>(WholeNumber(u98->value)) : set.capacityCode;
  set.u98Value = set.capacityCode;
  // The voltage class is the voltage code, as the voltage and capacity
  // choices pass it (the model tables know no other numbering).
  return srvPrd_Para_ChangeVoltCapa(&set, 1, set.voltageCode, set.capacityCode);
}

int ApplyVoltage(stParaSet& set, int voltageCode, int capacityCode) {
  set.voltageCode = static_cast<WORD>(voltageCode);
  set.capacityCode = static_cast<WORD>(capacityCode);
  // The codes are already changed when the library refuses; u96 and u98 are written only on
  // success.
  const int status = srvPrd_Para_ChangeVoltCapa(&set, 1, voltageCode, capacityCode);
  if (status != 0) return status;
  SetAllValues(EntryByName(set, "u96"), VoltageWord(U96Word(set), voltageCode));
  SetAllValues(EntryByName(set, "u98"), capacityCode);
  set.u98Value = capacityCode;
  return 0;
}

int ApplyCapacity(stParaSet& set, int capacityCode) {
  set.capacityCode = static_cast<WORD>(capacityCode);
  // The voltage code stays the set's own; only the capacity changes.
  const int status = srvPrd_Para_ChangeVoltCapa(&set, 0, set.voltageCode, capacityCode);
  if (status != 0) return status;
  SetAllValues(EntryByName(set, "u98"), capacityCode);
  set.u98Value = capacityCode;
  return 0;
}

namespace {
void TakeModelWords(stParaSet& to, const stParaSet& from) {
  to.f03Value = from.f03Value;
  to.u98Value = from.u98Value;
  to.typeWord = from.typeWord;
  to.voltageCode = from.voltageCode;
  to.capacityCode = from.capacityCode;
  to.setType = from.setType;
}
}  // namespace

RebuildResult RebuildFromDefinition(CPrmDataSet& document, const std::string& path, int region) {
  const stParaSet& doc = document.Set();
  CPrmDataSet temporary(document.GetFileType());
  stParaSet& temp = temporary.Set();
  // The owner value is set before BuildDefault, which builds the temporary set.
  temp.ownerValue = doc.ownerValue;
  temporary.SetDefinitionPath(path);
  const int built = temporary.BuildDefault();
  // Returns BuildDefault's status, or -1 when it built no entries; refused stays false.
  if (built != 0 || temp.entryCount <= 0) return {built != 0 ? built : -1, false, {}};
  ApplyRegion(temp, region);
  std::memcpy(temp.definitionFileName, doc.definitionFileName, sizeof temp.definitionFileName);
  TakeModelWords(temp, doc);
  // A refusal returns with refused set and the document untouched.
  const int status = srvPrd_Para_ChangeVoltCapa(&temp, 1, temp.voltageCode, temp.capacityCode);
  if (status != 0) return {status, true, {}};
  if (stParaEntry* u96 = EntryByName(temp, "u96"))
    SetAllValues(u96, VoltageWord(static_cast<uint16_t>(WholeNumber(u96->value)), temp.voltageCode));
  // The first defineValue3 entries go through the library by position; the loop below then
  // overwrites every named entry by name and clears its changed flag.
  for (int i = 1; i <= doc.defineValue3 && i <= kParaEntryMax; ++i)
    srvPrd_Para_Dat_Chg(&temp, i, doc.entries[i - 1].value);
  for (int i = 0; i < doc.entryCount && i < kParaEntryMax; ++i) {
    const stParaEntry& from = doc.entries[i];
    if (!from.name[0]) continue;
    if (stParaEntry* to = EntryByName(temp, from.name)) {
      to->value = from.value;
      to->referenceValue = from.referenceValue;
      to->changed = 0;
    }
  }
  // The words are taken again after the values are copied, so the set ends with the document's
  // words whatever the steps between wrote.
  TakeModelWords(temp, doc);
  // A value the new definition's limits do not hold would be saved so and
  // opened as a value no code can hold: it is held now, as opening does.
  char held[kHeldCodesChars] = "";
  const int heldCount = ParaSetHoldValuesWithinLimits(&temp, held, sizeof held);
  std::memcpy(temp.path, doc.path, sizeof temp.path);
  // The set's name and its file comment are the user's, as its values are;
  // its stamp says when it was saved, which a rebuild is not.
  std::memcpy(temp.name, doc.name, sizeof temp.name);
  std::memcpy(temp.stamp, doc.stamp, sizeof temp.stamp);
  std::memcpy(temp.comment, doc.comment, sizeof temp.comment);
  // The group table is copied only when both sets have one.
  if (temp.groupTable && doc.groupTable) {
    std::memcpy(temp.groupTable, doc.groupTable, sizeof(stParaGroup) * kParaGroupTableRecords);
    FollowCodesToNewLines(doc, temp, temp.groupTable);
  }
  document.CopyFrom(temp);
  RebuildResult result;
  // heldCodes stays empty when nothing was held.
  if (heldCount > 0) result.heldCodes = held;
  return result;
}

std::string DefinitionOpeningFinds(const std::string& chosen, const std::string& programFolder) {
  const std::string name = platform::FileNameOf(chosen);
  if (name.empty() || programFolder.empty()) return {};
  const std::string installed = platform::JoinPath(programFolder, name);
  const std::optional<std::string> there = platform::ReadWholeFile(installed);
  if (!there) return {};
  // Paths are compared as strings; the same file written another way falls through to the content
  // comparison.
  if (installed == chosen) return installed;
  const std::optional<std::string> own = platform::ReadWholeFile(chosen);
  // A chosen file that cannot be read gives an empty result.
  return own && *own == *there ? installed : std::string();
}

}  // namespace paramedit
