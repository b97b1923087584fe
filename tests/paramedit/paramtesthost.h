// Helpers of the parameter-editing tests: a host whose texts are their ids,
// the sample drive's files, and the connection file of the drive tests.
#pragma once

#include <string>

#include "paramedit/core/host.h"
#include "connectionfile.h"
#include "testsupport.h"

namespace paramtest {

// Texts read "<id>", so tests can tell which text a field or message took.
inline std::string IdText(uint32_t id) { return "<" + std::to_string(id) + ">"; }

// Installs a host for the object's lifetime; the previous one comes back.
class ScopedHost {
 public:
  explicit ScopedHost(paramedit::Host host) : m_saved(paramedit::InstalledHost()) {
    if (!host.text) host.text = IdText;
    paramedit::InstallHost(host);
  }
  ScopedHost() : ScopedHost(paramedit::Host{}) {}
  ~ScopedHost() { paramedit::InstallHost(m_saved); }

 private:
  paramedit::Host m_saved;
};

inline std::string SampleDefinition() { return testsupport::InstalledProgramFolder() + "fnc_vx3t_1203a.csv"; }
inline std::string SampleFile() { return testsupport::InstalledProgramFolder() + "samples/SampleDrive.FNC2"; }

// The connection list of the drive tests: 1 the simulator (current),
// 2 a connection to station 5, which nothing answers.
inline void WriteConnectionFile(const std::string& settingsFolder, int current = 1) {
  testsupport::WriteConnectionFile(settingsFolder, {{1, 1, 256, "Simulator"}, {2, 1, 5, "Lift 2"}}, current);
}

}  // namespace paramtest
