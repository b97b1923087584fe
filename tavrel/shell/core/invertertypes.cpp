/*
 * Load copies the names and enabled flags from the settings into fixed arrays, and Get reads only
 * from those arrays. Before Load the count is 0, so Get returns 0 for every index.
 */
#include "shell/core/invertertypes.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "shell/core/appsettings.h"
#include "textfile.h"

namespace shell {

namespace {
constexpr int kDefaultInverterCount = 6;
}

void InverterTypes::Load() {
  m_count = std::clamp(ReadAppIniInt("InverterType", "NumOfInverter", kDefaultInverterCount), 0, kMaxInverterTypes);
  m_enabled.fill(0);
  for (int n = 0; n < m_count; ++n) {
    std::string key = "Inverter" + std::to_string(n);
    auto& slot = m_names[n];
    // The name is cut to one less than the slot, so the zero-filled slot always ends in a NUL;
    // CutUtf8 keeps a multibyte character whole.
    std::string name = platform::CutUtf8(ReadAppIniString("InverterType", key.c_str()), slot.size() - 1);
    slot.fill('\0');
    std::memcpy(slot.data(), name.data(), name.size());
    m_enabled[n] = ReadAppIniInt("EnableInverter", key.c_str(), 1) != 0 ? 1 : 0;
  }
}

int InverterTypes::Get(int index, char* name, int* enabled) const {
  if (index < 0 || index >= m_count) return 0;
  if (name) std::memcpy(name, m_names[index].data(), m_names[index].size());
  if (enabled) *enabled = m_enabled[index];
  return 1;
}

}  // namespace shell
