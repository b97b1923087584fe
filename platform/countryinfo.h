// The country values of the program's registry key and the language module
// they choose. The application uses the whole class; the libraries use the
// reduced set (constructor, Read, GetCountry, GetDllName, LoadResourceDll,
// LoadString) and each carries its own copy, so a library loads the module
// on first need and lets it go with the object.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "resmodule.h"
#include "wintypes.h"

class CCountryInfo {
 public:
  enum Flags : int {
    kCountry = 1,
    kCountryNew = 2,
    kCountryList = 4,
    kCountryNum = 8,
    kAll = -1,
  };

  CCountryInfo();
  explicit CCountryInfo(int apply);
  ~CCountryInfo();
  CCountryInfo(const CCountryInfo&) = delete;
  CCountryInfo& operator=(const CCountryInfo&) = delete;

  int Read(int flags);
  int Write(int flags);
  int ApplyPending();
  int SetCountryNew(int country);
  int GetCountry(int reread);
  int GetCountryNew(int reread);
  int GetCountryNum() const { return CountryNum; }
  int GetCountryListItem(int index) const;

  BOOL GetDllName(char* buffer, int size) const;
  std::string DllName() const;
  std::shared_ptr<platform::ResourceModule> LoadResourceDll() const;
  int GetLoadErrorText(char* buffer, int size) const;
  int LoadString(uint32_t id, char* buffer, int size);
  // The text of id, "" when there is none.
  std::string LoadText(uint32_t id);

  const char* GetInstallPath() const { return InstallPath; }

 private:
  void Clear();
  bool ReadList();

  int32_t CountryNum = 0;
  std::vector<int32_t> m_list;
  bool m_listRead = false;
  int32_t Country = 0;
  int32_t CountryNew = 0;
  std::shared_ptr<platform::ResourceModule> m_module;
  char InstallPath[MAX_PATH] = {};
};
