/*
 * Maps group letters to group numbers, finds codes in a parameter set by name, and reads the
 * setup-code list from the [SetupFunc] section of "Kemrin.INI". Positions found are 1-based, and
 * -1 means not found. The setup-code reader returns the text length plus one, so a caller can pass
 * a null out first to size its buffer.
 */
#include "parvio/funcnames.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "fieldreaders.h"

namespace {

constexpr char kSetupSection[] = "SetupFunc";
constexpr char kSetupFile[] = "Kemrin.INI";

}  // namespace

extern "C" int srvPrd_getAdrH(int letter, BYTE* groupOut) {
  int index = GroupIndexOfLetter(static_cast<char>(letter & 0xFF));
  if (index < 0) {
    if (groupOut) *groupOut = 0;
    return -1;
  }
  if (groupOut) *groupOut = static_cast<BYTE>(GroupNumberOfIndex(index));
  return 0;
}

extern "C" int srvPrd_Func_Get(const stParaSet* set, const char* name) {
  if (!set || !name) return -1;
  // A count above the entry array is capped, so a bad entryCount cannot read past kParaEntryMax
  // entries.
  int count = set->entryCount < kParaEntryMax ? set->entryCount : kParaEntryMax;
  // A name is found only when it is shorter than the name field.
  for (int i = 0; i < count; ++i)
    if (std::strncmp(set->entries[i].name, name, sizeof set->entries[i].name) == 0 &&
        std::strlen(name) < sizeof set->entries[i].name)
      return i + 1;
  return -1;
}

extern "C" int srvPrd_getSetupCodeCount() {
  return std::atoi(parvio::ReadProgramIni(kSetupSection, "ItemCount", kSetupFile).c_str());
}

extern "C" int srvPrd_getSetupCode(int index, char* out) {
  std::string item;
  if (index >= 0 && index < srvPrd_getSetupCodeCount())
    item = parvio::ReadProgramIni(kSetupSection, "Item" + std::to_string(index), kSetupFile);
  if (out) std::memcpy(out, item.c_str(), item.size() + 1);
  return static_cast<int>(item.size()) + 1;
}
