// Class, interface and library identifiers in their registry spelling
// ("{C4313922-9702-4475-98B8-599ECD42DCFD}").
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "wintypes.h"

namespace platform::dispatch {

struct TAVREL_EXPORT Guid {
  uint32_t data1 = 0;
  uint16_t data2 = 0;
  uint16_t data3 = 0;
  std::array<uint8_t, 8> data4{};

  // Accepts the text with or without braces, in any case.
  static std::optional<Guid> Parse(std::string_view text);
  // Upper case, with braces.
  std::string ToString() const;
  bool IsNull() const { return *this == Guid{}; }

  friend bool operator==(const Guid&, const Guid&) = default;
};

}  // namespace platform::dispatch
