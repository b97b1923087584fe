/*
 * Checks the language module loader: a module is found by name regardless of case, while missing,
 * non-language or path-bearing names give null. String table text is parsed into id and text
 * pairs, and a loaded module installs its dialogs, menus and texts into wx.
 */
#include "resmodule.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/xrc/xmlres.h>

#include "testsupport.h"
#include "wxresources.h"

namespace {

TEST(ResourceModuleTest, EnglishModuleLoadsWithUniqueIds) {
  auto module = platform::ResourceModule::Load("RES001.dll");  // found without regard to case
  ASSERT_TRUE(module);
  EXPECT_TRUE(module->DuplicateIds().empty()) << "text id defined twice: " << module->DuplicateIds().front();
  std::string text;
  EXPECT_TRUE(module->FindString(44006, text));
  EXPECT_EQ(text, "%s %s  Result: %d\n");
}

TEST(ResourceModuleTest, MissingOrForeignModuleGivesNull) {
  EXPECT_FALSE(platform::ResourceModule::Load("res999.DLL"));
  EXPECT_FALSE(platform::ResourceModule::Load("libportmux.so"));  // a library, not a language module
  EXPECT_FALSE(platform::ResourceModule::Load("../res001.DLL"));
}

TEST(ResourceModuleTest, StringTableParsing) {
  // Traced: the comment line, the blank line, the non-numeric id and the empty id are all dropped.
  // CR is stripped and only the first '=' splits. Escaped t, n and backslash decode to a tab, a
  // newline and one backslash.
  auto entries = platform::ParseStringTable("# comment\r\n10=a\\tb\\n\r\n\nx=skipped\n20=c=d\\\\\n=none\n");
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].first, 10u);
  EXPECT_EQ(entries[0].second, "a\tb\n");
  EXPECT_EQ(entries[1].second, "c=d\\");
}

TEST(ResourceModuleTest, DialogsAndMenusLoadIntoWx) {
  auto module = platform::ResourceModule::Load("res001.DLL");
  ASSERT_TRUE(module);
  EXPECT_TRUE(platform::ui::InstallResources(module));
  EXPECT_EQ(platform::ui::LoadText(44004), wxString("Request: %d bytes\n"));
  EXPECT_EQ(XRCID("2698"), 2698);
}

}  // namespace
