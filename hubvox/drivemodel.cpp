// The model of a simulated drive: its type word (u96 and M23) and its
// initial-data version (W87). A drive of a version whose definition file
// the installation has takes that file's codes, at the factory settings of
// the variant the type word's region bits choose; a drive of a version it
// does not know keeps its codes, as a drive with firmware newer than the
// installation would.
#include "definitioncodes.h"
#include "paths.h"
#include "server.h"

namespace hubvox {
namespace {

void StoreModelCodes(SimDrive& drive, uint16_t typeWord, uint16_t version) {
  for (const char* name : {"u96", "M23"})
    if (auto address = ParseCodeName(name)) drive.Store(*address, typeWord);
  if (auto address = ParseCodeName("W87")) drive.Store(*address, version);
}

}  // namespace

// model <station> <type word> <version>: the drive of the station becomes a
// drive of that model; "ok definition=<file>" names the definition it took,
// "ok definition=none" when it kept its codes.
std::string Server::Model(const std::vector<std::string>& w) {
  long long station = 0, typeWord = 0, version = 0;
  if (w.size() != 4 || !ControlNumber(w[1], 0, 65535, station) || !ControlNumber(w[2], 0, 65535, typeWord) ||
      !ControlNumber(w[3], 0, 9999, version))
    return "error usage: model <station> <type word> <version 0-9999>";
  const std::string found =
      table_.definition.empty()
          ? std::string()
          : FindDefinitionOfVersion(platform::FolderOf(table_.definition), static_cast<int>(version));
  if (found.empty()) {
    SimDrive& drive = DriveFor(static_cast<int>(station));
    StoreModelCodes(drive, static_cast<uint16_t>(typeWord), static_cast<uint16_t>(version));
    return "ok definition=none";
  }
  DriveTable model = table_;
  model.codes.clear();
  std::string error;
  if (!LoadDefinitionCodes(found, platform::FolderOf(found), model.codes, error, static_cast<int>(typeWord)))
    return "error " + error;
  for (const auto& [address, record] : table_.listed) model.codes[address] = record;
  auto drive = std::make_unique<SimDrive>(model);
  StoreModelCodes(*drive, static_cast<uint16_t>(typeWord), static_cast<uint16_t>(version));
  drives_[static_cast<int>(station)] = std::move(drive);
  return "ok definition=" + platform::FileNameOf(found);
}

}  // namespace hubvox
