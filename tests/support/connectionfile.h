// Connection files for tests, written as the program writes them (the
// simulator station included, which the library does not store).
#pragma once

#include <string>
#include <vector>

#include "testsupport.h"

namespace testsupport {

struct Connection {
  int number;  // 1 to 32
  int enabled;
  int station;
  std::string name;
  int state = 0;
};

inline void WriteConnectionFile(const std::string& folder, const std::vector<Connection>& connections,
                                int current = 0, int readingFirstTime = 0) {
  std::string text = "INV:RQ-NET FLAG:CONNECTED SETTING:0001," + std::to_string(current) + ",0,0," +
                     std::to_string(readingFirstTime) + "\r\nheading\r\n";
  for (int n = 1; n <= 32; ++n) {
    Connection c{n, 0, 0, ""};
    for (const Connection& given : connections)
      if (given.number == n) c = given;
    text += std::to_string(n) + "," + std::to_string(c.enabled) + "," + std::to_string(c.station) + ",0,0," + c.name +
            "," + std::to_string(c.state) + "\r\n";
  }
  testsupport::WriteFile(folder + "QINV.CON", text);
}

// Damages the connection file in folder at the file's line (from 1): cut
// short inside that line, or that line replaced by binary bytes with the
// lines after it kept.
inline void DamageConnectionFile(const std::string& folder, int line, bool cutShort) {
  const std::string text = testsupport::ReadFile(folder + "QINV.CON");
  std::string damaged;
  size_t start = 0;
  for (int n = 1; start < text.size(); ++n) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    const std::string row = text.substr(start, end - start);
    start = end + 2;
    if (n != line) {
      damaged += row + "\r\n";
    } else if (cutShort) {
      damaged += row.substr(0, 4);
      break;
    } else {
      damaged += std::string("\x01\xfe\x80\x00\xff\x02", 6) + "\r\n";
    }
  }
  testsupport::WriteFile(folder + "QINV.CON", damaged);
}

}  // namespace testsupport
