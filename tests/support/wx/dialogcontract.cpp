/*
 * Checks each contract row against the XRC resources loaded into wxXmlResource. The template is
 * the resource named by its number, the control is found by a depth-first search of that
 * template's XML, and the control's class attribute is compared with the row's. A broken row adds
 * its own failure and the loop goes on, so one run reports every broken row.
 */
#include "dialogcontract.h"

#include <gtest/gtest.h>
#include <wx/xml/xml.h>
#include <wx/xrc/xmlres.h>

namespace shelltest {

namespace {

// The object of a template whose name stands for the control id, with the
// XRC class it has; searched through sizers and panels.
const wxXmlNode* FindObject(const wxXmlNode* node, int controlId) {
  for (const wxXmlNode* child = node->GetChildren(); child; child = child->GetNext()) {
    if (child->GetType() != wxXML_ELEMENT_NODE) continue;
    if (child->GetName() == "object" || child->GetName() == "object_ref") {
      wxString name = child->GetAttribute("name");
      // An unnamed object such as a sizer never matches but is still searched, since controls sit
      // inside it.
      if (!name.empty() && wxXmlResource::GetXRCID(name) == controlId) return child;
      if (const wxXmlNode* found = FindObject(child, controlId)) return found;
    }
  }
  return nullptr;
}

}  // namespace

void ExpectDialogContract(const std::vector<ControlContract>& rows) {
  for (const ControlContract& row : rows) {
    const wxXmlNode* window = wxXmlResource::Get()->GetResourceNode(wxString::Format("%d", row.templateId));
    if (!window) {
      ADD_FAILURE() << "the language module has no window " << row.templateId;
      continue;
    }
    const wxXmlNode* control = FindObject(window, row.controlId);
    if (!control) {
      ADD_FAILURE() << "window " << row.templateId << " has no control " << row.controlId;
      continue;
    }
    EXPECT_EQ(control->GetAttribute("class").utf8_string(), row.xrcClass)
        << "control " << row.controlId << " of window " << row.templateId;
  }
}

}  // namespace shelltest
