// The inverter types the installation offers: "Kemrin.INI" [InverterType]
// NumOfInverter (at most 10) names "Inverter0", "Inverter1", ... of at most
// 19 characters; [EnableInverter] switches each off with 0.
#pragma once

#include <array>

#include "shell/core/shellids.h"

namespace shell {

class InverterTypes {
 public:
  void Load();
  int Count() const { return m_count; }
  // 0 when index is not below the count; else copies the name (at most 19
  // characters and a NUL) and the enabled flag where asked, and returns 1.
  int Get(int index, char* name, int* enabled) const;

 private:
  int m_count = 0;
  std::array<std::array<char, kInverterNameChars>, kMaxInverterTypes> m_names{};
  std::array<int, kMaxInverterTypes> m_enabled{};
};

}  // namespace shell
