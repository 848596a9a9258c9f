/*
 * Checks a shooter's set-up and runs its fire. startFiring stores the components and the level
 * bounds, then repeats CompruebaDisparar; when that check passes, it sets `disparando` and starts
 * Disparar, which calls makeShot once or for a whole burst. After a burst TiempoDescanso keeps
 * `disparando` set through the rest, so the check starts nothing meanwhile. Derived classes decide
 * through mayFire whether to fire and through aimFrom in which direction.
 */
#include "game/hazards/Shooter.hpp"

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/content/scene_file.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/body.hpp"
#include "engine/physics/collider.hpp"
#include "game/hazards/AnimatorCheck.hpp"
#include "game/hazards/BolaDisparoController.hpp"
#include "game/hazards/EnemyWakeArea.hpp"
#include "game/hazards/InterruptorAzulColliderController.hpp"
#include "game/hazards/InterruptorColliderController.hpp"
#include "game/hazards/InterruptorColliderUnaVezController.hpp"
#include "game/hazards/InterruptorRojoColliderController.hpp"
#include "game/player/PlayerController.hpp"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr float kDegreesPerRadian = 57.29578f;

// Visits the parent before its children; the level check relies on this fixed order to pick one
// first shooter.
void visitTree(const eng::Object& o, const std::function<void(const eng::Object&)>& f) {
  f(o);
  for (const eng::Object* hijo : o.children()) visitTree(*hijo, f);
}

// A new touch area class has to be added here, or an untagged one would be counted as a catch wall
// instead of being reported.
bool isTouchArea(const eng::Object& o) {
  return o.getBehaviour<AreaPeseguirController>() || o.getBehaviour<AreaPeseguirTiradorController>() ||
         o.getBehaviour<InterruptorColliderController>() ||
         o.getBehaviour<InterruptorColliderUnaVezController>() ||
         o.getBehaviour<InterruptorAzulColliderController>() ||
         o.getBehaviour<InterruptorRojoColliderController>();
}

// A level that holds shooters: untagged catch walls must close a ring outside the deadly bounds
// (shots fly through "Limites"), and no touch area may be untagged (it would end the shots).
void checkShooterLevel(const Shooter& t, eng::ContractReport& r) {
  const eng::Object* primero = nullptr;
  Aabb mortal;
  std::vector<Aabb> muros;
  for (const eng::Object* raiz : r.sceneRoots())
    visitTree(*raiz, [&](const eng::Object& o) {
      if (!primero && o.getBehaviour<Shooter>()) primero = &o;
      for (const eng::Collider* c : o.getBehaviours<eng::Collider>()) {
        if (o.compareTag("Limites")) mortal = merge(mortal, boxOf(*c));
        if (o.compareTag("Untagged") && !isTouchArea(o)) muros.push_back(boxOf(*c));
      }
      if (isTouchArea(o) && o.compareTag("Untagged"))
        r.fail(o,
               "in a level with shooters a touch area must carry a tag other than \"Untagged\", or it stops "
               "the shots");
    });
  if (primero != &t.object()) return;  // the level is checked once, by its first shooter
  const eng::Object& o = t.object();
  if (!mortal.valid) {
    r.fail(o,
           "a level with shooters needs its deadly bounds (colliders tagged \"Limites\") and catch walls "
           "outside them");
    return;
  }
  // A wall belongs to a side only if it lies wholly beyond that edge, touching allowed. With
  // bounds from x -10 to 10, a wall from -12 to -10 is a left wall, while one from -11 to -9 is
  // neither left nor right.
  std::vector<Aabb> izq, der, abajo, arriba;
  for (const Aabb& m : muros) {
    if (m.max.x <= mortal.min.x) izq.push_back(m);
    if (m.min.x >= mortal.max.x) der.push_back(m);
    if (m.max.y <= mortal.min.y) abajo.push_back(m);
    if (m.min.y >= mortal.max.y) arriba.push_back(m);
  }
  // Closed: left and right walls reach from the bottom wall to the top one, and those reach from
  // the left wall to the right one.
  bool cerrado = false;
  // One wall per side must close the ring: two stacked pieces on the left do not add up. If a side
  // has no wall, no combination is tried and `cerrado` stays false.
  for (const Aabb& a : abajo)
    for (const Aabb& b : arriba)
      for (const Aabb& i : izq)
        for (const Aabb& d : der)
          cerrado = cerrado ||
                    (i.min.y <= a.max.y && i.max.y >= b.min.y && d.min.y <= a.max.y && d.max.y >= b.min.y &&
                     a.min.x <= i.max.x && a.max.x >= d.min.x && b.min.x <= i.max.x && b.max.x >= d.min.x);
  if (!cerrado) {
    // Stays empty when each side has a wall, which means the fault is at a corner; with no right
    // and no top wall it reads "right, top".
    std::string falta;
    const std::pair<const char*, const std::vector<Aabb>*> lados[] = {
        {"left", &izq}, {"right", &der}, {"bottom", &abajo}, {"top", &arriba}};
    for (const auto& lado : lados)
      if (lado.second->empty()) falta += std::string(falta.empty() ? "" : ", ") + lado.first;
    r.fail(o, "a level with shooters must be enclosed by untagged catch walls outside its deadly bounds (" +
                  (falta.empty() ? std::string("they leave a gap at a corner") : "none on the " + falta) +
                  "), or missed shots fly on");
  }
}

}  // namespace

void Shooter::checkLayout(const Shooter& t, eng::ContractReport& r) {
  const eng::Object& o = t.object();
  const std::string clase = t.type().name;
  if (!o.child(0)) r.fail(o, clase + " needs its muzzle as child 0");
  if (!o.getBehaviour<eng::AudioSource>()) r.fail(o, clase + " needs an AudioSource with the shooting sound");
  if (const auto* anim = o.getBehaviour<eng::Animator>()) {
    checkAnimatorParameter(t.world(), o, *anim, "the shooter's", "trigger", kFireTrigger,
                           eng::AnimParamType::Trigger, r);
  } else {
    r.fail(o, clase + " needs an Animator with the trigger \"Disparar\"");
  }
  if (t.cadenciaDisparo <= 0) r.fail(o, clase + ": cadenciaDisparo must be above 0");
  if (t.DisparosMax < t.DisparosMin) r.fail(o, clase + ": DisparosMax must not be below DisparosMin");
  if (t.tiempoDescansoMax < t.tiempoDescansoMin)
    r.fail(o, clase + ": tiempoDescansoMax must not be below tiempoDescansoMin");
  // Covers the shooter's own object and all its descendants. Touch areas are left out because the
  // level check reports those itself.
  visitTree(o, [&](const eng::Object& x) {
    if (x.getBehaviour<eng::Collider>() && x.compareTag("Untagged") && !isTouchArea(x))
      r.fail(x,
             "a shooter's colliders must not be tagged \"Untagged\": its shots start inside it and would end "
             "there");
  });
  if (t._bola.empty()) {
    r.fail(o, clase + ": _bola must name the shot template");
  } else if (const eng::Object* bola = t._bola.object.get()) {
    BolaDisparoController::checkShotTemplate(*bola, r);
  } else {
    // A prefab template has no object to inspect yet, so it is built here and held to the same
    // rules as an object template.
    eng::SceneFile archivo(t.world());
    std::string error;
    const eng::BuiltObjects hecha = archivo.buildPrefab(t._bola.prefab, error);
    if (hecha.root)
      BolaDisparoController::checkShotTemplate(*hecha.root, r);
    else
      r.fail(o, clase + ": _bola: " + error);
  }
  if (r.checkingScene()) checkShooterLevel(t, r);
}

void Shooter::startFiring(float primera) {
  findPlayer();
  _sonido = object().getBehaviour<eng::AudioSource>();
  _anim = object().getBehaviour<eng::Animator>();
  bounds = BolaDisparoController::levelBounds(world());
  // The call goes by name and must match the one describeCommon registers.
  invokeRepeating("CompruebaDisparar", primera, std::max(cadenciaDisparo, time().fixedDeltaTime()));
}

void Shooter::findPlayer() {
  if (!_player) _player = world().findByType<PlayerController>();
}

void Shooter::CompruebaDisparar() {
  findPlayer();
  const PlayerController* jugador = _player.get();
  if (!jugador || !mayFire(*jugador)) return;
  // With `alturaArea` 10 and the shooter at y 12, a player at y 2.5 gives 9.5 and passes, while
  // one at y 2 gives 10 and does not.
  const float dy = object().position().y - jugador->object().position().y;
  if (!(-alturaArea < dy && dy < alturaArea)) return;
  if (disparando) return;
  // Set before the routine starts, because a continuous shot clears it inside Disparar; setting it
  // afterwards could leave it true with nothing to clear it.
  disparando = true;
  startRoutine(Disparar());
}

eng::Routine Shooter::Disparar() {
  if (eng::AudioSource* sonido = _sonido.get()) sonido->play();
  // Clears the flag right after its single shot, so the pace comes from the repeating check alone
  // and no rest follows.
  if (disparoContinuo) {
    makeShot();
    disparando = false;
    co_await eng::WaitFrame{};
    co_return;
  }
  // Limits of 2 and 5 give 2, 3 or 4 shots. With both at 0 the loop is skipped and the rest starts
  // at once.
  const int n = world().random().wholeNumber(DisparosMin, DisparosMax);
  for (int i = 0; i < n; ++i) {
    makeShot();
    co_await eng::WaitRealSeconds{cadenciaDisparo};
  }
  // The last shot is also followed by the cadence wait: 3 shots at cadence 1 and a rest of 2 keep
  // `disparando` set for about 5 real seconds.
  startRoutine(TiempoDescanso());
  co_await eng::WaitFrame{};
}

eng::Routine Shooter::TiempoDescanso() {
  const int descanso = world().random().wholeNumber(tiempoDescansoMin, tiempoDescansoMax);
  co_await eng::WaitRealSeconds{static_cast<double>(descanso)};
  disparando = false;
}

void Shooter::makeShot() {
  if (eng::Animator* anim = _anim.get()) anim->setTrigger(kFireTrigger);
  const eng::Object* boca = object().child(0);
  // Read again for each shot, so a burst follows a moving player; if the player is gone, the shot
  // is skipped but the burst goes on counting.
  const PlayerController* jugador = _player.get();
  if (!boca || !jugador || _bola.empty()) return;
  const eng::Vec3 m = boca->position();
  // Made where it starts rather than at the origin and moved: nothing steps in between.
  eng::Object* bola = world().instantiate(_bola, {m.x, m.y - kBelowMuzzle, m.z});
  if (!bola) return;
  if (auto* control = bola->getBehaviour<BolaDisparoController>()) control->setBounds(bounds);
  // The aim is taken into the muzzle's frame, and the push follows that angle in the world.
  const eng::Vec2 v = aimFrom(*boca, *jugador);
  // Turns the aim back by the muzzle's rotation: at 90 degrees an aim of (1, 0) becomes (0, -1).
  const float giro = -boca->rotation() * eng::kDegToRad;
  const eng::Vec2 local{v.x * std::cos(giro) - v.y * std::sin(giro),
                        v.x * std::sin(giro) + v.y * std::cos(giro)};
  // Only the angle is kept, so the length of the aim does not affect speed. Force 200, a step of
  // 0.02 s and mass 1 add 4 units per second.
  const eng::Vec2 u = eng::Vec2::fromAngle(std::atan2(local.y, local.x) * kDegreesPerRadian);
  // A force for one step: the change of velocity it makes over the step.
  if (auto* body = bola->getBehaviour<eng::Body>())
    body->setVelocity(body->velocity() + u * (fuerzaDisparo * time().fixedDeltaTime() / body->mass()));
}
