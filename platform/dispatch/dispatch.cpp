/*
 * Implements the shared logic of the dispatch layer. TypeInfo indexes its members by id and by
 * lower-cased name once, at construction, and CheckCall uses the id index to check a call and
 * convert its arguments before a component's own Invoke runs. PropertyBag keeps every value as
 * text, converting through Variant on Write and Read. It round-trips through ToText and FromText
 * with a backslash escape, so a value holding CR or LF stays on one line. InvokeHelper wraps
 * Invoke and the result conversion and turns either failure into a DispatchException.
 */
#include "dispatch/dispatch.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "textfile.h"

namespace platform::dispatch {

namespace {
// Each byte goes to tolower as unsigned char, because passing a negative char value to tolower is
// undefined.
std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

// The lengths are compared first, so strncasecmp never reads past the end of the shorter view,
// which need not be NUL-terminated.
bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// Only backslash, CR and LF are escaped, so a\b becomes a\\b and a value with a line break stays
// on one line. An '=' needs no escape because FromText splits at the first '=' only.
std::string Escape(const std::string& value) {
  std::string out;
  out.reserve(value.size());
  for (char c : value) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      default: out += c;
    }
  }
  return out;
}

// Any other escaped character loses its backslash, so \q reads as q. A lone trailing backslash is
// kept as it is.
std::string Unescape(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (size_t i = 0; i < value.size(); ++i) {
    char c = value[i];
    if (c == '\\' && i + 1 < value.size()) {
      char n = value[++i];
      out += n == 'r' ? '\r' : n == 'n' ? '\n' : n;
    } else {
      out += c;
    }
  }
  return out;
}
}  // namespace

TypeInfo::TypeInfo(std::string name, Guid iid, std::vector<MemberInfo> members)
    : name_(std::move(name)), iid_(iid), members_(std::move(members)) {
  // When two members share an id, or their names differ only in case, emplace keeps the first one,
  // so lookups find the earlier member.
  for (size_t i = 0; i < members_.size(); ++i) {
    byId_.emplace(members_[i].id, i);
    byName_.emplace(Lower(members_[i].name), i);
  }
}

const MemberInfo* TypeInfo::FindById(DISPID id) const {
  auto it = byId_.find(id);
  return it == byId_.end() ? nullptr : &members_[it->second];
}

const MemberInfo* TypeInfo::FindByName(std::string_view name) const {
  auto it = byName_.find(Lower(name));
  return it == byName_.end() ? nullptr : &members_[it->second];
}

HRESULT TypeInfo::CheckCall(DISPID id, InvokeKind kind, std::span<Variant> args, const MemberInfo** member) const {
  const MemberInfo* m = FindById(id);
  if (!m) return DISP_E_MEMBERNOTFOUND;
  // The member is reported before the kind and the arguments are checked, so the caller gets it
  // even when the call is then refused.
  if (member) *member = m;
  if (m->kind == MemberKind::Property) {
    // A property allows only a get with no arguments, or a put whose single argument is converted
    // to the property's type.
    if (kind == InvokeKind::PropertyGet) return args.empty() ? S_OK : DISP_E_BADPARAMCOUNT;
    if (kind != InvokeKind::PropertyPut) return DISP_E_MEMBERNOTFOUND;
    if (args.size() != 1) return DISP_E_BADPARAMCOUNT;
    Variant converted;
    HRESULT hr = args[0].ChangeType(m->type, converted);
    if (Failed(hr)) return hr;
    args[0] = std::move(converted);
    return S_OK;
  }
  if (kind != InvokeKind::Method) return DISP_E_MEMBERNOTFOUND;
  if (args.size() != m->params.size()) return DISP_E_BADPARAMCOUNT;
  for (size_t i = 0; i < args.size(); ++i) {
    const VarType want = m->params[i].type;
    // A by-reference parameter must already arrive as ByRefI4 and is left as it is, never
    // converted.
    if (want == VarType::ByRefI4) {
      if (args[i].type() != VarType::ByRefI4) return DISP_E_TYPEMISMATCH;
      continue;
    }
    // Arguments are converted in place one by one. When one fails, the arguments before it stay
    // converted.
    Variant converted;
    HRESULT hr = args[i].ChangeType(want, converted);
    if (Failed(hr)) return hr;
    args[i] = std::move(converted);
  }
  return S_OK;
}

EventSink::~EventSink() = default;
ViewObject::~ViewObject() = default;
PersistObject::~PersistObject() = default;
DispatchObject::~DispatchObject() = default;

HRESULT DispatchObject::GetIDOfName(std::string_view name, DISPID& id) const {
  const MemberInfo* m = GetTypeInfo().FindByName(name);
  if (!m) return DISP_E_UNKNOWNNAME;
  id = m->id;
  return S_OK;
}

// Objects without events, drawing, persistence or a window keep these defaults.
HRESULT DispatchObject::Advise(EventSink*, uint32_t&) { return E_NOTIMPL; }
HRESULT DispatchObject::Unadvise(uint32_t) { return E_NOTIMPL; }
ViewObject* DispatchObject::AsViewObject() { return nullptr; }
PersistObject* DispatchObject::AsPersist() { return nullptr; }
void* DispatchObject::NativeWindow() { return nullptr; }

// Linear scan in written order; the first entry whose name matches without regard to case wins.
const std::pair<std::string, std::string>* PropertyBag::Find(std::string_view name) const {
  for (const auto& entry : entries_)
    if (SameName(entry.first, name)) return &entry;
  return nullptr;
}

void PropertyBag::Write(std::string_view name, const Variant& value) {
  Variant text;
  // A value that does not convert to text is stored as an empty string instead of failing the
  // write.
  if (Failed(value.ChangeType(VarType::Bstr, text))) text = Variant::Bstr("");
  for (auto& entry : entries_) {
    // An existing entry keeps its first spelling and its position; only its text is replaced.
    if (SameName(entry.first, name)) {
      entry.second = text.bstr();
      return;
    }
  }
  entries_.emplace_back(std::string(name), text.bstr());
}

HRESULT PropertyBag::Read(std::string_view name, VarType type, Variant& out) const {
  const auto* entry = Find(name);
  if (!entry) return E_INVALIDARG;
  // The saved text is converted on every read, so an entry written from the number 42 reads back
  // as I4 42 or as the string "42".
  return Variant::Bstr(entry->second).ChangeType(type, out);
}

bool PropertyBag::Has(std::string_view name) const { return Find(name) != nullptr; }

std::string PropertyBag::ToText() const {
  std::string out;
  for (const auto& [name, value] : entries_) {
    out += name;
    out += '=';
    out += Escape(value);
    out += "\r\n";
  }
  return out;
}

bool PropertyBag::FromText(std::string_view text, PropertyBag& out) {
  // The bag is built locally and moved into out only at the end, so a bad line such as "abc" or
  // "=x" leaves out untouched. Repeated names are appended, and Find then returns the first of
  // them.
  PropertyBag bag;
  for (const std::string& full : SplitLines(std::string(text))) {
    std::string_view line = full;
    // A last line that lost its LF still ends in CR.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    size_t eq = line.find('=');
    if (eq == std::string_view::npos || eq == 0) return false;
    bag.entries_.emplace_back(std::string(line.substr(0, eq)), Unescape(line.substr(eq + 1)));
  }
  out = std::move(bag);
  return true;
}

namespace {
std::string DescribeFailure(HRESULT hr, DISPID id) {
  char buf[80];
  // At most 48 characters: 14 of fixed text, up to 11 for the id, 15 more and 8 hex digits.
  std::snprintf(buf, sizeof buf, "dispatch call %d failed with 0x%08X", id, static_cast<unsigned>(hr));
  return buf;
}
}  // namespace

DispatchException::DispatchException(HRESULT hr, DISPID id)
    : std::runtime_error(DescribeFailure(hr, id)), hr_(hr), id_(id) {}

Variant InvokeHelper(DispatchObject& object, DISPID id, InvokeKind kind, VarType resultType,
                     std::initializer_list<Variant> args) {
  // The arguments are copied because initializer_list elements are const, while Invoke may convert
  // its arguments in place.
  std::vector<Variant> list(args);
  Variant result;
  // A null result pointer tells the object that no result is wanted.
  HRESULT hr = object.Invoke(id, kind, list, resultType == VarType::Empty ? nullptr : &result);
  if (Failed(hr)) throw DispatchException(hr, id);
  if (resultType == VarType::Empty) return Variant();
  Variant converted;
  hr = result.ChangeType(resultType, converted);
  if (Failed(hr)) throw DispatchException(hr, id);
  return converted;
}

}  // namespace platform::dispatch
