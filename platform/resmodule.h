// A loaded language module ("res%03d.DLL"): its string table and the raw
// dialogs, menus, bitmaps and icons that windowed code installs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "resmodule_abi.h"

namespace platform {

class ResourceModule {
 public:
  // Loads a module by its file name, looked for without regard to case in
  // the program folder first, then in the folder of the calling library,
  // then by the dynamic loader's own search. Null when it is missing or is
  // not a language module.
  static std::shared_ptr<ResourceModule> Load(const std::string& fileName);

  ~ResourceModule();
  ResourceModule(const ResourceModule&) = delete;
  ResourceModule& operator=(const ResourceModule&) = delete;

  // The text of an id, false when the module has none.
  bool FindString(uint32_t id, std::string& out) const;
  const std::unordered_map<uint32_t, std::string>& Strings() const { return strings_; }
  // Ids defined more than once across the module's string files.
  const std::vector<uint32_t>& DuplicateIds() const { return duplicates_; }

  // Raw resources of a kind ("xrc", "bitmap", "icon"), and one by name.
  std::vector<const TavrelResourceEntry*> Entries(std::string_view kind) const;
  const TavrelResourceEntry* Find(std::string_view kind, std::string_view name) const;

  const std::string& Path() const { return path_; }

 private:
  ResourceModule(void* handle, std::string path, const TavrelResourceEntry* table);
  void ParseStrings(std::string_view text);

  void* handle_;
  std::string path_;
  const TavrelResourceEntry* table_;
  std::unordered_map<uint32_t, std::string> strings_;
  std::vector<uint32_t> duplicates_;
};

// The language module the program runs with, for code without windows;
// the windowed part installs its dialogs and pictures as well
// (platform/ui/wxresources.h). Null until one is installed.
void InstallLanguageModule(std::shared_ptr<ResourceModule> module);
std::shared_ptr<ResourceModule> InstalledLanguageModule();
// A text of the installed module (UTF-8), "" when it has none.
std::string LanguageText(uint32_t id);

// Parses one string file: lines "id=text", blank lines and lines starting
// with '#' skipped; "\n", "\r", "\t" and "\\" in texts are escapes.
std::vector<std::pair<uint32_t, std::string>> ParseStringTable(std::string_view text);

}  // namespace platform
