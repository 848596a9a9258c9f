#include "engine/anim/anim_file.hpp"

#include "engine/anim/anim_clip.hpp"
#include "engine/anim/anim_controller.hpp"
#include "engine/core/files.hpp"
#include "engine/core/registry.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <map>

namespace eng {
namespace {

using nlohmann::json;

struct AnimError {
  std::string message;
};

[[noreturn]] void fail(const std::string& where, const std::string& what) {
  throw AnimError{where + (what.empty() ? "" : ": " + what)};
}

std::string shown(const json& v) {
  std::string s = v.dump();
  return s.size() > 40 ? s.substr(0, 37) + "..." : s;
}

void onlyKeys(const json& obj, std::initializer_list<const char*> keys, const std::string& where) {
  for (const auto& item : obj.items()) {
    const std::string& key = item.key();  // a named variable: clang 14 cannot capture bindings
    if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; }))
      fail(where, "unknown field \"" + key + "\"");
  }
}

bool finiteNumber(const json& v) { return v.is_number() && std::isfinite(v.get<double>()); }

void checkHeader(const json& doc, const char* format, const std::string& file) {
  if (!doc.is_object()) throw AnimError{file + ": expected a JSON object at the top"};
  const auto f = doc.find("format");
  if (f == doc.end() || !f->is_string() || *f != format)
    throw AnimError{file + ": field \"format\": expected \"" + format + "\"" +
                    (f != doc.end() ? ", got " + shown(*f) : std::string())};
  const auto v = doc.find("version");
  if (v == doc.end() || !v->is_number_integer() || v->get<int>() < 1 ||
      v->get<int>() > AnimFile::kFormatVersion)
    throw AnimError{file + ": field \"version\": this game reads version 1 to " +
                    std::to_string(AnimFile::kFormatVersion)};
}

json parseJson(const std::string& file, const std::string& text) {
  try {
    return json::parse(text);
  } catch (const json::exception& e) {
    throw AnimError{file + ": malformed JSON (" + e.what() + ")"};
  }
}

int channelIndex(char c, bool colour) {
  const std::string_view names = colour ? "rgba" : "xyz";
  const auto at = names.find(c);
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// Works out what a track keys from its property name.
void bindProperty(AnimTrack& t, const std::string& where) {
  const std::string& p = t.property;
  auto axis = [&](std::string_view base, AnimTrack::Target target) {
    if (p == base) {
      t.target = target;
      t.offset = 0;
      t.count = 3;  // or 2, when the keys give [x, y]
      return true;
    }
    if (p.size() == base.size() + 2 && p.starts_with(base) && p[base.size()] == '.' &&
        channelIndex(p.back(), false) >= 0) {
      t.target = target;
      t.offset = channelIndex(p.back(), false);
      t.count = 1;
      return true;
    }
    return false;
  };
  if (p == "active") {
    t.target = AnimTrack::Target::Active;
    t.stepped = true;
    return;
  }
  if (p == "rotation") {
    t.target = AnimTrack::Target::Rotation;
    return;
  }
  if (axis("localPosition", AnimTrack::Target::LocalPosition) ||
      axis("localScale", AnimTrack::Target::LocalScale))
    return;
  const auto dot = p.find('.');
  if (dot == std::string::npos || dot == 0)
    fail(where,
         "expected \"active\", \"rotation\", \"localPosition(.x/.y/.z)\", \"localScale(.x/.y/.z)\" or "
         "\"ComponentType.field\"");
  t.component = p.substr(0, dot);
  const std::string rest = p.substr(dot + 1);
  const auto dot2 = rest.find('.');
  const std::string fieldName = rest.substr(0, dot2);
  const TypeInfo* type = Registry::instance().find(t.component);
  if (!type) fail(where, "unknown component type \"" + t.component + "\"");
  t.field = type->field(fieldName);
  if (!t.field) fail(where, "component " + t.component + " has no field \"" + fieldName + "\"");
  const FieldKind kind = t.field->kind;
  const bool colour = kind == FieldKind::Color;
  if (dot2 != std::string::npos) {
    const std::string channel = rest.substr(dot2 + 1);
    const int index = channel.size() == 1 ? channelIndex(channel[0], colour) : -1;
    const int channels = kind == FieldKind::Vec2 ? 2 : 3;
    if (!(colour || kind == FieldKind::Vec2 || kind == FieldKind::Vec3))
      fail(where, "field \"" + fieldName + "\" is " + fieldKindName(kind) + " and has no channel \"" +
                      channel + "\"");
    if (index < 0 || (!colour && index >= channels))
      fail(where, "field \"" + fieldName + "\" has no channel \"" + channel + "\" (expected " +
                      (colour          ? ".r, .g, .b or .a"
                       : channels == 2 ? ".x or .y"
                                       : ".x, .y or .z") +
                      ")");
    t.offset = index;
    t.count = 1;
    return;
  }
  switch (kind) {
    case FieldKind::Float:
      t.count = 1;
      break;
    case FieldKind::Int:
    case FieldKind::Bool:
      t.count = 1;
      t.stepped = true;
      break;
    case FieldKind::Color:
      t.count = 4;
      break;
    case FieldKind::Vec2:
      t.count = 2;
      break;
    case FieldKind::Vec3:
      t.count = 3;
      break;
    default:
      fail(where, "field \"" + fieldName + "\" is " + fieldKindName(kind) + ", which cannot be animated");
  }
}

bool hexColour(const std::string& s, std::array<float, 4>& out) {
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
  for (std::size_t i = 1; i < s.size(); ++i)
    if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
  for (std::size_t i = 0; i < 4; ++i)
    out[i] = 1 + 2 * i < s.size()
                 ? static_cast<float>(std::stoi(s.substr(1 + 2 * i, 2), nullptr, 16)) / 255.0f
                 : 1.0f;
  return true;
}

// The value of one key; the first key of a whole-vector track settles its channel count.
std::array<float, 4> keyValue(AnimTrack& t, const json& v, bool first, const std::string& where) {
  std::array<float, 4> out{};
  const bool flag = t.target == AnimTrack::Target::Active || (t.field && t.field->kind == FieldKind::Bool);
  const bool whole = t.count > 1;
  const bool colour = t.field && t.field->kind == FieldKind::Color;
  if (flag) {
    if (v.is_boolean())
      out[0] = v.get<bool>() ? 1.0f : 0.0f;
    else if (v.is_number_integer() && (v == 0 || v == 1))
      out[0] = v.get<float>();
    else
      fail(where, "expected true or false, got " + shown(v));
    return out;
  }
  if (!whole) {
    if (!finiteNumber(v)) fail(where, "expected a number, got " + shown(v));
    if (t.field && t.field->kind == FieldKind::Int && !v.is_number_integer())
      fail(where, "expected a whole number, got " + shown(v));
    out[0] = v.get<float>();
    return out;
  }
  if (colour && v.is_string()) {
    if (!hexColour(v.get<std::string>(), out))
      fail(where, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got " + shown(v));
    if (first)
      t.count = 4;
    else if (t.count != 4)
      fail(where, "every key of the track must give the same channels");
    return out;
  }
  const bool vec3 = !colour && (t.target != AnimTrack::Target::Field || t.field->kind == FieldKind::Vec3);
  const std::string expected = colour ? "[r, g, b] or [r, g, b, a]" : vec3 ? "[x, y] or [x, y, z]" : "[x, y]";
  const std::size_t lo = colour ? 3 : 2, hi = colour ? 4 : vec3 ? 3 : 2;
  if (!v.is_array() || v.size() < lo || v.size() > hi ||
      std::any_of(v.begin(), v.end(), [](const json& e) { return !finiteNumber(e); }))
    fail(where, "expected " + expected + ", got " + shown(v));
  if (first)
    t.count = static_cast<int>(v.size());
  else if (static_cast<std::size_t>(t.count) != v.size())
    fail(where,
         "every key of the track must give the same channels (" + std::to_string(t.count) + " values)");
  for (std::size_t i = 0; i < v.size(); ++i) out[i] = v[i].get<float>();
  return out;
}

AnimTrack parseTrack(const json& j, std::size_t index, const std::string& clipWhere) {
  AnimTrack t;
  std::string where = clipWhere + "track " + std::to_string(index + 1);
  if (!j.is_object()) fail(where, "expected an object with \"property\" and \"keys\"");
  const auto prop = j.find("property");
  if (prop == j.end() || !prop->is_string()) fail(where, "field \"property\": expected a string");
  t.property = prop->get<std::string>();
  where += " \"" + t.property + "\"";
  onlyKeys(j, {"path", "property", "interpolation", "keys"}, where);
  if (const auto p = j.find("path"); p != j.end()) {
    if (!p->is_string()) fail(where, "field \"path\": expected a path of child names, got " + shown(*p));
    t.path = p->get<std::string>();
  }
  bindProperty(t, where);
  if (const auto i = j.find("interpolation"); i != j.end()) {
    if (*i == "step")
      t.stepped = true;
    else if (*i != "linear")
      fail(where, "field \"interpolation\": expected \"linear\" or \"step\", got " + shown(*i));
  }
  const auto keys = j.find("keys");
  if (keys == j.end() || !keys->is_array() || keys->empty())
    fail(where, "field \"keys\": expected a list of [time, value]");
  for (std::size_t k = 0; k < keys->size(); ++k) {
    const json& key = (*keys)[k];
    const std::string kw = where + ", key " + std::to_string(k + 1);
    if (!key.is_array() || key.size() != 2) fail(kw, "expected [time, value], got " + shown(key));
    if (!finiteNumber(key[0]) || key[0].get<double>() < 0)
      fail(kw, "time: expected seconds from 0, got " + shown(key[0]));
    AnimKey out;
    out.time = key[0].get<float>();
    if (!t.keys.empty() && out.time < t.keys.back().time)
      fail(kw, "time " + shown(key[0]) + " comes before the previous key's");
    out.value = keyValue(t, key[1], k == 0, kw);
    t.keys.push_back(out);
  }
  return t;
}

// `where` starts the messages: "FILE: " or "FILE: state \"S\", ".
std::shared_ptr<AnimClip> parseClipBody(const json& doc, const std::string& name, const std::string& where,
                                        bool inPlace) {
  auto clip = std::make_shared<AnimClip>();
  clip->name = name;
  if (inPlace)
    onlyKeys(doc, {"length", "loop", "tracks", "events"}, where + "clip");
  else
    onlyKeys(doc, {"format", "version", "length", "loop", "tracks", "events"},
             where.substr(0, where.size() - 2));
  const std::string base = where.substr(0, where.size() - 2);
  float last = 0;
  if (const auto tr = doc.find("tracks"); tr != doc.end()) {
    if (!tr->is_array()) fail(base, "field \"tracks\": expected a list");
    for (std::size_t i = 0; i < tr->size(); ++i) {
      clip->tracks.push_back(parseTrack((*tr)[i], i, where));
      last = std::max(last, clip->tracks.back().keys.back().time);
    }
  }
  if (const auto ev = doc.find("events"); ev != doc.end()) {
    if (!ev->is_array()) fail(base, "field \"events\": expected a list");
    for (std::size_t i = 0; i < ev->size(); ++i) {
      const json& e = (*ev)[i];
      const std::string ew = where + "event " + std::to_string(i + 1);
      if (!e.is_object()) fail(ew, "expected {\"time\", \"method\"}");
      onlyKeys(e, {"time", "method", "arg"}, ew);
      AnimEvent out;
      const auto m = e.find("method");
      if (m == e.end() || !m->is_string() || m->get<std::string>().empty())
        fail(ew, "field \"method\": expected a method name");
      out.method = m->get<std::string>();
      const auto t = e.find("time");
      if (t == e.end() || !finiteNumber(*t) || t->get<double>() < 0)
        fail(ew, "field \"time\": expected seconds from 0");
      out.time = t->get<float>();
      if (const auto a = e.find("arg"); a != e.end()) {
        if (a->is_boolean())
          out.arg = a->get<bool>();
        else if (a->is_number_integer())
          out.arg = a->get<int>();
        else if (finiteNumber(*a))
          out.arg = a->get<float>();
        else if (a->is_string())
          out.arg = a->get<std::string>();
        else
          fail(ew, "field \"arg\": expected a boolean, a number or a string, got " + shown(*a));
      }
      last = std::max(last, out.time);
      clip->events.push_back(std::move(out));
    }
    std::stable_sort(clip->events.begin(), clip->events.end(),
                     [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
  }
  if (const auto l = doc.find("loop"); l != doc.end()) {
    if (!l->is_boolean()) fail(base, "field \"loop\": expected true or false, got " + shown(*l));
    clip->loop = l->get<bool>();
  }
  clip->length = last;
  if (const auto l = doc.find("length"); l != doc.end()) {
    if (!finiteNumber(*l) || l->get<double>() < 0)
      fail(base, "field \"length\": expected seconds, got " + shown(*l));
    clip->length = l->get<float>();
    if (clip->length < last)
      fail(base, "field \"length\": " + shown(*l) + " s ends before the last key or event (" +
                     std::to_string(last) + " s)");
  }
  if (clip->loop && clip->length <= 0) fail(base, "a looping clip needs a length above 0");
  return clip;
}

class ControllerReader {
 public:
  ControllerReader(std::string folder, std::string name)
      : folder_(std::move(folder)), name_(std::move(name)) {
    file_ = folder_ + "/" + name_ + ".json";
  }

  std::shared_ptr<AnimController> read() {
    if (!validName(name_)) throw AnimError{"animator \"" + name_ + "\": not a file name of " + folder_};
    const auto text = files::readAll(file_);
    if (!text) throw AnimError{"animator \"" + name_ + "\": no file " + file_};
    const json doc = parseJson(file_, *text);
    checkHeader(doc, "starwisp-animator", file_);
    onlyKeys(doc, {"format", "version", "parameters", "states", "default", "transitions"}, file_);
    auto c = std::make_shared<AnimController>();
    c->name = name_;
    readParams(doc, *c);
    readStates(doc, *c);
    if (const auto d = doc.find("default"); d != doc.end()) {
      c->defaultState = d->is_string() ? c->findState(d->get<std::string>()) : -1;
      if (c->defaultState < 0) fail(file_, "field \"default\": no state " + shown(*d));
    }
    readTransitions(doc, *c);
    return c;
  }

  static bool validName(const std::string& n) {
    return !n.empty() && n.find('/') == std::string::npos && n.find('\\') == std::string::npos &&
           n.find("..") == std::string::npos;
  }

 private:
  void readParams(const json& doc, AnimController& c) {
    const auto ps = doc.find("parameters");
    if (ps == doc.end()) return;
    if (!ps->is_array()) fail(file_, "field \"parameters\": expected a list");
    for (std::size_t i = 0; i < ps->size(); ++i) {
      const json& p = (*ps)[i];
      std::string where = file_ + ": parameter " + std::to_string(i + 1);
      if (!p.is_object() || !p.contains("name") || !p["name"].is_string() ||
          p["name"].get<std::string>().empty())
        fail(where, "expected {\"name\", \"type\"}");
      AnimParam out;
      out.name = p["name"].get<std::string>();
      where = file_ + ": parameter \"" + out.name + "\"";
      onlyKeys(p, {"name", "type", "default"}, where);
      if (c.findParam(out.name) >= 0) fail(where, "declared twice");
      const auto t = p.find("type");
      if (t != p.end() && *t == "bool")
        out.type = AnimParamType::Bool;
      else if (t != p.end() && *t == "int")
        out.type = AnimParamType::Int;
      else if (t != p.end() && *t == "float")
        out.type = AnimParamType::Float;
      else if (t != p.end() && *t == "trigger")
        out.type = AnimParamType::Trigger;
      else
        fail(where, "field \"type\": expected \"bool\", \"int\", \"float\" or \"trigger\"");
      if (const auto d = p.find("default"); d != p.end()) {
        const bool ok = out.type == AnimParamType::Int     ? d->is_number_integer()
                        : out.type == AnimParamType::Float ? finiteNumber(*d)
                                                           : d->is_boolean();
        if (!ok) fail(where, "field \"default\": expected a value of its type, got " + shown(*d));
        out.defaultValue = d->is_boolean() ? (d->get<bool>() ? 1.0f : 0.0f) : d->get<float>();
      }
      c.params.push_back(out);
    }
  }

  void readStates(const json& doc, AnimController& c) {
    const auto ss = doc.find("states");
    if (ss == doc.end() || !ss->is_array() || ss->empty())
      fail(file_, "field \"states\": expected a list of states");
    for (std::size_t i = 0; i < ss->size(); ++i) {
      const json& s = (*ss)[i];
      std::string where = file_ + ": state " + std::to_string(i + 1);
      if (!s.is_object() || !s.contains("name") || !s["name"].is_string() ||
          s["name"].get<std::string>().empty())
        fail(where, "expected {\"name\", \"clip\"}");
      AnimState out;
      out.name = s["name"].get<std::string>();
      where = file_ + ": state \"" + out.name + "\"";
      onlyKeys(s, {"name", "clip", "speed"}, where);
      if (c.findState(out.name) >= 0) fail(where, "declared twice");
      if (out.name == "any")
        fail(where, "\"any\" stands for every state in transitions; choose another name");
      if (const auto sp = s.find("speed"); sp != s.end()) {
        if (!finiteNumber(*sp) || sp->get<double>() < 0)
          fail(where, "field \"speed\": expected a number from 0");
        out.speed = sp->get<float>();
      }
      if (const auto cl = s.find("clip"); cl != s.end()) {
        if (cl->is_object())
          out.clip = parseClipBody(*cl, "clip of state \"" + out.name + "\"", where + ", ", true);
        else if (cl->is_string())
          out.clip = clipFile(cl->get<std::string>(), where);
        else
          fail(where, "field \"clip\": expected a clip name or a clip written in place, got " + shown(*cl));
      }
      c.states.push_back(std::move(out));
    }
  }

  void readTransitions(const json& doc, AnimController& c) {
    const auto ts = doc.find("transitions");
    if (ts == doc.end()) return;
    if (!ts->is_array()) fail(file_, "field \"transitions\": expected a list");
    for (std::size_t i = 0; i < ts->size(); ++i) {
      const json& t = (*ts)[i];
      const std::string where = file_ + ": transition " + std::to_string(i + 1);
      if (!t.is_object()) fail(where, "expected {\"from\", \"to\", \"when\"}");
      onlyKeys(t, {"from", "to", "when", "afterClipEnd"}, where);
      AnimTransition out;
      const auto from = t.find("from");
      if (from == t.end() || !from->is_string())
        fail(where, "field \"from\": expected a state name or \"any\"");
      out.from = *from == "any" ? -1 : c.findState(from->get<std::string>());
      if (*from != "any" && out.from < 0) fail(where, "field \"from\": no state " + shown(*from));
      const auto to = t.find("to");
      out.to = to != t.end() && to->is_string() ? c.findState(to->get<std::string>()) : -1;
      if (out.to < 0)
        fail(where, "field \"to\": no state " + (to == t.end() ? std::string("given") : shown(*to)));
      if (const auto a = t.find("afterClipEnd"); a != t.end()) {
        if (!a->is_boolean()) fail(where, "field \"afterClipEnd\": expected true or false");
        out.afterClipEnd = a->get<bool>();
      }
      if (const auto w = t.find("when"); w != t.end()) {
        if (!w->is_array()) fail(where, "field \"when\": expected a list of conditions");
        for (std::size_t k = 0; k < w->size(); ++k)
          out.conditions.push_back(condition((*w)[k], c, where + ", condition " + std::to_string(k + 1)));
      }
      if (out.conditions.empty() && !out.afterClipEnd)
        fail(where, "no conditions and no \"afterClipEnd\": it would be taken every frame");
      c.transitions.push_back(std::move(out));
    }
  }

  AnimCondition condition(const json& j, const AnimController& c, const std::string& where) {
    if (!j.is_object() || !j.contains("parameter") || !j["parameter"].is_string())
      fail(where,
           "expected {\"parameter\": NAME, \"equals\" | \"notEquals\" | \"greater\" | \"less\": VALUE}");
    onlyKeys(j, {"parameter", "equals", "notEquals", "greater", "less"}, where);
    AnimCondition out;
    const std::string name = j["parameter"].get<std::string>();
    out.param = c.findParam(name);
    if (out.param < 0) fail(where, "no parameter \"" + name + "\"");
    const AnimParamType type = c.params[static_cast<std::size_t>(out.param)].type;
    static constexpr std::pair<const char*, AnimCondition::Op> kOps[] = {
        {"equals", AnimCondition::Op::Equals},
        {"notEquals", AnimCondition::Op::NotEquals},
        {"greater", AnimCondition::Op::Greater},
        {"less", AnimCondition::Op::Less}};
    int ops = 0;
    const json* value = nullptr;
    for (const auto& [key, op] : kOps)
      if (const auto it = j.find(key); it != j.end()) {
        ++ops;
        out.op = op;
        value = &*it;
      }
    if (type == AnimParamType::Trigger) {
      if (ops != 0)
        fail(where, "trigger \"" + name + "\" takes no comparison: the condition is that it is set");
      out.op = AnimCondition::Op::Set;
      return out;
    }
    if (ops != 1) fail(where, "expected one of \"equals\", \"notEquals\", \"greater\", \"less\"");
    switch (type) {
      case AnimParamType::Bool:
        if (out.op != AnimCondition::Op::Equals || !value->is_boolean())
          fail(where, "bool \"" + name + "\": expected \"equals\": true or false");
        out.value = value->get<bool>() ? 1.0f : 0.0f;
        break;
      case AnimParamType::Int:
        if (!value->is_number_integer())
          fail(where, "int \"" + name + "\": expected a whole number, got " + shown(*value));
        out.value = value->get<float>();
        break;
      default:
        if (out.op != AnimCondition::Op::Greater && out.op != AnimCondition::Op::Less)
          fail(where, "float \"" + name + "\": expected \"greater\" or \"less\"");
        if (!finiteNumber(*value))
          fail(where, "float \"" + name + "\": expected a number, got " + shown(*value));
        out.value = value->get<float>();
        break;
    }
    return out;
  }

  std::shared_ptr<const AnimClip> clipFile(const std::string& name, const std::string& where) {
    if (auto it = clips_.find(name); it != clips_.end()) return it->second;
    const std::string file = folder_ + "/" + name + ".json";
    if (!validName(name)) fail(where, "field \"clip\": \"" + name + "\" is not a file name of " + folder_);
    const auto text = files::readAll(file);
    if (!text) fail(where, "field \"clip\": no file " + file);
    try {
      const json doc = parseJson(file, *text);
      checkHeader(doc, "starwisp-clip", file);
      auto clip = parseClipBody(doc, name, file + ": ", false);
      clips_.emplace(name, clip);
      return clip;
    } catch (const AnimError& e) {
      throw AnimError{where + ", clip \"" + name + "\": " + e.message};
    }
  }

  std::string folder_, name_, file_;
  std::map<std::string, std::shared_ptr<const AnimClip>> clips_;
};

}  // namespace

std::shared_ptr<const AnimController> AnimFile::loadController(const std::string& folder,
                                                               const std::string& name, std::string& error) {
  try {
    auto c = ControllerReader(folder, name).read();
    error.clear();
    return c;
  } catch (const AnimError& e) {
    error = e.message;
    return nullptr;
  }
}

std::shared_ptr<const AnimClip> AnimFile::parseClip(const std::string& file, const std::string& text,
                                                    std::string& error) {
  try {
    const json doc = parseJson(file, text);
    checkHeader(doc, "starwisp-clip", file);
    auto clip = parseClipBody(doc, file, file + ": ", false);
    error.clear();
    return clip;
  } catch (const AnimError& e) {
    error = e.message;
    return nullptr;
  }
}

}  // namespace eng
