/*
 * Plays the states of an animation controller on an object, writing sampled clip values into the
 * object, its descendants and their components. Parameters, of whatever type, sit as floats in one
 * list, which the setters fill and the transition conditions read. An update advances the clock,
 * fires the events passed, tries one transition and then writes the current state's tracks.
 * Entering a state resolves its tracks to targets once, so writing needs no lookup by path. Event
 * methods can call back into the animator, so a count of state entries tells the running code when
 * its state was replaced.
 */
#include "engine/anim/animator.hpp"

#include "engine/anim/anim_clip.hpp"
#include "engine/anim/anim_controller.hpp"
#include "engine/anim/anim_system.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace eng {
namespace {

const char* typeName(AnimParamType t) {
  switch (t) {
    case AnimParamType::Bool:
      return "bool";
    case AnimParamType::Int:
      return "int";
    case AnimParamType::Float:
      return "float";
    case AnimParamType::Trigger:
      return "trigger";
  }
  return "?";
}

// An index past the named members falls through to the last one, so offset plus count of a track
// must fit the type.
float& channel(Color& c, int i) { return i == 0 ? c.r : i == 1 ? c.g : i == 2 ? c.b : c.a; }
float& channel(Vec2& v, int i) { return i == 0 ? v.x : v.y; }
float& channel(Vec3& v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }

// Writes the keyed channels into a value; true when that changed it.
template <class V>
bool setChannels(V& value, const AnimTrack& t, const std::array<float, 4>& v) {
  bool changed = false;
  // The keyed values are packed from 0 while the offset shifts only the destination: with offset 1
  // and count 2 on a Vec3, v[0] goes to y, v[1] to z, and x keeps its value.
  for (int i = 0; i < t.count; ++i) {
    float& dst = channel(value, t.offset + i);
    if (dst != v[static_cast<std::size_t>(i)]) {
      dst = v[static_cast<std::size_t>(i)];
      changed = true;
    }
  }
  return changed;
}

// An event's argument in the type its method takes.
MethodArg convertArg(const MethodArg& a, std::size_t want) {
  // The wanted type is given as an index into the variant: 1 for bool, 2 for int, 3 for float.
  // With 0 the argument passes through untouched, as does one that holds no number when a number
  // is wanted.
  if (a.index() == want || want == 0) return a;
  float number = 0;
  if (const bool* b = std::get_if<bool>(&a))
    number = *b ? 1.0f : 0.0f;
  else if (const int* i = std::get_if<int>(&a))
    number = static_cast<float>(*i);
  else if (const float* f = std::get_if<float>(&a))
    number = *f;
  else
    return a;
  switch (want) {
    case 1:
      return number != 0;
    case 2:
      // Halves round away from zero, so 2.5 becomes 3 and -2.5 becomes -3.
      return static_cast<int>(std::lround(number));
    case 3:
      return number;
    default:
      return a;
  }
}

}  // namespace

void Animator::describe(TypeBuilder<Animator>& t) {
  t.field("controller", &Animator::controller)
      .check([](const Animator& a) -> std::string {
        // An empty name passes the check without a load; otherwise the loader's own error text is
        // the result.
        if (a.controller.empty()) return {};
        std::string error;
        a.world().system<AnimSystem>().controller(a.controller, error);
        return error;
      })
      .field("useRealTime", &Animator::useRealTime)
      .method("Play", &Animator::play)
      .contract([](const Animator& a, ContractReport& report) {
        // Every track of every state must find its target in the authored object.
        if (a.controller.empty()) return;
        std::string error;
        const auto c = a.world().system<AnimSystem>().controller(a.controller, error);
        if (!c) return;  // the loader has said what is wrong with the file
        for (const AnimState& s : c->states) {
          if (!s.clip) continue;
          for (const AnimTrack& t : s.clip->tracks) {
            const std::string where = "component Animator, controller \"" + a.controller + "\", state \"" +
                                      s.name + "\", track \"" + t.property + "\": ";
            // Resolves paths by the same rule as bind(), an empty path meaning the object itself,
            // so the two must change together.
            const Object* target = t.path.empty() ? &a.object() : a.object().find(t.path);
            if (!target) {
              report.fail(a.object(), where + "no child \"" + t.path + "\"");
              continue;
            }
            // The other targets are properties of the object itself, so finding the object is
            // enough for them.
            if (t.target != AnimTrack::Target::Field) continue;
            const auto& cs = target->components();
            if (std::none_of(cs.begin(), cs.end(),
                             [&](const auto& comp) { return comp->type().name == t.component; }))
              report.fail(a.object(), where + "no " + t.component + " on " + target->path());
          }
        }
      });
}
ENGINE_REGISTER_TYPE(Animator);

// Parameter values and the load result carry over, but the playing state, clock, bindings and
// reported keys do not. Bindings point at targets found from the source object, so the copy has to
// resolve its own by entering a state.
Animator::Animator(const Animator& other)
    : Component(other),
      controller(other.controller),
      useRealTime(other.useRealTime),
      ctrl_(other.ctrl_),
      loadedName_(other.loadedName_),
      loadFailed_(other.loadFailed_),
      values_(other.values_) {}

void Animator::onEnable() { world().system<AnimSystem>().add(*this); }
void Animator::onDisable() { world().system<AnimSystem>().remove(*this); }

// Repeats are judged by the key alone, per animator: a second message under a known key is dropped
// even if its text differs. This keeps a fault met on every update from flooding the log.
void Animator::reportOnce(const std::string& key, const std::string& message) {
  if (std::find(reported_.begin(), reported_.end(), key) != reported_.end()) return;
  reported_.push_back(key);
  logError("Animator of ", object().path(), ": ", message);
}

bool Animator::ensureLoaded() {
  // Success and failure are both remembered under the controller's name, so a failed load is tried
  // again only once the name changes.
  if (ctrl_ && loadedName_ == controller) return true;
  if (loadFailed_ && loadedName_ == controller) return false;
  loadedName_ = controller;
  ctrl_.reset();
  // With no current state, the next update enters the new controller's default state; an old index
  // would refer to another controller's list.
  state_ = -1;
  bindings_.clear();
  if (controller.empty()) {
    loadFailed_ = true;
    reportOnce("controller", "no controller is set");
    return false;
  }
  std::string error;
  ctrl_ = world().system<AnimSystem>().controller(controller, error);
  loadFailed_ = !ctrl_;
  if (!ctrl_) {
    reportOnce("controller:" + controller, error + "; it stays still");
    return false;
  }
  // Values set before the controller was loaded are kept only when their count still matches.
  if (values_.size() != ctrl_->params.size()) {
    // The values run parallel to the controller's parameters, so an index from param() serves for
    // both lists.
    values_.clear();
    for (const AnimParam& p : ctrl_->params) values_.push_back(p.defaultValue);
  }
  return true;
}

// Returns the parameter's index, or -1 after reporting an unknown name or a different type. Types
// must match exactly: setFloat on an int parameter does nothing. Loading here lets callers set
// parameters before the first update.
int Animator::param(std::string_view name, AnimParamType type, const char* call) {
  if (!ensureLoaded()) return -1;
  const int i = ctrl_->findParam(name);
  if (i < 0) {
    reportOnce(std::string("param:") + std::string(name),
               std::string(call) + "(\"" + std::string(name) + "\"): controller \"" + ctrl_->name +
                   "\" has no such parameter; the call does nothing");
    return -1;
  }
  const AnimParamType actual = ctrl_->params[static_cast<std::size_t>(i)].type;
  if (actual != type) {
    reportOnce(std::string("type:") + std::string(name),
               std::string(call) + "(\"" + std::string(name) + "\"): the parameter is a " + typeName(actual) +
                   ", not a " + typeName(type) + "; the call does nothing");
    return -1;
  }
  return i;
}

void Animator::setBool(std::string_view name, bool value) {
  if (const int i = param(name, AnimParamType::Bool, "setBool"); i >= 0)
    values_[static_cast<std::size_t>(i)] = value;
}
bool Animator::getBool(std::string_view name) {
  const int i = param(name, AnimParamType::Bool, "getBool");
  return i >= 0 && values_[static_cast<std::size_t>(i)] != 0;
}
void Animator::setInt(std::string_view name, int value) {
  if (const int i = param(name, AnimParamType::Int, "setInt"); i >= 0)
    values_[static_cast<std::size_t>(i)] = static_cast<float>(value);
}
int Animator::getInt(std::string_view name) {
  const int i = param(name, AnimParamType::Int, "getInt");
  return i >= 0 ? static_cast<int>(values_[static_cast<std::size_t>(i)]) : 0;
}
void Animator::setFloat(std::string_view name, float value) {
  // NaN must stay out of the values: it would fail every equals, greater and less condition yet
  // pass every not-equals one.
  if (!std::isfinite(value)) {
    reportOnce(
        std::string("nan:") + std::string(name),
        "setFloat(\"" + std::string(name) + "\"): the value is not a finite number; the call does nothing");
    return;
  }
  if (const int i = param(name, AnimParamType::Float, "setFloat"); i >= 0)
    values_[static_cast<std::size_t>(i)] = value;
}
float Animator::getFloat(std::string_view name) {
  const int i = param(name, AnimParamType::Float, "getFloat");
  return i >= 0 ? values_[static_cast<std::size_t>(i)] : 0.0f;
}
// The trigger stays set across updates until a transition that tests it is taken or resetTrigger
// clears it.
void Animator::setTrigger(std::string_view name) {
  if (const int i = param(name, AnimParamType::Trigger, "setTrigger"); i >= 0)
    values_[static_cast<std::size_t>(i)] = 1;
}
void Animator::resetTrigger(std::string_view name) {
  if (const int i = param(name, AnimParamType::Trigger, "resetTrigger"); i >= 0)
    values_[static_cast<std::size_t>(i)] = 0;
}

const std::string& Animator::currentState() {
  // Static because the function returns a reference, which must outlive the call.
  static const std::string none;
  if (!ensureLoaded()) return none;
  // Before the first update no state is entered yet, so the default one, where playback will
  // start, is named.
  const int s = state_ >= 0 ? state_ : ctrl_->defaultState;
  return ctrl_->states[static_cast<std::size_t>(s)].name;
}

// Switches at once, without looking at conditions or clearing triggers, and restarts the state if
// it is already the current one. The new pose is written by the next update.
void Animator::play(const std::string& state) {
  if (!ensureLoaded()) return;
  const int s = ctrl_->findState(state);
  if (s < 0) {
    logError("Animator of ", object().path(), ": play(\"", state, "\"): controller \"", ctrl_->name,
             "\" has no such state; it stays in \"", currentState(), "\"");
    return;
  }
  enter(s);
}

void Animator::enter(int state) {
  state_ = state;
  time_ = 0;
  // A value of -1 marks the state as fresh: events at time 0 are still due and the clock must not
  // advance yet.
  eventsDoneTo_ = -1;
  // Callers compare this count rather than the state index, since re-entering the same state also
  // makes their work stale.
  ++entries_;
  bind();
}

void Animator::bind() {
  bindings_.clear();
  const AnimClip* clip = ctrl_->states[static_cast<std::size_t>(state_)].clip.get();
  if (!clip) return;
  for (const AnimTrack& t : clip->tracks) {
    Binding b;
    Object* target = t.path.empty() ? &object() : object().find(t.path);
    auto where = [&] { return "clip \"" + clip->name + "\", track \"" + t.property + "\""; };
    if (!target) {
      reportOnce("path:" + clip->name + t.path,
                 where() + ": no child \"" + t.path + "\"; the track is skipped");
    } else if (t.target == AnimTrack::Target::Field) {
      for (const auto& c : target->components())
        if (!c->destroyed() && c->type().name == t.component) {
          b.component = c;
          b.ok = true;
          break;
        }
      if (!b.ok)
        reportOnce("comp:" + clip->name + t.path + t.component,
                   where() + ": no " + t.component + " on " + target->path() + "; the track is skipped");
    } else {
      // Tracks on the object's own properties need no component.
      b.ok = true;
    }
    b.target = target;
    // Unresolved tracks are stored too, with ok left false, because apply() pairs bindings with
    // tracks by index.
    bindings_.push_back(std::move(b));
  }
}

void Animator::write(const AnimTrack& t, Binding& b, const std::array<float, 4>& v) {
  // The target or its component may have gone since bind() ran, so both are looked up again before
  // each write.
  Object* o = b.target.get();
  if (!o) return;
  switch (t.target) {
    case AnimTrack::Target::LocalPosition: {
      // Starts from the current value so that channels without keys keep what other code gave
      // them; the setter runs only on a real difference.
      Vec3 p = o->localPosition();
      if (setChannels(p, t, v)) o->setLocalPosition(p);
      return;
    }
    case AnimTrack::Target::LocalScale: {
      Vec3 s = o->localScale();
      if (setChannels(s, t, v)) o->setLocalScale(s);
      return;
    }
    case AnimTrack::Target::Rotation:
      if (o->localRotation() != v[0]) o->setLocalRotation(v[0]);
      return;
    case AnimTrack::Target::Active:
      if (o->activeSelf() != (v[0] != 0)) o->setActive(v[0] != 0);
      return;
    case AnimTrack::Target::Field:
      break;
  }
  const std::shared_ptr<Component> c = b.component.lock();
  if (!c || c->destroyed()) return;
  // Each visitor stores the new value and compares it with the old one that exchange returns, so
  // the field's change hook runs only when something differs. Ints compare after rounding: 2.6
  // sampled over a stored 3 counts as no change.
  const bool changed =
      t.field->visit(*c, FieldVisitor{[&](float& f) { return std::exchange(f, v[0]) != v[0]; },
                                      [&](int& i) {
                                        const int n = static_cast<int>(std::lround(v[0]));
                                        return std::exchange(i, n) != n;
                                      },
                                      [&](bool& f) { return std::exchange(f, v[0] != 0) != (v[0] != 0); },
                                      [&](Color& f) { return setChannels(f, t, v); },
                                      [&](Vec2& f) { return setChannels(f, t, v); },
                                      [&](Vec3& f) { return setChannels(f, t, v); },
                                      // The clip reader takes tracks only of the kinds above.
                                      [](auto&) { return false; }});
  if (changed && t.field->changed) t.field->changed(*c);
}

void Animator::apply() {
  const AnimClip* clip = ctrl_->states[static_cast<std::size_t>(state_)].clip.get();
  if (!clip) return;
  const float at = clip->clipTime(time_);
  for (std::size_t i = 0; i < clip->tracks.size() && i < bindings_.size(); ++i)
    if (bindings_[i].ok) write(clip->tracks[i], bindings_[i], clip->tracks[i].sample(at));
}

void Animator::fireEvents(float from, float to) {
  const AnimClip* clip = ctrl_->states[static_cast<std::size_t>(state_)].clip.get();
  if (!clip || clip->events.empty()) return;
  const std::uint64_t entry = entries_;
  auto fire = [&](const AnimEvent& e) {
    bool any = false;
    const auto components = object().components();  // a call may add or remove components
    for (const auto& c : components) {
      if (c->destroyed()) continue;
      const MethodInfo* m = c->type().method(e.method);
      if (!m) continue;
      any = true;
      m->call(*c, convertArg(e.arg, m->argIndex));
      // The method may have called play(); the remaining components then no longer get the old
      // state's event.
      if (entries_ != entry || !ctrl_) return;
    }
    if (!any)
      reportOnce("event:" + clip->name + e.method, "clip \"" + clip->name + "\", event \"" + e.method +
                                                       "\": no component of this object has that method");
  };
  // Events in (from, to]; `from` < 0 also takes those at 0. A looping clip repeats them every length:
  // at each wrap the events at its end fire, then those at its start.
  if (!clip->loop) {
    for (const AnimEvent& e : clip->events) {
      // Stopping at the first later event relies on the clip's events being in ascending time.
      if (e.time > to) break;
      if (e.time > from || (from < 0 && e.time == 0)) {
        fire(e);
        if (entries_ != entry) return;
      }
    }
    return;
  }
  const float len = clip->length;
  // Finds the play-throughs the span touches. With length 2, from 1.5 and to 4.5, these are 0 to
  // 2: an event at 0.5 fires at 2.5 and 4.5, and one at 1.75 fires at 1.75 and 3.75.
  const auto first = static_cast<long>(std::floor(std::max(from, 0.0f) / len));
  const auto last = static_cast<long>(std::floor(to / len));
  for (long k = first; k <= last; ++k)
    for (const AnimEvent& e : clip->events) {
      const float at = static_cast<float>(k) * len + e.time;
      if (at > to) continue;
      if (at > from || (from < 0 && at == 0)) {
        fire(e);
        if (entries_ != entry) return;
      }
    }
}

bool Animator::tryTransition() {
  const AnimClip* clip = ctrl_->states[static_cast<std::size_t>(state_)].clip.get();
  const float length = clip ? clip->length : 0.0f;
  for (int pass = 0; pass < 2; ++pass)
    for (const AnimTransition& t : ctrl_->transitions) {
      // The first pass takes transitions from any state (from is -1), skipping those into the
      // current state, which would otherwise restart it again and again. The second takes those
      // leaving the current state. Within a pass, list order decides.
      if (pass == 0 ? t.from != -1 || t.to == state_ : t.from != state_) continue;
      // A state without a clip has length 0 and so counts as ended at once.
      if (t.afterClipEnd && time_ < length) continue;
      // A transition without conditions holds as it stands.
      bool holds = true;
      for (const AnimCondition& c : t.conditions) {
        const float v = values_[static_cast<std::size_t>(c.param)];
        switch (c.op) {
          case AnimCondition::Op::Equals:
            holds = v == c.value;
            break;
          case AnimCondition::Op::NotEquals:
            holds = v != c.value;
            break;
          case AnimCondition::Op::Greater:
            holds = v > c.value;
            break;
          case AnimCondition::Op::Less:
            holds = v < c.value;
            break;
          case AnimCondition::Op::Set:
            holds = v != 0;
            break;
        }
        if (!holds) break;
      }
      if (!holds) continue;
      // Triggers are used up only once all conditions hold, so a transition that fails on another
      // condition leaves them set.
      for (const AnimCondition& c : t.conditions)
        if (c.op == AnimCondition::Op::Set) values_[static_cast<std::size_t>(c.param)] = 0;
      // Must come before enter(), which replaces the state, clock and bindings this write depends
      // on.
      apply();  // the state being left reaches its values at its final time
      enter(t.to);
      return true;
    }
  return false;
}

void Animator::update(float dt) {
  if (!ensureLoaded()) return;
  if (state_ < 0) enter(ctrl_->defaultState);
  // A state entered since the last update stays at 0 for this one, so its first keys are shown.
  if (eventsDoneTo_ >= 0) time_ += dt * ctrl_->states[static_cast<std::size_t>(state_)].speed;
  const std::uint64_t entry = entries_;
  fireEvents(eventsDoneTo_, time_);
  // If an event method switched the state, the clock and event marks already belong to the new
  // state, so they are left alone and no transition is tried until the next update.
  if (entries_ == entry) {
    eventsDoneTo_ = time_;
    // A looping state keeps its time within its second play-through, so that hours of play do not
    // wear away the precision of the clock.
    const AnimClip* clip = ctrl_->states[static_cast<std::size_t>(state_)].clip.get();
    // Keeping the second play-through rather than the first leaves the time at or above one
    // length, so transitions waiting for the clip's end stay open. With length 2 and time 7, back
    // is 4 and the time becomes 3, the same point in the loop. The event mark moves along, so
    // nothing fires twice.
    if (clip && clip->loop && time_ >= 2 * clip->length) {
      const float back = (std::floor(time_ / clip->length) - 1) * clip->length;
      time_ -= back;
      eventsDoneTo_ = time_;
    }
    if (tryTransition()) {
      const std::uint64_t entered = entries_;
      // Events at time 0 of the state just entered fire in this same update. Marking them done
      // lets the next update advance the clock, unless one of them switched the state again.
      fireEvents(-1, 0);
      if (entries_ == entered) eventsDoneTo_ = 0;
    }
  }
  apply();
}

}  // namespace eng
