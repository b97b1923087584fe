/*
 * Turns the command line into Options, then completes them from the settings file. The port starts
 * from the platform default, then each argument is matched in turn, with values range-checked
 * through NumberIn. Data and settings paths not given fall back to the program folder. The
 * settings file then supplies the port map and, unless a timing flag was given, the line-timing
 * switch.
 */
#include "options.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "manager.h"
#include "paths.h"
#include "profile.h"

namespace hubvox {
namespace {

// Port-map keys are stored in upper case, as Options::ports expects. The cast to unsigned char
// keeps toupper defined for bytes above 127.
std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// A whole decimal number from lo to hi.
bool NumberIn(const char* text, long lo, long hi, int& out) {
  // strtol skips leading spaces and takes a sign, so " 5" and "+5" pass. The empty-text check is
  // needed because strtol would leave end at the terminator and yield 0. A trailing "80x" fails,
  // and an overflow clamps to LONG_MAX, which exceeds hi.
  char* end = nullptr;
  long v = std::strtol(text, &end, 10);
  if (!*text || *end != '\0' || v < lo || v > hi) return false;
  out = static_cast<int>(v);
  return true;
}

}  // namespace

const char* UsageText() {
  return "usage: hubvox [--port N] [--data FILE] [--ini FILE] [--no-line-timing | --line-timing]\n"
         "              [--max-clients N] [--stall-ms MS] [--idle-ms MS] [--exit-with-parent] [--verbose]\n"
         "  --port N          listen on 127.0.0.1:N (0 picks a free port; default TAVREL_HUBVOX_PORT or 20550)\n"
         "  --data FILE       the simulated drive's code table (default Hubvox/SimDrive.ini in the program folder)\n"
         "  --ini FILE        port map and switches (default Hubvox/Hubvox.ini in the program folder)\n"
         "  --no-line-timing  answer at once instead of taking the time the serial line would take\n"
         "  --max-clients N   serve at most N connections at once, close further ones (default 256)\n"
         "  --stall-ms MS     close a connection whose message stops for MS ms before its end (default 10000)\n"
         "  --idle-ms MS      close a connection that holds no open channel and sends nothing for MS ms\n"
         "                    (default 30000)\n"
         "  --exit-with-parent  end when the process that started hubvox ends (tests)\n"
         "  --verbose         log every message on stderr\n";
}

bool LoadOptions(int argc, char** argv, Options& o, std::string& error) {
  // Set before the loop so that a later --port overrides it.
  o.port = platform::ManagerPort();
  int timing = -1;  // -1: the settings file decides
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    // Takes the next argument as the value and moves i past it. On the last argument it sets the
    // error and returns null instead.
    auto value = [&](const char* name) -> const char* {
      if (i + 1 >= argc) {
        error = std::string(name) + " needs a value";
        return nullptr;
      }
      return argv[++i];
    };
    if (!std::strcmp(a, "--port")) {
      const char* v = value(a);
      if (!v) return false;
      // 0 is allowed here; the usage text says it picks a free port.
      if (!NumberIn(v, 0, 65535, o.port)) {
        error = std::string("--port: \"") + v + "\" is not a port number (0 to 65535)";
        return false;
      }
    } else if (!std::strcmp(a, "--data")) {
      const char* v = value(a);
      if (!v) return false;
      o.dataFile = v;
    } else if (!std::strcmp(a, "--ini")) {
      const char* v = value(a);
      if (!v) return false;
      o.iniFile = v;
    } else if (!std::strcmp(a, "--no-line-timing")) {
      timing = 0;
    } else if (!std::strcmp(a, "--line-timing")) {
      timing = 1;
    } else if (!std::strcmp(a, "--max-clients") || !std::strcmp(a, "--stall-ms") || !std::strcmp(a, "--idle-ms")) {
      // One branch serves all three integer options by binding target to the matching field. Their
      // range starts at 1, so "0" is rejected.
      int& target = !std::strcmp(a, "--max-clients") ? o.maxClients
                    : !std::strcmp(a, "--stall-ms")  ? o.stalledMessageMs
                                                     : o.idleConnectionMs;
      const char* v = value(a);
      if (!v) return false;
      if (!NumberIn(v, 1, 1000000, target)) {
        error = std::string(a) + ": \"" + v + "\" is not a number from 1 to 1000000";
        return false;
      }
    } else if (!std::strcmp(a, "--exit-with-parent")) {
      o.exitWithParent = true;
    } else if (!std::strcmp(a, "--verbose")) {
      o.verbose = true;
    } else if (!std::strcmp(a, "--help") || !std::strcmp(a, "-h")) {
      // Returns at once: later arguments are not checked and the settings file is not read.
      o.help = true;
      return true;
    } else {
      error = std::string("unknown argument \"") + a + "\"";
      return false;
    }
  }
  const std::string folder = platform::ProgramFolder();
  if (o.dataFile.empty()) o.dataFile = platform::NativePath(folder + "Hubvox/SimDrive.ini");
  // Entries of the Ports section with an empty device are skipped, so that port stays simulated.
  if (o.iniFile.empty()) o.iniFile = platform::NativePath(folder + "Hubvox/Hubvox.ini");
  // A missing settings file is fine: every port is then simulated.
  for (const auto& [key, device] : platform::Profile::Section(o.iniFile, "Ports"))
    if (!device.empty()) o.ports[Upper(key)] = device;
  // Without a flag, a missing key reads as 1 (on) and any nonzero value means on. With
  // LineTiming=0 and no flag, timing is off; --line-timing still turns it on.
  o.lineTiming = timing >= 0 ? timing == 1 : platform::Profile::GetInt(o.iniFile, "Simulation", "LineTiming", 1) != 0;
  return true;
}

}  // namespace hubvox
