// Mnemonics of the language module: within one menu, and within one dialog
// or page (its buttons included), no two entries share a letter, so that
// Alt and a letter always reaches the one entry it shows.
#include <gtest/gtest.h>
#include <wx/mstream.h>
#include <wx/stockitem.h>
#include <wx/xml/xml.h>
#include <wx/xrc/xmlres.h>

#include <cctype>
#include <map>
#include <string>

#include "mnemonic.h"
#include "resmodule.h"

namespace {

using testsupport::MnemonicOf;

wxString ChildText(const wxXmlNode* node, const char* name) {
  for (const wxXmlNode* c = node->GetChildren(); c; c = c->GetNext())
    if (c->GetType() == wxXML_ELEMENT_NODE && c->GetName() == name) return c->GetNodeContent();
  return {};
}

// A button of a stock id shown with its stock label takes the toolkit's
// mnemonic ("_Cancel").
char ButtonMnemonic(const wxXmlNode* object) {
  wxString label = ChildText(object, "label");
  char own = MnemonicOf(label);
  if (own) return own;
  int id = wxXmlResource::GetXRCID(object->GetAttribute("name"));
  if (!wxIsStockID(id) || !wxIsStockLabel(id, label)) return 0;
  return MnemonicOf(wxGetStockLabel(id, wxSTOCK_WITH_MNEMONIC));
}

using Letters = std::map<char, wxString>;

void Take(Letters& letters, char letter, const wxString& label, const std::string& where) {
  if (!letter) return;
  auto [it, added] = letters.emplace(letter, label);
  EXPECT_TRUE(added) << where << ": \"" << label.utf8_string() << "\" and \"" << it->second.utf8_string()
                     << "\" share '" << letter << "'";
}

// The labels of a menu's own entries (not those of its submenus).
void CheckMenu(const wxXmlNode* menu, const std::string& where) {
  Letters letters;
  for (const wxXmlNode* c = menu->GetChildren(); c; c = c->GetNext()) {
    if (c->GetType() != wxXML_ELEMENT_NODE || c->GetName() != "object") continue;
    wxString cls = c->GetAttribute("class");
    if (cls == "wxMenu" || cls == "wxMenuItem") {
      wxString label = ChildText(c, "label");
      Take(letters, MnemonicOf(label), label, where);
    }
    if (cls == "wxMenu") CheckMenu(c, where + " > " + ChildText(c, "label").utf8_string());
  }
}

// Every label inside a dialog or page.
void CollectWindowLabels(const wxXmlNode* node, Letters& letters, const std::string& where) {
  for (const wxXmlNode* c = node->GetChildren(); c; c = c->GetNext()) {
    if (c->GetType() != wxXML_ELEMENT_NODE || c->GetName() != "object") continue;
    wxString cls = c->GetAttribute("class");
    if (cls == "wxButton") Take(letters, ButtonMnemonic(c), ChildText(c, "label"), where);
    else if (!ChildText(c, "label").empty()) Take(letters, MnemonicOf(ChildText(c, "label")), ChildText(c, "label"), where);
    CollectWindowLabels(c, letters, where);
  }
}

TEST(MnemonicsTest, NoTwoEntriesOfAMenuOrDialogShareALetter) {
  auto module = platform::ResourceModule::Load("res001.DLL");
  ASSERT_TRUE(module);
  int checked = 0;
  for (const TavrelResourceEntry* e : module->Entries("xrc")) {
    wxMemoryInputStream stream(e->data, e->size);
    wxXmlDocument doc;
    ASSERT_TRUE(doc.Load(stream)) << e->name;
    for (const wxXmlNode* top = doc.GetRoot()->GetChildren(); top; top = top->GetNext()) {
      if (top->GetType() != wxXML_ELEMENT_NODE) continue;
      wxString cls = top->GetAttribute("class");
      std::string where = std::string(e->name) + " " + top->GetAttribute("name").utf8_string();
      if (cls == "wxMenuBar" || cls == "wxMenu") {
        CheckMenu(top, where);
        ++checked;
      } else if (cls == "wxDialog" || cls == "wxPanel") {
        Letters letters;
        CollectWindowLabels(top, letters, where);
        ++checked;
      }
    }
  }
  EXPECT_GT(checked, 5);
}

}  // namespace
