/*
 * Exercises the dispatch layer from the caller's side. A TypeInfo built from member descriptions
 * is searched by name and id, and CheckCall uses it to judge an argument list and convert it in
 * place. A PropertyBag is written, turned into text and parsed back. Guid parses and formats its
 * braced text, and InvokeHelper is driven through a DispatchObject subclass whose Invoke hands its
 * checking to its own type info. A member asked for under the wrong invoke kind reports
 * DISP_E_MEMBERNOTFOUND even when the argument count is also wrong.
 */
#include "dispatch/dispatch.h"

#include <gtest/gtest.h>

#include "dispatch/guid.h"

namespace pd = platform::dispatch;
using pd::Variant;
using pd::VarType;

namespace {

// Two properties and one method whose second parameter is by reference, so both by-value and
// by-reference conversion can be tested.
pd::TypeInfo SampleInterface() {
  return pd::TypeInfo("_DSample", pd::Guid{},
                      {{1, "SampleTime", pd::MemberKind::Property, VarType::I4, "long", {}},
                       {2, "Visible", pd::MemberKind::Property, VarType::Bool, "BOOL", {}},
                       {10, "Move", pd::MemberKind::Method, VarType::I4, "long",
                        {{"nOffset", VarType::I4}, {"pStatus", VarType::ByRefI4}}}});
}

// Names match as whole names only: "Sample" is a prefix of "SampleTime" and still finds nothing.
TEST(TypeInfo, FindsMembersByNameWithoutRegardToCase) {
  const pd::TypeInfo info = SampleInterface();
  ASSERT_NE(info.FindByName("sampletime"), nullptr);
  EXPECT_EQ(info.FindByName("SAMPLETIME")->id, 1);
  EXPECT_EQ(info.FindByName("move")->id, 10);
  EXPECT_EQ(info.FindByName("Sample"), nullptr);
  EXPECT_EQ(info.FindById(2)->name, "Visible");
}

TEST(TypeInfo, ChecksCallsAndConvertsArguments) {
  const pd::TypeInfo info = SampleInterface();
  int32_t status = 0;
  std::vector<Variant> none;
  std::vector<Variant> one{Variant::Bstr("12")};
  std::vector<Variant> bad{Variant::Bstr("twelve")};
  std::vector<Variant> call{Variant::R4(3.0f), Variant::ByRefI4(&status)};
  std::vector<Variant> callByValue{Variant::I4(3), Variant::I4(0)};

  // Id 99 is not declared at all.
  EXPECT_EQ(info.CheckCall(99, pd::InvokeKind::PropertyGet, none, nullptr), pd::DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(info.CheckCall(1, pd::InvokeKind::PropertyGet, none, nullptr), pd::S_OK);
  // A property get takes no arguments and a put takes exactly one, so each of these counts is
  // rejected.
  EXPECT_EQ(info.CheckCall(1, pd::InvokeKind::PropertyGet, one, nullptr), pd::DISP_E_BADPARAMCOUNT);
  EXPECT_EQ(info.CheckCall(1, pd::InvokeKind::PropertyPut, none, nullptr), pd::DISP_E_BADPARAMCOUNT);
  // Property 1 exists, but not as a method, so the kind must match the member.
  EXPECT_EQ(info.CheckCall(1, pd::InvokeKind::Method, none, nullptr), pd::DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(info.CheckCall(1, pd::InvokeKind::PropertyPut, bad, nullptr), pd::DISP_E_TYPEMISMATCH);
  // On success the argument is rewritten in place to the declared type: Bstr "12" becomes I4 12,
  // which is why the arguments are passed as a mutable span.
  ASSERT_EQ(info.CheckCall(1, pd::InvokeKind::PropertyPut, one, nullptr), pd::S_OK);
  EXPECT_EQ(one[0], Variant::I4(12));
  EXPECT_EQ(info.CheckCall(10, pd::InvokeKind::PropertyGet, none, nullptr), pd::DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(info.CheckCall(10, pd::InvokeKind::Method, one, nullptr), pd::DISP_E_BADPARAMCOUNT);
  // A plain I4 is not turned into the by-reference parameter pStatus.
  EXPECT_EQ(info.CheckCall(10, pd::InvokeKind::Method, callByValue, nullptr), pd::DISP_E_TYPEMISMATCH);
  // R4 3.0 is converted to I4 3, and the ByRefI4 pointer to status is accepted as declared.
  ASSERT_EQ(info.CheckCall(10, pd::InvokeKind::Method, call, nullptr), pd::S_OK);
  EXPECT_EQ(call[0], Variant::I4(3));
}

TEST(PropertyBag, RoundTripsThroughTextWithAwkwardValues) {
  pd::PropertyBag bag;
  bag.Write("Title", Variant::Bstr("line 1\nline 2\\end\r"));
  bag.Write("Count", Variant::I4(-7));
  bag.Write("Scale", Variant::R4(-300.5f));
  bag.Write("Shown", Variant::Bool(true));
  // This later write replaces -7 under "Count", so the read below gives 8.
  bag.Write("count", Variant::I4(8));  // names match without regard to case
  const std::string text = bag.ToText();
  // The text uses CRLF line ends, so the newline, backslash and CR inside Title must be escaped
  // for the parse to split lines correctly.
  EXPECT_NE(text.find("\r\n"), std::string::npos);

  pd::PropertyBag back;
  ASSERT_TRUE(pd::PropertyBag::FromText(text, back));
  Variant v;
  ASSERT_EQ(back.Read("TITLE", VarType::Bstr, v), pd::S_OK);
  EXPECT_EQ(v.bstr(), "line 1\nline 2\\end\r");
  ASSERT_EQ(back.Read("Count", VarType::I4, v), pd::S_OK);
  EXPECT_EQ(v.i4(), 8);
  ASSERT_EQ(back.Read("Scale", VarType::R4, v), pd::S_OK);
  EXPECT_EQ(v.r4(), -300.5f);
  ASSERT_EQ(back.Read("Shown", VarType::Bool, v), pd::S_OK);
  EXPECT_TRUE(v.boolean());
  // A missing name gives E_INVALIDARG, while a present name whose text cannot become the asked
  // type gives DISP_E_TYPEMISMATCH.
  EXPECT_EQ(back.Read("Missing", VarType::I4, v), pd::E_INVALIDARG);
  EXPECT_EQ(back.Read("Title", VarType::I4, v), pd::DISP_E_TYPEMISMATCH);

  pd::PropertyBag broken;
  // One line without '=' makes the whole parse fail.
  EXPECT_FALSE(pd::PropertyBag::FromText("no equals sign\r\n", broken));
  EXPECT_TRUE(pd::PropertyBag::FromText("A=1\nB=2\n", broken));  // LF alone is accepted
  EXPECT_EQ(broken.entries().size(), 2u);
}

TEST(Guid, ParsesAndFormatsTheRegistrySpelling) {
  // Lower-case hex in braces is accepted; ToString gives upper case with braces, and the unbraced
  // form parses to the same value.
  auto g = pd::Guid::Parse("{c4313922-9702-4475-98b8-599ecd42dcfd}");
  ASSERT_TRUE(g.has_value());
  EXPECT_EQ(g->ToString(), "{C4313922-9702-4475-98B8-599ECD42DCFD}");
  EXPECT_EQ(pd::Guid::Parse("C4313922-9702-4475-98B8-599ECD42DCFD"), g);
  // One digit short, a wrong separator and empty text are all rejected.
  EXPECT_FALSE(pd::Guid::Parse("{C4313922-9702-4475-98B8-599ECD42DCF}").has_value());
  EXPECT_FALSE(pd::Guid::Parse("{C4313922+9702-4475-98B8-599ECD42DCFD}").has_value());
  EXPECT_FALSE(pd::Guid::Parse("").has_value());
}

// Invoke checks the call through the type info and then answers with text that is not a number, so
// only a conversion of the result can fail. DestroyObject does nothing because the object lives on
// the stack.
class FailingObject : public pd::DispatchObject {
 public:
  const pd::TypeInfo& GetTypeInfo() const override {
    static const pd::TypeInfo info = SampleInterface();
    return info;
  }
  pd::HRESULT Invoke(pd::DISPID id, pd::InvokeKind kind, std::span<Variant> args, Variant* result) override {
    pd::HRESULT hr = GetTypeInfo().CheckCall(id, kind, args, nullptr);
    if (pd::Failed(hr)) return hr;
    if (result) *result = Variant::Bstr("not a number");
    return pd::S_OK;
  }
  void DestroyObject() override {}
};

TEST(InvokeHelper, ThrowsTheFailureOfTheCallOrOfTheResult) {
  FailingObject object;
  try {
    // Id 77 is unknown, so the exception carries both the HRESULT and the dispid.
    pd::InvokeHelper(object, 77, pd::InvokeKind::PropertyGet, VarType::I4);
    FAIL() << "no exception";
  } catch (const pd::DispatchException& e) {
    EXPECT_EQ(e.result(), pd::DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(e.dispid(), 77);
  }
  // The call itself succeeds, but the Bstr result cannot become I4, so InvokeHelper throws.
  EXPECT_THROW(pd::InvokeHelper(object, 1, pd::InvokeKind::PropertyGet, VarType::I4), pd::DispatchException);
  EXPECT_EQ(pd::InvokeHelper(object, 1, pd::InvokeKind::PropertyGet, VarType::Bstr).bstr(), "not a number");
  pd::DISPID id = 0;
  // GetIDOfName ignores case and answers DISP_E_UNKNOWNNAME for a name the type info lacks.
  EXPECT_EQ(object.GetIDOfName("VISIBLE", id), pd::S_OK);
  EXPECT_EQ(id, 2);
  EXPECT_EQ(object.GetIDOfName("Hidden", id), pd::DISP_E_UNKNOWNNAME);
}

}  // namespace
