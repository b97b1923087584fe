// Command line and the settings file of hubvox.
#pragma once

#include <map>
#include <string>

namespace hubvox {

// Client connections served at once, a thread each; more are closed at
// once. A process of the drive link holds at most one a channel.
inline constexpr int kDefaultMaxClients = 256;
// A client that begins a message must finish it: a connection whose
// message stops this long before its end is closed.
inline constexpr int kDefaultStalledMessageMs = 10000;
// A connection that holds no open channel and sends nothing this long is
// closed, so that clients which connect and then do nothing cannot fill the
// connections served at once and keep a well-behaved client out.
inline constexpr int kDefaultIdleConnectionMs = 30000;

struct Options {
  int port = 0;             // filled from TAVREL_HUBVOX_PORT / 20550 unless --port
  std::string dataFile;     // the simulated drive's code table
  std::string iniFile;      // Hubvox.ini: port map and simulation switches
  bool lineTiming = true;
  bool verbose = false;
  bool exitWithParent = false;  // tests: never outlive the process that started us
  bool help = false;
  int maxClients = kDefaultMaxClients;
  int stalledMessageMs = kDefaultStalledMessageMs;
  int idleConnectionMs = kDefaultIdleConnectionMs;
  std::map<std::string, std::string> ports;  // "COM1" -> "/dev/ttyS0", keys upper case
};

// Reads the command line and then the settings file it names (or the one in
// the program folder). False with a message for anything it cannot use.
bool LoadOptions(int argc, char** argv, Options& options, std::string& error);

const char* UsageText();

}  // namespace hubvox
