// The dispatch interface of the graph control: ids, types, defaults,
// special writes and the saved property set.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "core/properties.h"
#include "grafel/grafelwrapper.h"
#include "grafeltest.h"

namespace {

using grafel::GrafelModel;
using grafeltest::Control;
namespace pd = platform::dispatch;
using pd::Variant;

// One row of the interface table: the member name, the dispatch id it must keep, and the value a
// freshly made control returns for it.
struct Expected {
  const char* name;
  int32_t dispid;
  Variant value;
};

// Each row is looked up by name in the type information and then read through the model by the id
// found, so one pass checks both the name-to-id map and the defaults.
TEST(GrafelInterface, PropertiesHaveTheirFixedIdsAndDefaults) {
  Control c;
  const Expected table[] = {
      {"ObjectName", 1, Variant::Bstr("Grp")},
      {"Version", 2, Variant::Bstr("1.0")},
      {"PropKeyId", 5, Variant::Bstr("P1")},
      {"Takasa", 6, Variant::I4(300)},
      {"Hidari", 7, Variant::I4(20)},
      {"IndexY5", 19, Variant::I4(4)},
      {"IndexY7", 20, Variant::I4(6)},
      {"IndexY6", 21, Variant::I4(5)},
      {"SampleTime", 27, Variant::I4(1)},
      {"BnCkSet", 31, Variant::I4(10)},
      {"Ch2Enable", 37, Variant::Bool(true)},
      {"Ch3Enable", 38, Variant::Bool(false)},
      {"DChCh4Enable", 41, Variant::Bool(true)},
      {"ShowCh2", 44, Variant::I4(2)},
      {"Ch4Dch1Enable", 55, Variant::I4(3)},
      {"Ch4Dch4Enable", 58, Variant::I4(6)},
      {"Ch4Dch5Enable", 59, Variant::I4(0)},
      {"SubXAxisLn", 64, Variant::I4(2)},
      {"SubXAxisWdNow", 68, Variant::I4(50)},
      {"DigiBias", 79, Variant::I4(20)},
      {"AxisXScale", 83, Variant::I4(400)},
      {"Y2LnBor", 112, Variant::I4(1)},
      {"Y1LnCl", 119, Variant::I4(0)},
      {"Y3LnCl", 120, Variant::I4(0)},
      {"Y2LnCl", 121, Variant::I4(0)},
      {"AxisY2Enable", 135, Variant::Bool(true)},
      {"AxisY3Enable", 136, Variant::Bool(false)},
      {"AxisY1PScale", 142, Variant::R4(3000.0f)},
      {"AxisY3PScale", 143, Variant::R4(3000.0f)},
      {"AxisY2PScale", 144, Variant::R4(300.0f)},
      {"AxisY8PScale", 149, Variant::R4(1.0f)},
      {"AxisY2NScale", 151, Variant::R4(-300.0f)},
      {"AxisY3NScale", 152, Variant::R4(-3000.0f)},
      {"DchLblCh", 166, Variant::I4(1)},
      {"Dch3LblH", 168, Variant::Bstr("ON")},
      {"Dch2LblL", 175, Variant::Bstr("OFF")},
      {"Dch8colorH", 189, Variant::I4(0x00FF00)},
      {"Dch1colorL", 190, Variant::I4(0x00FFFF)},
      {"CH4Conv", 201, Variant::Bstr("1/1:0")},
      {"TraceFileDg3", 215, Variant::Bstr("")},
      {"TrgPntX", 232, Variant::I4(100)},
      {"TrgPntLn", 233, Variant::I4(0x0000FF)},
      {"GrpXMaxMod", 245, Variant::Bool(true)},
      {"CursolClr", 248, Variant::I4(0x00FF00)},
      {"Y6CsYDat", 262, Variant::I4(0)},
      {"TraceRealCont", 288, Variant::I4(0)},
      {"Dch1LblL", 289, Variant::Bstr("OFF")},
      {"Y1LnBor", 290, Variant::I4(1)},
      {"Y5LnCl", 291, Variant::I4(0)},
      {"Y8DotCnnec", 292, Variant::I4(0)},
      {"Y5CsYDat", 293, Variant::I4(0)},
      {"TitleFont", 294, Variant::Bstr("ＭＳ 明朝")},
      {"DchLblFontSize", 304, Variant::I4(90)},
      {"XYTxtBkClr", 310, Variant::I4(0xE0E0E0)},
      {"Y8Amplitude", 318, Variant::I4(1)},
      {"YTxtBCl", 322, Variant::I4(0xFFFFFF)},
      {"AxisLine", 323, Variant::I4(0)},
      {"Y1CsXDatB", 327, Variant::I4(0)},
      {"Y1CsYDatB", 328, Variant::I4(0)},
      {"Y8CsYDatB", 342, Variant::I4(0)},
      {"YkCursolClrB", 347, Variant::I4(0x00FF00)},
      {"YkCursolYDat", 348, Variant::R4(0.0f)},
      {"YkY1CsYDatB", 351, Variant::R4(0.0f)},
      {"Ch1DataMin", 359, Variant::R4(0.0f)},
      {"Ch4DataMin", 365, Variant::R4(0.0f)},
      {"Zoom", 366, Variant::Bool(false)},
      {"MinZoomWidth", 367, Variant::I4(0)},
      {"BackColor", -501, Variant::I4(static_cast<int32_t>(0x80000005u))},
  };
  for (const Expected& e : table) {
    pd::DISPID id = 0;
    const pd::MemberInfo* m = GrafelModel::DispatchTypeInfo().FindByName(e.name);
    // ASSERT rather than EXPECT, because the next line reads through the pointer and a missing
    // name would crash the run.
    ASSERT_NE(m, nullptr) << e.name;
    EXPECT_EQ(m->id, e.dispid) << e.name;
    id = m->id;
    // Get reads by id, so this also proves that the id leads to the property whose default the row
    // names.
    EXPECT_EQ(c.model.Get(id), e.value) << e.name;
  }
}

// Walks every member once, checking that ids and case-folded names are unique and counting
// properties by type name; the five counts add to 368 properties, which with 14 methods makes the
// 382 ids checked at the end.
TEST(GrafelInterface, CountsOfTypesAndMembersMatchTheInterface) {
  std::map<std::string, int> byType;
  std::set<int32_t> ids;
  std::set<std::string> lowerNames;
  int methods = 0;
  for (const pd::MemberInfo& m : GrafelModel::DispatchTypeInfo().members()) {
    EXPECT_TRUE(ids.insert(m.id).second) << m.name;
    std::string lower = m.name;
    // Names are folded to lower case before the insert, so two members that differ only in case
    // fail the check below.
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_TRUE(lowerNames.insert(lower).second) << m.name;
    if (m.kind == pd::MemberKind::Method) ++methods;
    else ++byType[m.typeName];
  }
  EXPECT_EQ(byType["BSTR"], 62);
  EXPECT_EQ(byType["long"], 188);
  EXPECT_EQ(byType["OLE_COLOR"], 38);
  EXPECT_EQ(byType["BOOL"], 46);
  EXPECT_EQ(byType["float"], 34);
  EXPECT_EQ(methods, 14);
  // Ids 1 through 380 must all be present; with -501 and -552 that is 382, so the size check rules
  // out any other id.
  for (int32_t id = 1; id <= 380; ++id) EXPECT_TRUE(ids.count(id)) << id;
  EXPECT_TRUE(ids.count(-501));
  EXPECT_TRUE(ids.count(-552));
  EXPECT_EQ(ids.size(), 382u);
}

// The saved list holds each id once: 365 unique ids whose smallest is 1 and largest is 365 leave
// no gap. Exactly two entries are saved under a name other than their property name.
TEST(GrafelInterface, SavedOrderCoversEveryMemberOnceUnderItsOwnName) {
  std::set<int32_t> seen;
  int renamed = 0;
  for (const grafel::PropertyInfo& p : grafel::AllProperties()) {
    EXPECT_TRUE(seen.insert(p.dispid).second);
    if (std::string(p.name) != p.savedName) ++renamed;
  }
  EXPECT_EQ(seen.size(), 365u);
  EXPECT_EQ(*seen.begin(), 1);
  EXPECT_EQ(*seen.rbegin(), 365);
  EXPECT_EQ(renamed, 2);
  // Id 348 is the property YkCursolYDat, saved as YkCursolYdat; the case of one letter is the only
  // difference, so a load must look entries up by the saved name.
  EXPECT_STREQ(grafel::FindProperty(348)->savedName, "YkCursolYdat");
  EXPECT_STREQ(grafel::FindProperty(349)->savedName, "YkCursolYdatB");
  // The save order lists the fonts after SampleTime and cursor B's readouts
  // by family, not by dispatch id.
  const auto all = grafel::AllProperties();
  // Index 26 is the 27th entry, SampleTime with id 27, so the list follows id order up to there;
  // TitleFont, id 294, comes next.
  EXPECT_STREQ(all[26].name, "SampleTime");
  EXPECT_STREQ(all[27].name, "TitleFont");
  EXPECT_STREQ(all.back().name, "Ch4DataMin");
}

// A member written by name through the dispatch interface must land in the slot the family
// accessor gives for its number, while its neighbours keep their defaults: Y2LnCl stays 0 and
// IndexY7 stays 6.
TEST(GrafelInterface, EveryFamilyMemberReachesItsOwnProperty) {
  Control c;
  c.Put("Y3LnCl", 0x123456);
  EXPECT_EQ(c.p().L(grafel::Family::YLnCl, 3), 0x123456);
  EXPECT_EQ(c.p().L(grafel::Family::YLnCl, 2), 0);
  c.Put("IndexY6", 42);
  EXPECT_EQ(c.p().L(grafel::Family::IndexY, 6), 42);
  EXPECT_EQ(c.p().L(grafel::Family::IndexY, 7), 6);
  c.Put("TraceFileDg3", Variant::Bstr("dg3.bin"));
  EXPECT_EQ(c.p().S(grafel::Family::TraceFileDg, 3), "dg3.bin");
  c.Put("Y5CsYDat", 77);
  EXPECT_EQ(c.p().L(grafel::Family::YCsYDat, 5), 77);
  // Numbers a family does not have read 0 and absorb writes.
  c.p().L(grafel::Family::YCsYDat, 9) = 5;
  EXPECT_EQ(c.p().L(grafel::Family::YCsYDat, 9), 0);
  EXPECT_EQ(c.p().F(grafel::Family::ChDataMax, 5), 0.0f);
}

TEST(GrafelInterface, SpecialWritesAndTheModifiedMark) {
  Control c;
  EXPECT_FALSE(c.model.modified());
  // Version keeps 1.0 whatever is written, yet the write still sets the modified mark.
  c.Put("Version", Variant::Bstr("9.9"));
  EXPECT_EQ(c.model.Get(grafel::DISPID_Version), Variant::Bstr("1.0"));
  EXPECT_TRUE(c.model.modified());

  // Writing SubXAxisWd also sets SubXAxisWdNow to the same value; writing SubXAxisWdNow leaves
  // SubXAxisWd alone.
  c.Put("SubXAxisWd", 100);
  EXPECT_EQ(c.p().SubXAxisWdNow, 100);
  c.Put("SubXAxisWdNow", 70);
  EXPECT_EQ(c.p().SubXAxisWd, 100);

  // MouseCursol drives the site's hourglass: 1 shows it, 0 hides it, and each of the two writes
  // counts as one cursor change.
  c.Put("MouseCursol", 1);
  EXPECT_TRUE(c.site.hourglass);
  c.Put("MouseCursol", 0);
  EXPECT_FALSE(c.site.hourglass);
  EXPECT_EQ(c.site.cursorChanges, 2);

  // A flag written as a number is stored as 0 or 1; texts convert.
  c.Put("Visible", 5);
  EXPECT_EQ(c.p().Visible, 1);
  c.Put("SampleTime", Variant::Bstr("20"));
  EXPECT_EQ(c.p().SampleTime, 20);
  // A text that does not parse as a number is refused with a type mismatch, and the previous
  // value, 20, stays.
  Variant bad = Variant::Bstr("fast");
  EXPECT_EQ(c.model.Invoke(grafel::DISPID_SampleTime, pd::InvokeKind::PropertyPut, std::span<Variant>(&bad, 1), nullptr),
            pd::DISP_E_TYPEMISMATCH);
  EXPECT_EQ(c.p().SampleTime, 20);
  // An unknown id and a property read of a method both report member not found.
  EXPECT_EQ(c.model.Invoke(999, pd::InvokeKind::PropertyGet, {}, nullptr), pd::DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(c.model.Invoke(grafel::DISPID_FuncGrpDraw, pd::InvokeKind::PropertyGet, {}, nullptr),
            pd::DISP_E_MEMBERNOTFOUND);
}

// SetContainerRect takes left, top, right and bottom: {40, 50, 440, 350} gives Haba 440 - 40 =
// 400. ResetState puts the position back to 20, 20, 300, 300, and OnSetObjectRects {5, 6, 105, 86}
// gives 5, 6, 105 - 5 = 100 and 86 - 6 = 80.
TEST(GrafelInterface, ContainerPositionAndReset) {
  grafeltest::RecordingSite site;
  GrafelModel model(&site, "");
  model.SetContainerRect({40, 50, 440, 350});
  EXPECT_EQ(model.props().Haba, 400);
  model.ResetState();
  // p is a reference, so the second comparison sees what OnSetObjectRects wrote.
  const auto& p = model.props();
  EXPECT_EQ(std::vector<int32_t>({p.Hidari, p.Ue, p.Haba, p.Takasa}), std::vector<int32_t>({20, 20, 300, 300}));
  model.OnSetObjectRects({5, 6, 105, 86});
  EXPECT_EQ(std::vector<int32_t>({p.Hidari, p.Ue, p.Haba, p.Takasa}), std::vector<int32_t>({5, 6, 100, 80}));
}

// A distinct value per property, different from its default.
Variant Distinct(const grafel::PropertyInfo& p) {
  // Text adds a line break to the name, so the saved text must carry it. Flags take the opposite
  // of their default. Floats get dispid + 0.25, so id 142 gives 142.25. Every other type gets
  // dispid * 3 + 1, so id 7 gives 22.
  switch (p.type) {
    case grafel::PropType::Text: return Variant::Bstr(std::string(p.name) + " text\nline");
    case grafel::PropType::Bool: return Variant::Bool(p.defaultLong == 0);
    case grafel::PropType::Float: return Variant::R4(p.dispid + 0.25f);
    default: return Variant::I4(p.dispid * 3 + 1);
  }
}

// Writes a distinct value to every saved property, saves, passes the bag through its text form and
// loads it into a second control, which must read every value back. Version is skipped because its
// writes are ignored. BackColor, id -501, lies outside the saved ids 1 to 365 and is written on
// its own.
TEST(GrafelInterface, SavedPropertySetRestoresEveryProperty) {
  Control source;
  for (const grafel::PropertyInfo& p : grafel::AllProperties()) {
    if (p.dispid == grafel::DISPID_Version) continue;
    ASSERT_EQ(source.model.Put(p.dispid, Distinct(p)), pd::S_OK) << p.name;
  }
  ASSERT_EQ(source.model.Put(grafel::DISPID_BackColor, Variant::I4(0x102030)), pd::S_OK);
  pd::PropertyBag bag;
  ASSERT_EQ(source.model.Save(bag), pd::S_OK);
  EXPECT_TRUE(bag.Has("YkCursolYdat"));
  EXPECT_FALSE(bag.Has("YkCursolYDatB") && !bag.Has("YkCursolYdatB"));
  // The first entry is _Version with the text 65536, and the bag holds two entries beyond the 365
  // properties.
  EXPECT_EQ(bag.entries()[0].first, "_Version");
  EXPECT_EQ(bag.entries()[0].second, "65536");
  EXPECT_EQ(bag.entries().size(), 2u + 365u);

  pd::PropertyBag text;
  ASSERT_TRUE(pd::PropertyBag::FromText(bag.ToText(), text));
  Control target;
  ASSERT_EQ(target.model.Load(text), pd::S_OK);
  // A load leaves the control unmodified even though every property changed.
  EXPECT_FALSE(target.model.modified());
  for (const grafel::PropertyInfo& p : grafel::AllProperties()) {
    // Version reads 1.0 in the target too, since it was never written in the source.
    const Variant expected = p.dispid == grafel::DISPID_Version ? Variant::Bstr("1.0") : Distinct(p);
    EXPECT_EQ(target.model.Get(p.dispid), expected) << p.name;
  }
  EXPECT_EQ(target.model.Get(grafel::DISPID_BackColor), Variant::I4(0x102030));
}

// Load still succeeds with absent or unreadable entries. Takasa, set to 999 first, and the absent
// BackColor return to their defaults. Haba, whose text does not parse, gets its default 300.
// YkCursolYdat is found under its saved spelling and fills YkCursolYDat.
TEST(GrafelInterface, MissingOrUnreadableEntriesLoadTheirDefaults) {
  pd::PropertyBag bag;
  bag.Write("SampleTime", Variant::I4(5));
  bag.Write("Haba", Variant::Bstr("wide"));
  bag.Write("YkCursolYdat", Variant::R4(12.5f));
  Control c;
  c.Put("Takasa", 999);
  ASSERT_EQ(c.model.Load(bag), pd::S_OK);
  EXPECT_EQ(c.p().SampleTime, 5);
  EXPECT_EQ(c.p().Haba, 300);
  EXPECT_EQ(c.p().Takasa, 300);
  EXPECT_EQ(c.p().YkCursolYDat, 12.5f);
  EXPECT_EQ(c.model.backColor(), static_cast<int32_t>(0x80000005u));
}

// A host of the generated wrapper members over a model.
class ModelObject : public pd::DispatchObject {
 public:
  explicit ModelObject(GrafelModel& m) : model_(m) {}
  const pd::TypeInfo& GetTypeInfo() const override { return GrafelModel::DispatchTypeInfo(); }
  pd::HRESULT Invoke(pd::DISPID id, pd::InvokeKind kind, std::span<Variant> args, Variant* result) override {
    return model_.Invoke(id, kind, args, result);
  }
  void DestroyObject() override {}

 private:
  GrafelModel& model_;
};

// Passes itself to the GrafelMembers template and hands out its ModelObject through
// GrafelDispatch, so the typed getters and setters reach the test control's model.
class WrapperHost : public grafel::GrafelMembers<WrapperHost> {
 public:
  explicit WrapperHost(GrafelModel& m) : object_(m) {}
  pd::DispatchObject& GrafelDispatch() { return object_; }

 private:
  ModelObject object_;
};

// Each typed member goes through the dispatch path. The colour is written as unsigned 0x00FF0000
// and stored as the same bits in the signed property; FuncGrpErase returns 1 for 9 and 0 for 0.
TEST(GrafelWrapper, GeneratedMembersReachTheControl) {
  Control c;
  WrapperHost host(c.model);
  EXPECT_EQ(host.GetObjectName(), "Grp");
  host.SetTitleText("Speed");
  EXPECT_EQ(c.p().TitleText, "Speed");
  host.SetY3LnCl(0x00FF0000u);
  EXPECT_EQ(host.GetY3LnCl(), 0x00FF0000u);
  EXPECT_EQ(c.p().Y3LnCl, 0x00FF0000);
  host.SetCh3Enable(TRUE);
  EXPECT_EQ(host.GetCh3Enable(), TRUE);
  host.SetAxisY2NScale(-12.5f);
  EXPECT_EQ(host.GetAxisY2NScale(), -12.5f);
  host.SetYkCursolYDat(3.0f);
  host.SetMinZoomWidth(640);
  EXPECT_EQ(host.GetMinZoomWidth(), 640);
  host.SetZoom(TRUE);
  EXPECT_EQ(host.GetZoom(), TRUE);
  EXPECT_EQ(host.GetBackColor(), 0x80000005u);
  LONG status = -1;
  EXPECT_EQ(host.FuncGrpMakeBM("Grp", 1, "", "", &status), 0);
  EXPECT_EQ(status, 0);
  status = -1;
  EXPECT_EQ(host.FuncGrpPrint("Grp", &status), 0);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(host.FuncGrpErase(9), 1);
  EXPECT_EQ(host.FuncGrpErase(0), 0);
}

}  // namespace
