// The installed program folder moves as a whole: the program and its
// libraries look for one another and for the language module beside
// themselves only, so a copied folder never loads another installation's
// (or the build's) language module.
#include <elf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "testsupport.h"

namespace {

// The run path of an ELF file (DT_RUNPATH or DT_RPATH); nullopt when it has
// none, "?" when the file is no 64-bit ELF file.
std::optional<std::string> RunPath(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (data.size() < sizeof(Elf64_Ehdr) || std::memcmp(data.data(), ELFMAG, SELFMAG) != 0 ||
      data[EI_CLASS] != ELFCLASS64)
    return "?";
  auto at = [&data](size_t offset, size_t size) { return offset + size <= data.size() ? data.data() + offset : nullptr; };
  Elf64_Ehdr header;
  std::memcpy(&header, data.data(), sizeof header);
  std::vector<Elf64_Shdr> sections(header.e_shnum);
  for (size_t i = 0; i < sections.size(); ++i) {
    const char* p = at(header.e_shoff + i * sizeof(Elf64_Shdr), sizeof(Elf64_Shdr));
    if (!p) return "?";
    std::memcpy(&sections[i], p, sizeof(Elf64_Shdr));
  }
  for (const Elf64_Shdr& section : sections) {
    if (section.sh_type != SHT_DYNAMIC || section.sh_link >= sections.size()) continue;
    const Elf64_Shdr& strings = sections[section.sh_link];
    for (size_t off = 0; off + sizeof(Elf64_Dyn) <= section.sh_size; off += sizeof(Elf64_Dyn)) {
      Elf64_Dyn entry;
      const char* p = at(section.sh_offset + off, sizeof entry);
      if (!p) return "?";
      std::memcpy(&entry, p, sizeof entry);
      if (entry.d_tag != DT_RUNPATH && entry.d_tag != DT_RPATH) continue;
      const char* text = at(strings.sh_offset + entry.d_un.d_val, 1);
      return text ? std::string(text) : "?";
    }
  }
  return std::nullopt;
}

TEST(RunPathTest, TheProgramFolderLooksOnlyBesideItself) {
  const std::string folder = testsupport::InstalledProgramFolder();
  for (const char* file : {"tavrel", "hubvox", "libportmux.so", "liblinqor.so", "libparvio.so", "libtracvel.so",
                           "libgrafel.so", "libtavrel_dispatch.so", "res001.DLL"}) {
    std::optional<std::string> path = RunPath(folder + file);
    if (path) {
      EXPECT_EQ(*path, "$ORIGIN") << file;
    }
  }
  EXPECT_EQ(RunPath(folder + "tavrel"), "$ORIGIN") << "the program needs its libraries beside it";
}

}  // namespace
