// Model tables that Parvio's readers and transfers use inside the library.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "parvio/paraset.h"

namespace parvio {

constexpr int kUnitNameCount = 256;
constexpr int kUnitNameChars = 20;

// Base-capacity key of the drive read last (its K69); the drive-list
// builder keeps it here for the voltage classes of the codes it adds.
void SetCurrentBaseCapaKey(const std::string& key);
std::string CurrentBaseCapaKey();

// The model file of a base-capacity key for a voltage class and capacity
// code, with the section names of both; nullopt when the tables do not
// name one, it does not exist, or it forbids the combination.
struct ModelFile {
  std::string file;  // relative to the program folder
  std::string voltageName;
  std::string capacityName;
};
std::optional<ModelFile> ResolveModelFile(const std::string& key, int voltage, int capacity);

// Stores the set's base-capacity key in modelName after a drive or file
// read: by the version in its definition file name, or the key of
// [EnableRavoF] for the definition files listed there.
void SetModelKey(stParaSet* set);

// Voltage class of a code the definition lacks: 0 unlisted (or no model
// file), 1 depends on the voltage only, 2 on voltage and capacity.
int VoltageClassOf(const stParaSet* set, const std::string& code);

// The 256 unit names by unit number.
std::vector<std::string> LoadUnitNames();

}  // namespace parvio
