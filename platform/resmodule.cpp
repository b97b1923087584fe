/*
 * Loads shared libraries that export a resource table, parses their "strings" entries into a map
 * from id to text, and publishes one module process-wide for lookups from any thread. Load
 * resolves the file and checks the table symbol. It then hands the library handle to a
 * ResourceModule, whose constructor scans the table and whose destructor closes the library.
 */
#include "resmodule.h"

#include <dlfcn.h>

#include <cstring>
#include <mutex>

#include "paths.h"
#include "textfile.h"

namespace platform {
namespace {

// Known escapes become their characters; an unknown one keeps its backslash, so "\q" stays "\q",
// and a lone trailing backslash is kept.
std::string Unescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c != '\\' || i + 1 == text.size()) {
      out += c;
      continue;
    }
    char n = text[++i];
    switch (n) {
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case '\\': out += '\\'; break;
      default:
        out += '\\';
        out += n;
    }
  }
  return out;
}

void* OpenLibrary(const std::string& path) { return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL); }

// Workers read texts too (error texts of a transfer), so the module is
// handed out under a lock.
std::mutex& InstalledLock() {
  static std::mutex lock;
  return lock;
}

// The shared_ptr copies handed out under the lock keep a module, and its library, loaded until the
// last holder drops it, even after another module is installed.
std::shared_ptr<ResourceModule>& Installed() {
  static std::shared_ptr<ResourceModule> module;
  return module;
}

}  // namespace

void InstallLanguageModule(std::shared_ptr<ResourceModule> module) {
  std::lock_guard<std::mutex> hold(InstalledLock());
  Installed() = std::move(module);
}

std::shared_ptr<ResourceModule> InstalledLanguageModule() {
  std::lock_guard<std::mutex> hold(InstalledLock());
  return Installed();
}

std::string LanguageText(uint32_t id) {
  std::string text;
  if (auto module = InstalledLanguageModule()) module->FindString(id, text);
  return text;
}

std::vector<std::pair<uint32_t, std::string>> ParseStringTable(std::string_view text) {
  std::vector<std::pair<uint32_t, std::string>> entries;
  // The part before '=' must be all digits, so " 12=x" and "x=1" are skipped; the text after '='
  // is not trimmed.
  for (const std::string& line : SplitLines(std::string(text))) {
    if (line.empty() || line.front() == '#') continue;
    size_t eq = line.find('=');
    if (eq == std::string::npos || eq == 0) continue;
    uint32_t id = 0;
    bool numeric = true;
    for (char c : line.substr(0, eq)) {
      if (c < '0' || c > '9') {
        numeric = false;
        break;
      }
      // Very large ids wrap modulo 2^32.
      id = id * 10 + static_cast<uint32_t>(c - '0');
    }
    if (!numeric) continue;
    entries.emplace_back(id, Unescape(line.substr(eq + 1)));
  }
  return entries;
}

std::shared_ptr<ResourceModule> ResourceModule::Load(const std::string& fileName) {
  // Names containing '/' are refused, so only the listed folders and the loader's search are used.
  if (fileName.empty() || fileName.find('/') != std::string::npos) return nullptr;
  void* handle = nullptr;
  std::string path;
  for (const std::string& folder : {ProgramFolder(), ModuleFolder(reinterpret_cast<const void*>(&ParseStringTable))}) {
    path = FindNoCase(folder, fileName);
    // FindNoCase gives "" when nothing matches; a found file that fails to open moves the search
    // on to the next folder.
    if (!path.empty() && (handle = OpenLibrary(path))) break;
  }
  if (!handle) {
    path = fileName;
    handle = OpenLibrary(fileName);
  }
  if (!handle) return nullptr;
  auto table = reinterpret_cast<TavrelResourceTableFn>(dlsym(handle, TAVREL_RESOURCE_TABLE_SYMBOL));
  // A module without the symbol, or whose table function returns null, is closed and rejected.
  if (!table || !table()) {
    dlclose(handle);
    return nullptr;
  }
  return std::shared_ptr<ResourceModule>(new ResourceModule(handle, path, table()));
}

ResourceModule::ResourceModule(void* handle, std::string path, const TavrelResourceEntry* table)
    : handle_(handle), path_(std::move(path)), table_(table) {
  // The table ends at the first entry whose kind is null.
  for (const TavrelResourceEntry* e = table_; e->kind; ++e)
    if (std::strcmp(e->kind, "strings") == 0)
      ParseStrings(std::string_view(reinterpret_cast<const char*>(e->data), e->size));
}

ResourceModule::~ResourceModule() {
  // Pointers from Entries and Find come from the table the library provides, so they should not be
  // used after this object is destroyed.
  if (handle_) dlclose(handle_);
}

void ResourceModule::ParseStrings(std::string_view text) {
  for (auto& [id, value] : ParseStringTable(text)) {
    // emplace keeps the first text for an id; later definitions are only recorded in duplicates_.
    if (!strings_.emplace(id, std::move(value)).second) duplicates_.push_back(id);
  }
}

bool ResourceModule::FindString(uint32_t id, std::string& out) const {
  auto it = strings_.find(id);
  if (it == strings_.end()) return false;
  out = it->second;
  return true;
}

std::vector<const TavrelResourceEntry*> ResourceModule::Entries(std::string_view kind) const {
  std::vector<const TavrelResourceEntry*> list;
  for (const TavrelResourceEntry* e = table_; e->kind; ++e)
    if (kind == e->kind) list.push_back(e);
  return list;
}

const TavrelResourceEntry* ResourceModule::Find(std::string_view kind, std::string_view name) const {
  for (const TavrelResourceEntry* e = table_; e->kind; ++e)
    if (kind == e->kind && name == e->name) return e;
  return nullptr;
}

}  // namespace platform
