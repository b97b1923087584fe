// Command line and the settings file of hubvox.
#pragma once

#include <map>
#include <string>

namespace hubvox {

struct Options {
  int port = 0;             // filled from TAVREL_HUBVOX_PORT / 20550 unless --port
  std::string dataFile;     // the simulated drive's code table
  std::string iniFile;      // Hubvox.ini: port map and simulation switches
  bool lineTiming = true;
  bool verbose = false;
  bool exitWithParent = false;  // tests: never outlive the process that started us
  bool help = false;
  std::map<std::string, std::string> ports;  // "COM1" -> "/dev/ttyS0", keys upper case
};

// Reads the command line and then the settings file it names (or the one in
// the program folder). False with a message for anything it cannot use.
bool LoadOptions(int argc, char** argv, Options& options, std::string& error);

const char* UsageText();

}  // namespace hubvox
