// What the information page decides without a window: the region, voltage
// and capacity choices of a set from the installed base-capacity settings,
// the model words (u96, u97, u98) each choice gives, and the rebuild of a
// set from another definition file keeping the set's values.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "parvio/paraset.h"

namespace paramedit {

class CPrmDataSet;

// Texts and keys of the information page.
inline constexpr uint32_t kTxtRegionQuestion = 19048;
inline constexpr uint32_t kTxtVoltageQuestion = 19049;
inline constexpr uint32_t kTxtCapacityQuestion = 19050;
inline constexpr uint32_t kTxtVoltageRefused = 19052;
inline constexpr uint32_t kTxtCapacityRefused = 19053;
inline constexpr uint32_t kTxtRebuildHeldValues = 19885;  // our own: values beyond the new limits (%s: the codes)
// our own: a definition that a saved set would not find again (%s: the file, %s: the program folder)
inline constexpr uint32_t kTxtRebuildDefinitionElsewhere = 19900;
inline constexpr int kCommentMaxChars = 500;

// A name of the base-capacity file and the code it stands for.
struct ModelChoice {
  std::string name;
  int code = -1;
};

// The installed files the choices come from ("Kemrin.INI" [BaseCapaIniFile]
// Path, and the model file that its [SelectFile] names for a model name),
// as paths relative to the program folder.
struct ModelFiles {
  std::string baseCapacity;
  std::string model;
};
std::string BaseCapacityFile();
ModelFiles ModelFilesFor(const std::string& baseCapacityFile, const std::string& modelName);

// Drive type name of drive kind k ([InvNameList] Item<k> of the model file).
std::string DriveTypeName(const ModelFiles& files, int driveKind);
// The voltage names the model file enables ("TRUE", exactly), with their
// voltage codes.
std::vector<ModelChoice> VoltageChoices(const ModelFiles& files);
// The capacity names the model file enables for a voltage name.
std::vector<ModelChoice> CapacityChoices(const ModelFiles& files, const std::string& voltageName);
// Position of the choice with the code; 0 when none has it.
int PositionOfCode(const std::vector<ModelChoice>& choices, int code);
// The region texts of a set: one per variant up to u97's maximum that has a
// text.
std::vector<std::string> RegionNames(const stParaSet& set);

// The model words.
int DriveKindOf(const stParaSet& set);
uint16_t RegionWord(uint16_t u96, int region);
uint16_t VoltageWord(uint16_t u96, int voltageCode);

// Applies a choice to a set; each returns 0 or the library's refusal, and
// leaves the entries as the information page describes.
int ApplyRegion(stParaSet& set, int region);
int ApplyVoltage(stParaSet& set, int voltageCode, int capacityCode);
int ApplyCapacity(stParaSet& set, int capacityCode);

// Rebuilds document's set from the definition file at path, keeping its
// values, entry by entry by name; region is the information page's region
// position. A value the new definition's limits (or the code's word) do not
// hold takes the code's factory setting, as opening a file gives it, and
// the code is named. On failure the document's set is unchanged: the
// definition could not be read (its status), or the voltage and capacity
// check refused the result.
struct RebuildResult {
  int status = 0;
  bool refused = false;   // the voltage and capacity check said no
  std::string heldCodes;  // the codes held at their factory settings, ", " between them
};
RebuildResult RebuildFromDefinition(CPrmDataSet& document, const std::string& path, int region);

// The definition file a rebuild reads, as a set saved afterwards names it:
// a saved set names its definition by file name alone, and opening looks
// for it in the program folder. A file chosen there is taken as it is; one
// chosen elsewhere is taken from the program folder when that holds the
// same file under its name. Empty when it does not: a set rebuilt from it
// would be saved as a file that does not open again, or that opens on
// another definition of the same name.
std::string DefinitionOpeningFinds(const std::string& chosen, const std::string& programFolder);

}  // namespace paramedit
