/*
 * The switch is on only when the key's value is exactly "TRUE".
 */
#include "functionini.h"

#include <string>

#include "fieldreaders.h"

namespace parvio {

bool FunctionIniSwitch(const char* section, const char* codeName) {
  return ReadProgramIni(section, std::string("Item_") + codeName, kFunctionIni) == "TRUE";
}

}  // namespace parvio
