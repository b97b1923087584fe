// Late-bound calls into components: a component describes its interface in a
// TypeInfo and serves Invoke(dispid, kind, args) over Variant values; hosts
// look members up by name without regard to case, listen to its events
// through an EventSink, let it draw itself into any device context and save
// or load its properties through a PropertyBag.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "dispatch/guid.h"
#include "dispatch/hresult.h"
#include "dispatch/variant.h"
#include "wintypes.h"

class wxDC;

namespace platform::dispatch {

using DISPID = int32_t;

enum class InvokeKind : uint16_t { Method = 1, PropertyGet = 2, PropertyPut = 4 };
enum class MemberKind { Property, Method };

struct ParamInfo {
  std::string name;
  VarType type = VarType::I4;
};

struct MemberInfo {
  DISPID id = 0;
  std::string name;
  MemberKind kind = MemberKind::Property;
  VarType type = VarType::Empty;  // of the property, or of a method's result (Empty: none)
  std::string typeName;           // as the interface declares it ("long", "BOOL", "OLE_COLOR" ...)
  std::vector<ParamInfo> params;  // methods only
};

// The description of one dispatch interface.
class TAVREL_EXPORT TypeInfo {
 public:
  TypeInfo(std::string name, Guid iid, std::vector<MemberInfo> members);

  const std::string& name() const { return name_; }
  const Guid& iid() const { return iid_; }
  const std::vector<MemberInfo>& members() const { return members_; }

  const MemberInfo* FindById(DISPID id) const;
  // Without regard to case, as name lookup of dispatch interfaces works.
  const MemberInfo* FindByName(std::string_view name) const;

  // Checks a call against the member's declaration and converts the
  // arguments in place to the declared types. DISP_E_MEMBERNOTFOUND for an
  // unknown id or a kind the member does not have, DISP_E_BADPARAMCOUNT for
  // a wrong number of arguments, DISP_E_TYPEMISMATCH (or the conversion's
  // own result) for an argument that does not convert.
  HRESULT CheckCall(DISPID id, InvokeKind kind, std::span<Variant> args, const MemberInfo** member) const;

 private:
  std::string name_;
  Guid iid_;
  std::vector<MemberInfo> members_;
  std::unordered_map<DISPID, size_t> byId_;
  std::unordered_map<std::string, size_t> byName_;  // lower-case names
};

// Receives a component's events (the event interface's dispatch ids).
class TAVREL_EXPORT EventSink {
 public:
  virtual ~EventSink();
  virtual void OnEvent(DISPID id, std::span<const Variant> args) = 0;
};

struct Rect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  int32_t width() const { return right - left; }
  int32_t height() const { return bottom - top; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// A component that can draw itself into any device context (screen,
// memory bitmap, printer, vector file).
class TAVREL_EXPORT ViewObject {
 public:
  virtual ~ViewObject();
  virtual HRESULT Draw(wxDC& dc, const Rect& bounds) = 0;
};

// A saved property set: named values kept as text, in the order written.
class TAVREL_EXPORT PropertyBag {
 public:
  void Write(std::string_view name, const Variant& value);
  // E_INVALIDARG when the name is missing; the conversion's result when the
  // saved text does not convert to the type asked for.
  HRESULT Read(std::string_view name, VarType type, Variant& out) const;
  bool Has(std::string_view name) const;
  const std::vector<std::pair<std::string, std::string>>& entries() const { return entries_; }

  // One "Name=value" line per entry with CRLF line ends; backslash, CR and
  // LF in values are escaped.
  std::string ToText() const;
  // Accepts CRLF and LF; false for a line without '='.
  static bool FromText(std::string_view text, PropertyBag& out);

 private:
  const std::pair<std::string, std::string>* Find(std::string_view name) const;
  std::vector<std::pair<std::string, std::string>> entries_;
};

class TAVREL_EXPORT PersistObject {
 public:
  virtual ~PersistObject();
  virtual HRESULT InitNew() = 0;  // every property at its default
  virtual HRESULT Load(const PropertyBag& bag) = 0;
  virtual HRESULT Save(PropertyBag& bag, bool clearDirty) = 0;
  virtual bool IsDirty() const = 0;
};

// A component reached by late binding.
class TAVREL_EXPORT DispatchObject {
 public:
  virtual ~DispatchObject();
  virtual const TypeInfo& GetTypeInfo() const = 0;
  HRESULT GetIDOfName(std::string_view name, DISPID& id) const;
  // Arguments in their natural order (first parameter first). A property
  // get fills result; a put takes one argument; result may be null when the
  // caller does not want it.
  virtual HRESULT Invoke(DISPID id, InvokeKind kind, std::span<Variant> args, Variant* result) = 0;

  virtual HRESULT Advise(EventSink* sink, uint32_t& cookie);
  virtual HRESULT Unadvise(uint32_t cookie);
  virtual ViewObject* AsViewObject();
  virtual PersistObject* AsPersist();
  // The object's own window (a wxWindow*), or null for objects without one.
  virtual void* NativeWindow();
  // Ends the object; a window object destroys its window. The pointer is
  // invalid afterwards.
  virtual void DestroyObject() = 0;
};

// The failure of a call made through InvokeHelper.
class TAVREL_EXPORT DispatchException : public std::runtime_error {
 public:
  DispatchException(HRESULT hr, DISPID id);
  HRESULT result() const { return hr_; }
  DISPID dispid() const { return id_; }

 private:
  HRESULT hr_;
  DISPID id_;
};

// One call with the result converted to resultType (Empty: no result
// wanted). Throws DispatchException when the call or the conversion fails.
TAVREL_EXPORT Variant InvokeHelper(DispatchObject& object, DISPID id, InvokeKind kind, VarType resultType,
                                   std::initializer_list<Variant> args = {});

}  // namespace platform::dispatch
