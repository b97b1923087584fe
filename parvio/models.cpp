/*
 * Builds model texts and applies per-model settings from INI tables in the program folder.
 * "Kemrin.INI" names the base-capacity keys and a selector file. The selector maps a key to a
 * model file and maps voltage and capacity numbers to section names. The model file lists function
 * codes, with a "<voltage>_<code>" section per code whose keys are capacity names.
 * "BasicInfoTable.ini" holds the name lists for capacity, voltage, region and unit. One
 * process-wide key, guarded by a mutex, tells which model file the voltage classes come from.
 */
#include "parvio/models.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "fieldreaders.h"
#include "initdatainternal.h"
#include "modeltables.h"
#include "parvio/attributes.h"
#include "parvio/funcnames.h"
#include "paths.h"
#include "profile.h"
#include "textlines.h"
#include "wholenumber.h"

namespace parvio {
namespace {

constexpr const char* kKemrinIni = "Kemrin.INI";
constexpr const char* kBasicInfoTable = "IniFile\\BasicInfoTable.ini";
// Set versions from 5000 up take the RavoRCapa key.
constexpr int kRavoRVersion = 5000;
constexpr const char* kTrue = "TRUE";
constexpr const char* kFalse = "FALSE";

// BaseCapaKey indexes this list with 0 to 2; any other selector gives an empty key.
const char* const kBaseCapaSections[] = {"DefaultCapa", "RavoRCapa", "EnableRavoF"};

// Built-in unit names for the unit numbers whose key is missing.
const char* const kBuiltInUnits[] = {"-",    "Hz",   "kHz", "r/min", "m/min", "A",  "V",   "min",
                                     "s",    "%",    "p/s", "kW",    "Hz/s",  "Pole", "deg C", "h",
                                     "kWh",  "HP",   "mA",  "kg",    "kgm2",  "mm", "db",  "deg",
                                     "P/R",  "-",    "-",   "-",     "-",     "-",  "mm/s", "m/s"};
// This equals the size of kBuiltInUnits and is the default when Unit has no ItemCount.
constexpr int kBuiltInUnitCount = 32;

std::string Item(int n) { return "Item" + std::to_string(n); }

std::string Basic(const char* section, int n) { return ReadProgramIni(section, Item(n), kBasicInfoTable); }

std::string BaseCapaKey(int which) {
  if (which < 0 || which > 2) return "";
  return ReadProgramIni(kBaseCapaSections[which], "ModelName", kKemrinIni);
}

std::string SelectorFile() { return ReadProgramIni("BaseCapaIniFile", "Path", kKemrinIni); }

std::string ModelFileOfKey(const std::string& key) {
  std::string selector = SelectorFile();
  if (selector.empty() || key.empty()) return "";
  return ReadProgramIni("SelectFile", key, selector);
}

std::string TypeText(int typeWord, int modelSelect) {
  std::string modelFile = ModelFileOfKey(BaseCapaKey(modelSelect));
  if (modelFile.empty()) return "";
  // Bits 12 to 15 of the type word pick the item: 0x3021 reads Item3.
  return ReadProgramIni("InvNameList", Item((typeWord >> 12) & 0xF), modelFile);
}

std::string OrQuestionMark(const std::string& text) { return text.empty() ? "?" : text; }

// The result is the text length plus one; a null out only measures.
int CopyOut(const std::string& text, char* out) {
  if (out) std::memcpy(out, text.c_str(), text.size() + 1);
  return static_cast<int>(text.size()) + 1;
}

// The items Item0 to Item<ItemCount - 1> of a section of "Kemrin.INI".
bool IsListed(const char* section, const std::string& name) {
  // A missing or non-numeric ItemCount reads as 0, so nothing is listed.
  int count = std::atoi(ReadProgramIni(section, "ItemCount", kKemrinIni).c_str());
  for (int i = 0; i < count; ++i)
    if (ReadProgramIni(section, Item(i), kKemrinIni) == name) return true;
  return false;
}

std::string DefinitionFileName(const stParaSet* set) {
  // definitionPath need not end with a NUL.
  std::string path(set->definitionPath, strnlen(set->definitionPath, sizeof set->definitionPath));
  size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

double EntryValue(const stParaSet* set, const char* name, int* attribute = nullptr) {
  int index = srvPrd_Func_Get(set, name);
  // The place is checked against entryCount as well as the array.
  if (index < 1 || index > set->entryCount) return 0.0;
  const stParaEntry& entry = set->entries[index - 1];
  if (attribute) *attribute = entry.attribute;
  return entry.value;
}

stParaEntry* FindEntry(stParaSet* set, const std::string& name) {
  int index = srvPrd_Func_Get(set, name.c_str());
  if (index < 1 || index > set->entryCount) return nullptr;
  return &set->entries[index - 1];
}

// Function-local statics are created on first use; the mutex guards every access to the key.
std::mutex& KeyMutex() {
  static std::mutex mutex;
  return mutex;
}

std::string& CurrentKey() {
  static std::string key;
  return key;
}

}  // namespace

void SetCurrentBaseCapaKey(const std::string& key) {
  std::lock_guard<std::mutex> guard(KeyMutex());
  CurrentKey() = key;
}

std::string CurrentBaseCapaKey() {
  std::lock_guard<std::mutex> guard(KeyMutex());
  return CurrentKey();
}

// Any value other than "FALSE", a missing key included, allows the voltage or capacity; the model
// file must also exist in the program folder.
std::optional<ModelFile> ResolveModelFile(const std::string& key, int voltage, int capacity) {
  std::string selector = SelectorFile();
  if (selector.empty()) return std::nullopt;
  ModelFile model;
  model.voltageName = ReadProgramIni("ValueToVoltage", Item(voltage), selector);
  model.capacityName = ReadProgramIni("ValueToCapa", Item(capacity), selector);
  model.file = key.empty() ? "" : ReadProgramIni("SelectFile", key, selector);
  if (model.file.empty() || !platform::FileExists(platform::NativePath(platform::JoinPath(ProgramFolder(), model.file))))
    return std::nullopt;
  if (ReadProgramIni("VoltageEnable", model.voltageName, model.file) == kFalse) return std::nullopt;
  if (ReadProgramIni("CapacityEnable_" + model.voltageName, model.capacityName, model.file) == kFalse)
    return std::nullopt;
  return model;
}

void SetModelKey(stParaSet* set) {
  // Versions below 5000 take the default key and later ones the RavoR key; a definition file
  // listed under EnableRavoF overrides both.
  std::string key = BaseCapaKey(SetVersion(*set) < kRavoRVersion ? kModelSelectDefault : kModelSelectRavoR);
  if (IsListed("EnableRavoF", DefinitionFileName(set))) key = BaseCapaKey(kModelSelectRavoF);
  CopyField(set->modelName, sizeof set->modelName, key);
}

int VoltageClassOf(const stParaSet* set, const std::string& code) {
  // The process-wide key is used here, not the set's modelName.
  std::optional<ModelFile> model = ResolveModelFile(CurrentBaseCapaKey(), set->voltageCode, set->capacityCode);
  if (!model) return 0;
  int count = std::atoi(ReadProgramIni("FunctionList", "ItemCount", model->file).c_str());
  for (int i = 0; i < count; ++i) {
    if (ReadProgramIni("FunctionList", Item(i), model->file) != code) continue;
    // A listed code is class 1 when its section has Voltage=TRUE and class 2 otherwise; only the
    // first matching item counts.
    return ReadProgramIni(model->voltageName + "_" + code, "Voltage", model->file) == kTrue ? 1 : 2;
  }
  return 0;
}

std::vector<std::string> LoadUnitNames() {
  std::string file = platform::JoinPath(ProgramFolder(), kBasicInfoTable);
  // A missing ItemCount gives 32; the count is then held to 0 to 256.
  int count = platform::Profile::GetInt(file, "Unit", "ItemCount", kBuiltInUnitCount);
  if (count < 0) count = 0;
  if (count > kUnitNameCount) count = kUnitNameCount;
  std::vector<std::string> names(kUnitNameCount, "-");
  for (int n = 0; n < count; ++n) {
    // A missing key gives the built-in name for numbers below 32 and "-" above; a key present but
    // empty also gives "-".
    if (!platform::Profile::HasKey(file, "UnitName", Item(n))) {
      if (n < kBuiltInUnitCount) names[n] = kBuiltInUnits[n];
      continue;
    }
    // The name is cut to 19 characters, leaving room for the NUL in 20.
    std::string name = CutText(Basic("UnitName", n), kUnitNameChars - 1);
    names[n] = name.empty() ? "-" : name;
  }
  return names;
}

}  // namespace parvio

using namespace parvio;

extern "C" int srvPrd_searchBaseCapaIniFileName(int which, char* out) { return CopyOut(BaseCapaKey(which), out); }

extern "C" int srvPrd_Para_getCapacityString(int capacityCode, char* out) {
  // This always returns 0; the caller gets only the text.
  CopyOut(Basic("CapaNameList", capacityCode), out);
  return 0;
}

extern "C" int srvPrd_Para_CreateInvModel(char* out, int typeWord, int capacityCode, int modelSelect) {
  if (!out) return 0;
  std::string capacity = Basic("CapaNameList", capacityCode);
  std::string type = OrQuestionMark(TypeText(typeWord, modelSelect));
  std::string voltage = OrQuestionMark(Basic("VoltageCodeList", typeWord & 0xF));
  std::string region = OrQuestionMark(Basic("RegionCodeList", (typeWord >> 4) & 0xF));
  // Voltage comes from bits 0 to 3 and region from bits 4 to 7, each shown as "?" when missing,
  // while an empty capacity stays empty: capacity "3.7", type "E", voltage "4" and region "A" give
  // "ZVR3.7E-4A".
  CopyOut("ZVR" + capacity + type + "-" + voltage + region, out);
  return 0;
}

extern "C" int srvPrd_Para_getInvModelString(const stParaSet* set, char* out) {
  if (!out || !set) return 0;
  int u98Attribute = 0;
  double u98 = EntryValue(set, "u98", &u98Attribute);
  int capacity = 0;
  // When u98 is formatted as a capacity code its value is the code itself; otherwise the value is
  // turned into its raw word and the word is used.
  if ((u98Attribute & 0xFF) == kFormatCapacityCode) {
    capacity = platform::WholeWithin<int>(u98);
  } else {
    WORD raw = 0;
    srvPrd_wZokusei_XRd(static_cast<WORD>(u98Attribute), 0, nullptr, u98, &raw, nullptr, nullptr, nullptr,
                        set->f03Value, set->u97Value, set->u98Value, 0);
    capacity = raw;
  }
  // u96 supplies the type word and K69 the model select.
  int typeWord = platform::WholeWithin<int>(EntryValue(set, "u96"));
  int modelSelect = platform::WholeWithin<int>(EntryValue(set, "K69"));
  return srvPrd_Para_CreateInvModel(out, typeWord, capacity, modelSelect);
}

extern "C" int srvPrd_Fnc_GetInvTypeString(int typeWord, int modelSelect, char* typeText, char* voltageText) {
  CopyOut(TypeText(typeWord, modelSelect), typeText);
  // This returns the length of the voltage text plus one, whatever the type text was.
  return CopyOut(Basic("VoltageNameList", typeWord & 0xF), voltageText);
}

extern "C" int srvPrd_Fnc_GetLangString(int index, char* out) { return CopyOut(Basic("RegionSpecNameList", index), out); }

extern "C" int srvPrd_Para_ChangeVoltCapa(stParaSet* set, int voltageChanged, int voltage, int capacity) {
  if (!set) return -1;
  std::string key(set->modelName, strnlen(set->modelName, sizeof set->modelName));
  std::optional<ModelFile> model = ResolveModelFile(key, voltage, capacity);
  if (!model) return -1;
  // Each listed code is read from the section "<voltage name>_<code>" of the model file.
  int count = std::atoi(ReadProgramIni("FunctionList", "ItemCount", model->file).c_str());
  for (int i = 0; i < count; ++i) {
    std::string code = ReadProgramIni("FunctionList", Item(i), model->file);
    std::string section = model->voltageName + "_" + code;
    // When the voltage is unchanged, voltage-only codes are skipped, because only the capacity
    // changed.
    if (!voltageChanged && ReadProgramIni(section, "Voltage", model->file) == kTrue) continue;
    stParaEntry* entry = FindEntry(set, code);
    if (!entry) continue;
    // A table without a value for this capacity leaves the code alone
    // rather than setting it to 0.
    std::string setting = ReadProgramIni(section, model->capacityName, model->file);
    if (!setting.empty()) {
      double value = std::atof(setting.c_str());
      // Value, factory setting and reference all take the table value, so the code does not show
      // as changed.
      entry->value = value;
      entry->factoryDefault = value;
      entry->referenceValue = value;
    }
    // With CapaMaxMin=TRUE, the limits come from the "_Max" and "_Min" sections by capacity name,
    // and an empty cell keeps the old limit.
    if (ReadProgramIni(section, "CapaMaxMin", model->file) == kTrue) {
      std::string maxText = ReadProgramIni(section + "_Max", model->capacityName, model->file);
      std::string minText = ReadProgramIni(section + "_Min", model->capacityName, model->file);
      if (!maxText.empty()) entry->maxValue = std::atof(maxText.c_str());
      if (!minText.empty()) entry->minValue = std::atof(minText.c_str());
    }
  }
  return 0;
}

extern "C" int srvPrd_IsVelmora(const stParaSet* set) {
  if (!set) return 0;
  // The set counts as Velmora only when its definition file name is listed under EnableVelmora.
  return IsListed("EnableVelmora", DefinitionFileName(set)) ? 1 : 0;
}
