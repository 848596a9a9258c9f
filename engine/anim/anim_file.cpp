/*
 * Turns the JSON of animator and clip files into AnimController and AnimClip objects, checking
 * names, types and ranges on the way. ControllerReader reads a controller; a clip, whether it has
 * its own file or is written inside a state, goes through parseClipBody, then parseTrack,
 * bindProperty and keyValue. Names of parameters, states, components and fields are resolved while
 * loading, so order matters: what is referred to must be read first. A fault in the content leaves
 * the helpers as a content::Error carrying the place in the file. The two AnimFile functions at
 * the end turn it into a null result and a message.
 */
#include "engine/anim/anim_file.hpp"

#include "engine/anim/anim_clip.hpp"
#include "engine/anim/anim_controller.hpp"
#include "engine/core/files.hpp"
#include "engine/core/registry.hpp"
#include "engine/reader/document.hpp"

#include <algorithm>
#include <map>

namespace eng {
namespace {

using content::Value;

// Both formats take their version from the same constant, so raising it changes what is expected
// of clip files and animator files together.
constexpr content::Format kClipFormat{"starwisp-clip", AnimFile::kFormatVersion};
constexpr content::Format kControllerFormat{"starwisp-animator", AnimFile::kFormatVersion};

// A time, length or speed: a number from 0.
float fromZero(const Value& v, std::string_view what) {
  // Zero passes: a key or event may sit at the very start of a clip, and a length or speed may be
  // 0.
  if (!v.isNumber() || v.node().number < 0) v.expected(what);
  return v.number();
}

// Gives the channel's place in the value array, or -1 when the letter does not belong to the set:
// 'b' is 2 for a colour and -1 for a vector.
int channelIndex(char c, bool colour) {
  const std::string_view names = colour ? "rgba" : "xyz";
  const auto at = names.find(c);
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// Works out what a track keys from its property name.
void bindProperty(AnimTrack& t, const Value& where) {
  // The fixed names are tried before "ComponentType.field", so "localPosition.x" is not looked up
  // as a component. Something like "localPosition.w" matches no fixed name, falls through and is
  // looked up as a component type called "localPosition".
  const std::string& p = t.property;
  // Matches the whole vector or one channel of it. On false the track is left untouched, so the
  // next base name can be tried.
  auto axis = [&](std::string_view base, AnimTrack::Target target) {
    if (p == base) {
      t.target = target;
      t.offset = 0;
      t.count = 3;  // or 2, when the keys give [x, y]
      return true;
    }
    // For "localScale.y" the base has 10 characters and the property 12, p[10] is the dot and 'y'
    // gives offset 1. The size test comes first so that the index behind the base is within the
    // string.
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
    // On and off have nothing between them, so the value holds until the next key instead of being
    // blended.
    t.stepped = true;
    return;
  }
  if (p == "rotation") {
    // Offset and count stay as a new AnimTrack has them.
    t.target = AnimTrack::Target::Rotation;
    return;
  }
  if (axis("localPosition", AnimTrack::Target::LocalPosition) ||
      axis("localScale", AnimTrack::Target::LocalScale))
    return;
  const auto dot = p.find('.');
  // A dot in first place would leave an empty component name, so it is refused like a missing dot.
  if (dot == std::string::npos || dot == 0)
    where.fail(
        "expected \"active\", \"rotation\", \"localPosition(.x/.y/.z)\", \"localScale(.x/.y/.z)\" or "
        "\"ComponentType.field\"");
  // Splits at the first two dots: "Sprite.color.r" gives component "Sprite", field "color" and
  // channel "r". Without a second dot, substr up to npos takes the whole rest as the field name.
  t.component = p.substr(0, dot);
  const std::string rest = p.substr(dot + 1);
  const auto dot2 = rest.find('.');
  const std::string fieldName = rest.substr(0, dot2);
  // The lookup happens while loading, so the component type must be registered before a clip that
  // names it is read.
  const TypeInfo* type = Registry::instance().find(t.component);
  if (!type) where.fail("unknown component type \"" + t.component + "\"");
  t.field = type->field(fieldName);
  if (!t.field) where.fail("component " + t.component + " has no field \"" + fieldName + "\"");
  const FieldKind kind = t.field->kind;
  const bool colour = kind == FieldKind::Color;
  if (dot2 != std::string::npos) {
    const std::string channel = rest.substr(dot2 + 1);
    // A channel is exactly one letter; an empty or longer one becomes -1 and is refused below.
    const int index = channel.size() == 1 ? channelIndex(channel[0], colour) : -1;
    const int channels = kind == FieldKind::Vec2 ? 2 : 3;
    // The kind is tested before the letter, so a field without channels gets a message saying so
    // and not a list of letters to choose from.
    if (!(colour || kind == FieldKind::Vec2 || kind == FieldKind::Vec3))
      where.fail("field \"" + fieldName + "\" is " + fieldKindName(kind) + " and has no channel \"" +
                 channel + "\"");
    // 'z' on a Vec2 has index 2, which is not below its 2 channels, so it fails. The upper bound
    // is not applied to colours, whose 'a' is index 3.
    if (index < 0 || (!colour && index >= channels))
      where.fail("field \"" + fieldName + "\" has no channel \"" + channel + "\" (expected " +
                 (colour          ? ".r, .g, .b or .a"
                  : channels == 2 ? ".x or .y"
                                  : ".x, .y or .z") +
                 ")");
    t.offset = index;
    t.count = 1;
    return;
  }
  // The property names the whole field. A count above 1 tells keyValue to expect a list; for a
  // colour the 4 is provisional, as the first key may give only three channels.
  switch (kind) {
    case FieldKind::Float:
      t.count = 1;
      break;
    case FieldKind::Int:
    case FieldKind::Bool:
      t.count = 1;
      // Blending would give fractions between two whole numbers or between false and true, so
      // these kinds are stepped whatever the file asks for.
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
      where.fail("field \"" + fieldName + "\" is " + fieldKindName(kind) + ", which cannot be animated");
  }
}

// The value of one key; the first key of a whole-vector track settles its channel count.
std::array<float, 4> keyValue(AnimTrack& t, const Value& v, bool first) {
  // Starts at zero, so channels a key does not give stay 0; t.count says how many of the four are
  // meant.
  std::array<float, 4> out{};
  // Transform and active tracks have no field, hence the null test before its kind is read.
  const bool flag = t.target == AnimTrack::Target::Active || (t.field && t.field->kind == FieldKind::Bool);
  // The first key may lower the count from 4 to 3 or from 3 to 2, but the list bounds below keep
  // it above 1, so later keys of the track take the same path.
  const bool whole = t.count > 1;
  const bool colour = t.field && t.field->kind == FieldKind::Color;
  if (flag) {
    if (v.isBool())
      out[0] = v.boolean() ? 1.0f : 0.0f;
    else if (v.isInteger() && (v.node().whole == 0 || v.node().whole == 1))
      out[0] = static_cast<float>(v.node().whole);
    else
      v.expected("true or false");
    return out;
  }
  if (!whole) {
    out[0] = t.field && t.field->kind == FieldKind::Int ? static_cast<float>(v.integer()) : v.number();
    return out;
  }
  if (colour && v.isString()) {
    const content::Rgba c = v.colour();
    out = {c.r, c.g, c.b, c.a};
    // A colour string brings four channels. After a first key of [r, g, b] the count is 3, so a
    // string in a later key is refused.
    if (first)
      t.count = 4;
    else if (t.count != 4)
      v.fail("every key of the track must give the same channels");
    return out;
  }
  // The target is tested first because a localPosition or localScale track has no field to look
  // at.
  const bool vec3 = !colour && (t.target != AnimTrack::Target::Field || t.field->kind == FieldKind::Vec3);
  const std::string_view shape = colour ? "[r, g, b], [r, g, b, a] or a colour \"#RRGGBB\""
                                 : vec3 ? "[x, y] or [x, y, z]"
                                        : "[x, y]";
  // The accepted lengths are 3 to 4 for a colour, 2 to 3 for a three-channel vector and exactly 2
  // for a Vec2.
  const std::vector<float> n = v.numbers(colour ? 3 : 2, colour ? 4 : vec3 ? 3 : 2, shape);
  // If the first localPosition key is [1, 2], the count becomes 2 and a later [1, 2, 3] fails. All
  // keys must agree because sampling blends the same number of channels between any two
  // neighbours.
  if (first)
    t.count = static_cast<int>(n.size());
  else if (static_cast<std::size_t>(t.count) != n.size())
    v.fail("every key of the track must give the same channels (" + std::to_string(t.count) + " values)");
  std::copy(n.begin(), n.end(), out.begin());
  return out;
}

// `entry` is labelled "track N".
AnimTrack parseTrack(const Value& entry) {
  AnimTrack t;
  if (!entry.isObject()) entry.fail("expected an object with \"property\" and \"keys\"");
  const auto prop = entry.find("property");
  if (!prop || !prop->isString()) entry.fail("field \"property\": expected a string");
  t.property = prop->string();
  // Adds the property to the label, so later messages name the track by number and by what it
  // animates.
  const Value track = entry.at(entry.where() + " \"" + t.property + "\"");
  track.allowKeys({"path", "property", "interpolation", "keys"});
  if (const auto p = track.find("path")) {
    if (!p->isString()) p->expected("a path of child names");
    t.path = p->string();
  }
  // Must run before the keys are read: keyValue chooses the form of a value from the target, field
  // and count set here.
  bindProperty(t, track);
  if (const auto i = track.find("interpolation")) {
    // "step" can make a track stepped, but "linear" does not undo the stepping bindProperty chose
    // for active, int and bool tracks.
    if (i->is("step"))
      t.stepped = true;
    else if (!i->is("linear"))
      i->expected("\"linear\" or \"step\"");
  }
  // An empty list is refused because AnimTrack::sample and parseClipBody both use the first or
  // last key without asking whether there is one.
  const auto keys = track.find("keys");
  if (!keys || !keys->isList() || keys->empty())
    track.fail("field \"keys\": expected a list of [time, value]");
  const Value list = keys->at(track.where());
  for (std::size_t k = 0; k < list.size(); ++k) {
    const Value key = list.item(k, "key " + std::to_string(k + 1));
    if (!key.isList() || key.size() != 2) key.expected("[time, value]");
    AnimKey out;
    out.time = fromZero(key.item(0, "time"), "seconds from 0");
    // Sampling searches the keys by time, so they must be in order. Equal times are allowed and
    // make a jump: with keys (0, 0), (1, 0), (1, 5) and (2, 5), sampling just before 1 s gives
    // about 0 and at 1 s gives 5.
    if (!t.keys.empty() && out.time < t.keys.back().time)
      key.fail("time " + key.item(0).shown() + " comes before the previous key's");
    // The first key may change t.count, which the following keys are then held to.
    out.value = keyValue(t, key.item(1), k == 0);
    t.keys.push_back(out);
  }
  return t;
}

// `doc` is a clip file's top or a clip written in place in a state (`inPlace`).
std::shared_ptr<AnimClip> parseClipBody(const Value& doc, const std::string& name, bool inPlace) {
  auto clip = std::make_shared<AnimClip>();
  clip->name = name;
  if (!doc.isObject()) doc.expected("a clip {\"tracks\", \"events\", \"length\", \"loop\"}");
  // A clip inside a state has no header of its own, so "format" and "version" are accepted only at
  // the top of a clip file.
  if (inPlace)
    doc.allowKeys({"length", "loop", "tracks", "events"});
  else
    doc.allowKeys({"format", "version", "length", "loop", "tracks", "events"});
  // The latest time of any key or event: the default length, and the least length the file may
  // state.
  float last = 0;
  if (const auto tr = doc.find("tracks")) {
    tr->list();
    const Value tracks = tr->at(doc.where());
    for (std::size_t i = 0; i < tracks.size(); ++i) {
      clip->tracks.push_back(parseTrack(tracks.item(i, "track " + std::to_string(i + 1))));
      // The keys are in time order and there is at least one, so the last one is the latest.
      last = std::max(last, clip->tracks.back().keys.back().time);
    }
  }
  if (const auto ev = doc.find("events")) {
    ev->list();
    const Value events = ev->at(doc.where());
    for (std::size_t i = 0; i < events.size(); ++i) {
      const Value e = events.item(i, "event " + std::to_string(i + 1));
      if (!e.isObject()) e.fail("expected {\"time\", \"method\"}");
      e.allowKeys({"time", "method", "arg"});
      AnimEvent out;
      const auto m = e.find("method");
      if (!m || !m->isString() || m->string().empty()) e.fail("field \"method\": expected a method name");
      out.method = m->string();
      const auto t = e.find("time");
      if (!t) e.fail("field \"time\": expected seconds from 0");
      out.time = fromZero(*t, "seconds from 0");
      if (const auto a = e.find("arg")) {
        // Whole numbers are tested before numbers in general, so 3 is stored as an integer and 3.5
        // as a float.
        if (a->isBool())
          out.arg = a->boolean();
        else if (a->isInteger())
          out.arg = a->integer();
        else if (a->isNumber())
          out.arg = a->number();
        else if (a->isString())
          out.arg = a->string();
        else
          a->expected("a boolean, a number or a string");
      }
      last = std::max(last, out.time);
      clip->events.push_back(std::move(out));
    }
    // Events may be listed in any order, unlike keys. The stable sort keeps events of the same
    // time in the order of the file.
    std::stable_sort(clip->events.begin(), clip->events.end(),
                     [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
  }
  if (const auto l = doc.find("loop")) clip->loop = l->boolean();
  // With a last key at 1.5 s and an event at 2 s the length is 2. A stated length of 1.8 is
  // refused; with 3, the tracks hold their last values for the final second.
  clip->length = last;
  if (const auto l = doc.find("length")) {
    clip->length = fromZero(*l, "seconds");
    if (clip->length < last)
      l->fail(l->shown() + " s ends before the last key or event (" + std::to_string(last) + " s)");
  }
  // Checked once both loop and length are known. AnimClip::clipTime gives 0 for a length of 0, so
  // such a loop would stand still at its start.
  if (clip->loop && clip->length <= 0) doc.fail("a looping clip needs a length above 0");
  return clip;
}

// The name is joined to a folder and ".json", so separators and ".." are refused to keep the path
// in that folder. A name such as "a..b" is refused as well.
bool validName(const std::string& n) {
  return !n.empty() && n.find('/') == std::string::npos && n.find('\\') == std::string::npos &&
         n.find("..") == std::string::npos;
}

// Reads one controller, then is done with. Its state is the path of the file and the clips already
// loaded for it.
class ControllerReader {
 public:
  ControllerReader(std::string folder, std::string name)
      : folder_(std::move(folder)), name_(std::move(name)) {
    file_ = folder_ + "/" + name_ + ".json";
  }

  std::shared_ptr<AnimController> read() {
    // Tested before the file is opened, although the constructor has already put the path
    // together.
    if (!validName(name_)) throw content::Error{"animator \"" + name_ + "\": not a file name of " + folder_};
    std::string why;
    const auto text = files::readAll(file_, files::kMaxContentFileBytes, &why);
    if (!text) throw content::Error{"animator \"" + name_ + "\": " + file_ + " " + why};
    const content::Document doc = content::Document::open(file_, *text, kControllerFormat);
    const Value top = doc.root();
    top.allowKeys({"format", "version", "parameters", "states", "default", "transitions"});
    auto c = std::make_shared<AnimController>();
    c->name = name_;
    // Parameters and states come first because the default state and the transitions are stored as
    // indexes into those lists. Reordering these calls would make valid names look unknown.
    readParams(top, *c);
    readStates(top, *c);
    if (const auto d = top.find("default")) {
      // A value that is not a string is given -1, so it ends in the same message as an unknown
      // name.
      c->defaultState = d->isString() ? c->findState(d->string()) : -1;
      if (c->defaultState < 0) d->fail("no state " + d->shown());
    }
    readTransitions(top, *c);
    return c;
  }

 private:
  // The elements of the list `key` of `top`, each labelled "`label` N"; empty when absent.
  static std::vector<Value> entries(const Value& top, std::string_view key, const std::string& label) {
    std::vector<Value> out;
    const auto list = top.find(key);
    // An absent list is treated as empty; a caller that needs the list, as readStates does, must
    // check for it first.
    if (!list) return out;
    list->list();
    const Value at = list->at(top.where());
    for (std::size_t i = 0; i < at.size(); ++i)
      out.push_back(at.item(i, label + " " + std::to_string(i + 1)));
    return out;
  }

  // An element with a non-empty "name", relabelled `label "NAME"`.
  static Value named(const Value& entry, const std::string& label, std::string_view expected) {
    const auto n = entry.isObject() ? entry.find("name") : std::nullopt;
    if (!n || !n->isString() || n->string().empty()) entry.fail(expected);
    return entry.at(label + " \"" + n->string() + "\"");
  }

  void readParams(const Value& top, AnimController& c) {
    for (const Value& entry : entries(top, "parameters", "parameter")) {
      const Value p = named(entry, "parameter", "expected {\"name\", \"type\"}");
      AnimParam out;
      out.name = p.get("name").string();
      p.allowKeys({"name", "type", "default"});
      // The new parameter is not in the list yet, so a match here is an earlier one of the same
      // name.
      if (c.findParam(out.name) >= 0) p.fail("declared twice");
      const auto t = p.find("type");
      if (t && t->is("bool"))
        out.type = AnimParamType::Bool;
      else if (t && t->is("int"))
        out.type = AnimParamType::Int;
      else if (t && t->is("float"))
        out.type = AnimParamType::Float;
      else if (t && t->is("trigger"))
        out.type = AnimParamType::Trigger;
      else if (t)
        t->expected("\"bool\", \"int\", \"float\" or \"trigger\"");
      else
        p.fail("field \"type\": missing");
      if (const auto d = p.find("default")) {
        // The type must be settled by now, as it decides what the default may be. Each kind is
        // stored as a float, with 1 for true and 0 for false.
        switch (out.type) {
          case AnimParamType::Int:
            out.defaultValue = static_cast<float>(d->integer());
            break;
          case AnimParamType::Float:
            out.defaultValue = d->number();
            break;
          // Covers bool and trigger, so a trigger with a default of true starts out set.
          default:
            out.defaultValue = d->boolean() ? 1.0f : 0.0f;
            break;
        }
      }
      c.params.push_back(out);
    }
  }

  void readStates(const Value& top, AnimController& c) {
    // entries() would accept a missing list, but a controller needs at least one state.
    const auto ss = top.find("states");
    if (!ss || !ss->isList() || ss->empty()) top.fail("field \"states\": expected a list of states");
    for (const Value& entry : entries(top, "states", "state")) {
      const Value s = named(entry, "state", "expected {\"name\", \"clip\"}");
      AnimState out;
      out.name = s.get("name").string();
      s.allowKeys({"name", "clip", "speed"});
      if (c.findState(out.name) >= 0) s.fail("declared twice");
      if (out.name == "any") s.fail("\"any\" stands for every state in transitions; choose another name");
      if (const auto sp = s.find("speed")) out.speed = fromZero(*sp, "a number from 0");
      // The clip is optional; without it out.clip stays empty. A clip written in place belongs to
      // this state alone, while a named one goes through clipFile and may be shared.
      if (const auto cl = s.find("clip")) {
        if (cl->isObject())
          out.clip = parseClipBody(cl->at(s.where()).in("clip"), "clip of state \"" + out.name + "\"", true);
        else if (cl->isString())
          out.clip = clipFile(*cl, s);
        else
          cl->expected("a clip name or a clip written in place");
      }
      c.states.push_back(std::move(out));
    }
  }

  void readTransitions(const Value& top, AnimController& c) {
    for (const Value& t : entries(top, "transitions", "transition")) {
      if (!t.isObject()) t.fail("expected {\"from\", \"to\", \"when\"}");
      t.allowKeys({"from", "to", "when", "afterClipEnd"});
      AnimTransition out;
      const auto from = t.find("from");
      if (!from || !from->isString()) t.fail("field \"from\": expected a state name or \"any\"");
      // Here -1 means any state, the same number findState gives for an unknown name, so the next
      // line has to tell the two apart by the text.
      out.from = from->is("any") ? -1 : c.findState(from->string());
      if (!from->is("any") && out.from < 0) from->fail("no state " + from->shown());
      const auto to = t.find("to");
      if (!to) t.fail("field \"to\": no state given");
      // "any" is no target: readStates refuses a state of that name, so the lookup gives -1 and
      // fails below.
      out.to = to->isString() ? c.findState(to->string()) : -1;
      if (out.to < 0) to->fail("no state " + to->shown());
      if (const auto a = t.find("afterClipEnd")) out.afterClipEnd = a->boolean();
      for (const Value& w : entries(t, "when", "condition")) out.conditions.push_back(condition(w, c));
      if (out.conditions.empty() && !out.afterClipEnd)
        t.fail("no conditions and no \"afterClipEnd\": it would be taken every frame");
      c.transitions.push_back(std::move(out));
    }
  }

  static AnimCondition condition(const Value& j, const AnimController& c) {
    const auto p = j.isObject() ? j.find("parameter") : std::nullopt;
    if (!p || !p->isString())
      j.fail("expected {\"parameter\": NAME, \"equals\" | \"notEquals\" | \"greater\" | \"less\": VALUE}");
    j.allowKeys({"parameter", "equals", "notEquals", "greater", "less"});
    AnimCondition out;
    const std::string& name = p->string();
    // The condition keeps an index, which stays right because no parameters are added once the
    // transitions are being read.
    out.param = c.findParam(name);
    if (out.param < 0) j.fail("no parameter \"" + name + "\"");
    const AnimParamType type = c.params[static_cast<std::size_t>(out.param)].type;
    static constexpr std::pair<const char*, AnimCondition::Op> kOps[] = {
        {"equals", AnimCondition::Op::Equals},
        {"notEquals", AnimCondition::Op::NotEquals},
        {"greater", AnimCondition::Op::Greater},
        {"less", AnimCondition::Op::Less}};
    // Counts the comparisons present. If there are several, op and value hold the last one found,
    // which does no harm since any count but 1 is refused before they are used.
    int ops = 0;
    std::optional<Value> value;
    for (const auto& [key, op] : kOps)
      if (auto found = j.find(key)) {
        ++ops;
        out.op = op;
        value = std::move(found);
      }
    // Handled before the count is required to be 1, because a trigger must come with no comparison
    // at all.
    if (type == AnimParamType::Trigger) {
      if (ops != 0) j.fail("trigger \"" + name + "\" takes no comparison: the condition is that it is set");
      out.op = AnimCondition::Op::Set;
      return out;
    }
    if (ops != 1) j.fail("expected one of \"equals\", \"notEquals\", \"greater\", \"less\"");
    switch (type) {
      case AnimParamType::Bool:
        // "notEquals" is refused for a bool, as the opposite value with "equals" says the same.
        if (out.op != AnimCondition::Op::Equals || !value->isBool())
          j.fail("bool \"" + name + "\": expected \"equals\": true or false");
        out.value = value->boolean() ? 1.0f : 0.0f;
        break;
      case AnimParamType::Int:
        if (!value->isInteger())
          j.fail("int \"" + name + "\": expected a whole number, got " + value->shown());
        out.value = static_cast<float>(value->integer());
        break;
      // Triggers have already returned, so this is the float case. Exact equality is refused,
      // since rounding makes it unreliable for computed values.
      default:
        if (out.op != AnimCondition::Op::Greater && out.op != AnimCondition::Op::Less)
          j.fail("float \"" + name + "\": expected \"greater\" or \"less\"");
        out.value = value->number();
        break;
    }
    return out;
  }

  // `field` is the state's "clip"; `state` the state, for the messages of the clip file.
  std::shared_ptr<const AnimClip> clipFile(const Value& field, const Value& state) {
    const std::string& name = field.string();
    // States naming the same clip share one object, and its file is read once per controller.
    // Names get into the map after passing validName, so the lookup may come before that check.
    if (auto it = clips_.find(name); it != clips_.end()) return it->second;
    const std::string file = folder_ + "/" + name + ".json";
    if (!validName(name)) field.fail("\"" + name + "\" is not a file name of " + folder_);
    std::string why;
    const auto text = files::readAll(file, files::kMaxContentFileBytes, &why);
    if (!text) field.fail(file + " " + why);
    try {
      const content::Document doc = content::Document::open(file, *text, kClipFormat);
      auto clip = parseClipBody(doc.root(), name, false);
      // Stored only after the whole clip has been read, so a clip that fails leaves no entry.
      clips_.emplace(name, clip);
      return clip;
    } catch (const content::Error& e) {
      // Raises the error again under the state and the clip name; otherwise the message would not
      // say which state asked for the clip.
      state.in("clip \"" + name + "\"").fail(e.message);
    }
  }

  std::string folder_, name_, file_;
  // Keyed by the name as written in the state. The clips outlive this map through the shared
  // pointers held by the states.
  std::map<std::string, std::shared_ptr<const AnimClip>> clips_;
};

}  // namespace

std::shared_ptr<const AnimController> AnimFile::loadController(const std::string& folder,
                                                               const std::string& name, std::string& error) {
  try {
    auto c = ControllerReader(folder, name).read();
    // Cleared only on success, so a message left from an earlier call does not stay beside a valid
    // result.
    error.clear();
    return c;
  } catch (const content::Error& e) {
    error = e.message;
    return nullptr;
  }
}

std::shared_ptr<const AnimClip> AnimFile::parseClip(const std::string& file, const std::string& text,
                                                    std::string& error) {
  try {
    const content::Document doc = content::Document::open(file, text, kClipFormat);
    // Nothing is read from disk here: `file` serves as the label in messages and as the clip's
    // name, and the content comes from `text`.
    auto clip = parseClipBody(doc.root(), file, false);
    error.clear();
    return clip;
  } catch (const content::Error& e) {
    error = e.message;
    return nullptr;
  }
}

}  // namespace eng
