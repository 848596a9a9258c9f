/*
 * Moves the player and takes it through death and completion. Touch input only leaves requests:
 * AsignarTocando and CrearDash set a flag and an angle, and the next physics step turns them into
 * velocity, unless the player is dead, done or paused. Each star taken starts a delayed check that
 * completes the part when none is left. Death and completion go on in timed routines, which look
 * up the scene's other objects when they need them and pass over those that are absent.
 */
#include "game/player/PlayerController.hpp"

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/device.hpp"
#include "engine/core/log.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/body.hpp"
#include "engine/physics/circle_collider.hpp"
#include "engine/render/particle_effect.hpp"
#include "engine/render/sprite.hpp"
#include "game/audio/AudioEscenarioController.hpp"
#include "game/flow/DataManager.hpp"
#include "game/flow/GameControl.hpp"
#include "game/hazards/EstrellaController.hpp"
#include "game/hud/GameOverController.hpp"
#include "game/hud/TiempoLevelController.hpp"
#include "game/hud/TutorialDash.hpp"
#include "game/hud/TutorialMoverse.hpp"
#include "game/player/CaraController.hpp"
#include "game/player/CheckBody.hpp"
#include "game/player/TouchController.hpp"

namespace {

// Child indices of the authored player object. The lookups below rely on this order, so a change
// to it must be made in the content too.
enum Hijo : std::size_t {
  kCara = 0,
  kCuerpo = 1,
  kPartiMuerte = 2,
  kPartiEstrella1 = 3,
  kPartiEstrella2 = 4
};

// Gives null for a missing child as well as for a missing component, so one test at the caller
// covers both.
template <class T>
T* en(const eng::Object& o, std::size_t hijo) {
  eng::Object* c = o.child(hijo);
  return c ? c->getBehaviour<T>() : nullptr;
}

void layoutContract(const PlayerController& p, eng::ContractReport& r) {
  const eng::Object& o = p.object();
  if (!o.getBehaviour<eng::Body>()) r.fail(o, "PlayerController needs a Body on its object");
  if (!o.getBehaviour<eng::Sprite>()) r.fail(o, "PlayerController needs the body Sprite on its object");
  if (o.childCount() < 5) {
    r.fail(o, "PlayerController needs 5 children (face, body check, death and two star effects), found " +
                  std::to_string(o.childCount()));
    // The checks below dereference children 0 to 4 without a test, so they may run only when all
    // five exist.
    return;
  }
  const eng::Object& cara = *o.child(kCara);
  if (!cara.getBehaviour<eng::Sprite>() || !cara.getBehaviour<CaraController>() ||
      !cara.getBehaviour<eng::Animator>())
    r.fail(cara, "child 0 of the player must be the face: Sprite, CaraController and Animator");
  const eng::Object& cuerpo = *o.child(kCuerpo);
  if (!cuerpo.getBehaviour<eng::CircleCollider>() || !cuerpo.getBehaviour<CheckBody>())
    r.fail(cuerpo, "child 1 of the player must be the body check: CircleCollider and CheckBody");
  for (std::size_t i : {kPartiMuerte, kPartiEstrella1, kPartiEstrella2})
    if (!o.child(i)->getBehaviour<eng::ParticleEffect>())
      r.fail(*o.child(i), "child " + std::to_string(i) + " of the player must hold a ParticleEffect");
  // A lambda cannot call itself by name, so it gets itself as self to walk the whole subtree. Each
  // object with a collider needs the tag itself, because contact code compares the tag of the
  // collider's own object, not of the player above it.
  auto tags = [&r](auto& self, const eng::Object& x) -> void {
    if (x.getBehaviour<eng::Collider>() && !x.compareTag("Player"))
      r.fail(x, "the player's objects with colliders must be tagged \"Player\", got \"" + x.tag() + "\"");
    for (const eng::Object* c : x.children()) self(self, *c);
  };
  tags(tags, o);
}

}  // namespace

void PlayerController::describe(eng::TypeBuilder<PlayerController>& t) {
  t.method("AsignaInvencible", &PlayerController::AsignaInvencible)
      .method("AsignaMuerto", &PlayerController::AsignaMuerto)
      .method("AsignarNivelCompletado", &PlayerController::AsignarNivelCompletado)
      .method("EstrellaCogida", &PlayerController::EstrellaCogida)
      .method("AsignarPausa", &PlayerController::AsignarPausa)
      .method("CongelarPlayer", &PlayerController::CongelarPlayer)
      .method("DescongelarPlayer", &PlayerController::DescongelarPlayer)
      .method("CrearFrenada", &PlayerController::CrearFrenada)
      .method("ParticulasEstrellaCogida", &PlayerController::ParticulasEstrellaCogida)
      .method("ParticulasEstrellaCogida2", &PlayerController::ParticulasEstrellaCogida2)
      .contract(layoutContract);
}
ENGINE_REGISTER_TYPE(PlayerController);

// ---------------------------------------------------------------- creation and movement

void PlayerController::onCreate() {
  const eng::Object& o = object();
  rb2d = o.getBehaviour<eng::Body>();
  spr = o.getBehaviour<eng::Sprite>();
  caraSpr = en<eng::Sprite>(o, kCara);
  partiMuerte = en<eng::ParticleEffect>(o, kPartiMuerte);
  partiEstrella1 = en<eng::ParticleEffect>(o, kPartiEstrella1);
  partiEstrella2 = en<eng::ParticleEffect>(o, kPartiEstrella2);
}

void PlayerController::onStart() {
  // Converts the authored value in place into the limit that limitarVelocidad uses; a second pass
  // through here would divide it again.
  maxSpeed = maxSpeed / kDivisorMaxSpeed;
  if (auto* touch = world().findByType<TouchController>()) touch->AsignarPlayer(this);
}

// The flag lasts for one physics step, which clears it after the push, so steering goes on only as
// long as this is called again. The angle is shared with CrearDash: the last call before the step
// sets the direction.
void PlayerController::AsignarTocando(float valor) {
  tocando = true;
  angle = valor;
}

void PlayerController::CrearDash(float valor) {
  dash = true;
  angle = valor;
}

void PlayerController::CrearFrenada() {
  if (auto* body = rb2d.get()) body->setVelocity({0, 0});
}

void PlayerController::empujar(eng::Vec2 fuerza) {
  eng::Body* body = rb2d.get();
  if (!body) return;
  const float masa = body->mass() > 0 ? body->mass() : 1.0f;
  // Applies the force over one fixed step as a change of velocity, force * step / mass: 10 for
  // 0.02 s on a mass of 2 adds 0.1. The fallback mass of 1 keeps the division away from 0.
  body->setVelocity(body->velocity() + fuerza * (time().fixedDeltaTime() / masa));
}

void PlayerController::limitarVelocidad() {
  eng::Body* body = rb2d.get();
  if (!body) return;
  const eng::Vec2 v = body->velocity();
  // Shortens the vector and keeps its direction: with a limit of 5, (6, 8) of length 10 becomes
  // (3, 4). Slower motion is left alone.
  if (v.length() > maxSpeed) body->setVelocity(v.normalized() * maxSpeed);
}

void PlayerController::onPhysicsStep() {
  if (muerto || nivelCompletado || pausado) return;
  // dash is the request and dashing marks it as under way, so the push is given once although the
  // dash spans several steps. A request made during a dash is lost when ComprobarDash clears both
  // flags.
  if (dash && !dashing) {
    dashing = true;
    // Stopping first makes the dash start from rest, so neither its direction nor its strength
    // depends on the earlier motion.
    CrearFrenada();
    empujar(eng::Vec2::fromAngle(angle) * (forceDash * 20.0f));
    if (auto* audio = world().findByType<AudioEscenarioController>()) audio->IniciarSonidoPlayerDash();
    startRoutine(ComprobarDash());
    if (auto* hint = world().findByType<TutorialDash>()) hint->object().setActive(false);
  }
  if (tocando) {
    empujar(eng::Vec2::fromAngle(angle) * force);
    limitarVelocidad();
    tocando = false;
    // By class: a search by name walks the whole scene, in every step the finger steers.
    if (auto* hint = world().findByType<TutorialMoverse>()) hint->object().setActive(false);
  }
}

eng::Routine PlayerController::ComprobarDash() {
  for (int i = 0; i < kImagenesDash; ++i) {
    // One afterimage follows each of the equal waits, so the loop also times the dash, which ends
    // with the last image.
    co_await eng::WaitRealSeconds{kDuracionDash / kImagenesDash};
    AnimacionDash();
  }
  dash = false;
  dashing = false;
  // The dash push is given without a limit, so any speed still above maxSpeed is cut here.
  // Steering during the dash cuts it sooner, in the physics step.
  limitarVelocidad();
}

// Leaves a faint copy of the body and face where the player is now. The body copy has no parent,
// so it does not follow the player, and the face copy hangs below it.
void PlayerController::AnimacionDash() {
  eng::Sprite* cuerpo = spr.get();
  eng::Sprite* cara = caraSpr.get();
  eng::Object* caraObj = object().child(kCara);
  if (!cuerpo || !cara || !caraObj) return;
  const eng::Color blanco{1, 1, 1, kAlphaImagenDash};
  auto fantasma = [&](const eng::Sprite& origen, const char* nombre, eng::Object* padre) -> eng::Object& {
    eng::Object& o = world().createObject(nombre, padre);
    auto& s = o.addComponent<eng::Sprite>();
    s.shape = origen.shape;
    s.sortingLayer = origen.sortingLayer;
    s.order = origen.order;
    s.color = blanco;
    return o;
  };
  eng::Object& img = fantasma(*cuerpo, "ImagenDash", nullptr);
  eng::Object& caraImg = fantasma(*cara, "CaraDash", &img);
  // The body copy is placed and scaled before the face copy, because moving a parent afterwards
  // would carry its child away from the position it was given.
  img.setPosition(object().position());
  img.setLocalScale(object().localScale());
  caraImg.setPosition(caraObj->position());
  caraImg.setLocalScale(caraObj->localScale());
  // The routine gets object refs instead of the C++ references above, since the copies may be gone
  // by the time it resumes.
  startRoutine(imagenDashInvisible(img.ref(), caraImg.ref()));
}

eng::Routine PlayerController::imagenDashInvisible(eng::ObjectRef imgDash, eng::ObjectRef caraDash) {
  auto sprite = [](const eng::ObjectRef& r) { return r ? r->getBehaviour<eng::Sprite>() : nullptr; };
  // The captured parameters are held in the coroutine's own frame, so they stay valid across its
  // waits. Each ref is tested separately, as one copy may be gone without the other.
  auto destruir = [this, &imgDash, &caraDash] {
    if (imgDash) world().destroy(*imgDash);
    if (caraDash) world().destroy(*caraDash);
  };
  if (!sprite(imgDash) || !sprite(caraDash)) {
    destruir();
    co_return;
  }
  // The sprites are looked up again in each round because they may vanish during the wait. The
  // body's alpha decides for both: they start equal and lose the same amount, so a start of 0.5
  // and a step of 0.25 would end after two rounds.
  while (sprite(imgDash) && sprite(caraDash) && sprite(imgDash)->color.a > 0) {
    for (eng::Sprite* s : {sprite(imgDash), sprite(caraDash)}) s->color.a -= kPasoDesvanecer;
    co_await eng::WaitRealSeconds{kEsperaDesvanecer};
  }
  destruir();
}

// Takes the player out of the simulation: the body no longer reacts to forces, the body check
// makes no contacts and the face stands still. DescongelarPlayer reverses the three settings but
// does not bring back the old velocity.
void PlayerController::CongelarPlayer() {
  if (auto* body = rb2d.get()) {
    body->setBodyType(eng::BodyType::Kinematic);
    body->setVelocity({0, 0});
  }
  if (auto* col = en<eng::CircleCollider>(object(), kCuerpo)) col->setEnabled(false);
  if (CaraController* c = cara()) c->setEnabled(false);
}

void PlayerController::DescongelarPlayer() {
  if (auto* body = rb2d.get()) body->setBodyType(eng::BodyType::Dynamic);
  if (auto* col = en<eng::CircleCollider>(object(), kCuerpo)) col->setEnabled(true);
  if (CaraController* c = cara()) c->setEnabled(true);
}

CaraController* PlayerController::cara() const { return en<CaraController>(object(), kCara); }

// ---------------------------------------------------------------- death

void PlayerController::AsignaMuerto(bool valor) {
  // One death is one attempt; a completed part cannot be lost any more.
  if (valor && (muerto || nivelCompletado)) return;
  muerto = valor;
  // A call with false only clears the flag, after which the player can be killed again.
  if (!valor) return;
  if (auto* datos = world().findByType<DataManager>()) datos->AsignarMuerto(true);
  CrearFrenada();
  startRoutine(IniciarMorir());
}

eng::Routine PlayerController::IniciarMorir() {
  if (auto* audio = world().findByType<AudioEscenarioController>()) audio->IniciarSonidoPlayerMuerto();
  // The sound switch in the options silences everything through the master volume; it stills the
  // phone's buzz too.
  if (world().system<eng::AudioSystem>().masterVolume() > 0) world().device().vibrate(kVibracionMuerteMs);
  if (auto* tiempo = world().findByType<TiempoLevelController>()) tiempo->PararTiempo();
  if (auto* datos = world().findByType<DataManager>()) datos->SumarIntentos(1);
  // The player is hidden by alpha alone and its object stays active, as the death effect on child
  // 2 has yet to play.
  for (auto* s : {spr.get(), caraSpr.get()})
    if (s) s->color.a = 0;
  // CheckBody destroys this collider itself before it reports a death; a death reported from
  // elsewhere may still find it here, and it must make no more contacts.
  if (auto* col = en<eng::CircleCollider>(object(), kCuerpo)) col->setEnabled(false);
  if (auto* p = partiMuerte.get()) p->play();
  co_await eng::WaitRealSeconds{0.9};
  if (auto* gameOver = world().findByType<GameOverController>()) gameOver->IniciarGameOver();
}

// ---------------------------------------------------------------- stars and completion

void PlayerController::EstrellaCogida() { startRoutine(CompruebaNivelCompletado()); }

// Decides after a short wait whether the star was the last one. Children without an
// EstrellaController do not count as stars, so a holder with none left to take completes the part.
// Without an object named Estrellas nothing happens.
eng::Routine PlayerController::CompruebaNivelCompletado() {
  co_await eng::WaitRealSeconds{0.01};
  if (eng::Object* estrellas = world().findByName("Estrellas")) {
    bool quedan = false;
    for (eng::Object* e : estrellas->children()) {
      auto* estrella = e->getBehaviour<EstrellaController>();
      if (estrella && !estrella->DevuelveEstrellaCogida()) quedan = true;
    }
    if (quedan) {
      ParticulasEstrellaCogida2();
      if (CaraController* c = cara()) c->AsignarCaraEstrellaCogida();
    } else if (!nivelCompletado && !muerto) {
      // Two stars taken close together start two checks that may both find none left; the test of
      // nivelCompletado lets only the first one through. A player that died during the wait does
      // not complete the part.
      AsignarNivelCompletado(false);
      if (eng::Object* cuerpo = object().child(kCuerpo)) cuerpo->setActive(false);
    }
  }
  co_await eng::WaitFrame{};
}

// The argument has no effect: CompruebaNivelCompletado passes false, and the part is completed all
// the same.
void PlayerController::AsignarNivelCompletado(bool) {
  if (nivelCompletado) return;
  nivelCompletado = true;
  if (auto* body = rb2d.get()) {
    body->setVelocity({0, 0});
    // A kinematic body does not react to forces, so the finished player stays in place while the
    // next routine waits.
    body->setBodyType(eng::BodyType::Kinematic);
  }
  if (auto* tiempo = world().findByType<TiempoLevelController>()) tiempo->PararTiempo();
  ParticulasEstrellaCogida();
  auto* control = world().findByType<GameControl>();
  if (!control) {
    eng::logError(object().path(), ": the part is complete but the scene holds no GameControl to go on with");
    return;
  }
  // With 3 parts, parts 1 and 2 lead to the next part and part 3 to the completion screen. A level
  // with fewer than 2 parts goes straight to that screen.
  if (control->numeroPartes >= 2 && control->parte < control->numeroPartes)
    startRoutine(CargarSiguienteNivel());
  else
    startRoutine(IniciarNivelCompletado());
}

void PlayerController::ParticulasEstrellaCogida() {
  if (auto* p = partiEstrella1.get()) p->play();
}

void PlayerController::ParticulasEstrellaCogida2() {
  if (auto* p = partiEstrella2.get()) p->play();
}

eng::Routine PlayerController::CargarSiguienteNivel() {
  if (CaraController* c = cara()) c->AsignarCaraNivelCompletado(true);
  auto* datos = world().findByType<DataManager>();
  auto* tiempo = world().findByType<TiempoLevelController>();
  // The clock was stopped in AsignarNivelCompletado, so these values are the time at completion.
  // They are stored before the wait, ahead of the scene change.
  if (datos && tiempo) {
    datos->AsignarTiempoCambioParteMiliS(tiempo->DevuelveMiliS());
    datos->AsignarTiempoCambioParteSeconds(tiempo->DevuelveSeconds());
    datos->AsignarTiempoCambioParteMinutes(tiempo->DevuelveMinutes());
  }
  co_await eng::WaitRealSeconds{0.5};
  // Looked up only after the wait, so no pointer is kept across it. The fade is started on
  // GameControl and therefore runs as its routine, not as the player's.
  if (auto* control = world().findByType<GameControl>()) {
    control->levelName = control->SiguienteLevelName;
    control->startRoutine(control->FadingNextLevel());
  }
}

// Accepts a null parent and passes over a missing child, so callers can hand in a screen that
// vanished during a wait.
void PlayerController::activarHijo(eng::Object* padre, std::size_t i) {
  if (eng::Object* c = padre ? padre->child(i) : nullptr) c->setActive(true);
}

eng::Routine PlayerController::IniciarNivelCompletado() {
  if (CaraController* c = cara()) c->AsignarCaraNivelCompletado(true);
  co_await eng::WaitRealSeconds{1};
  // Kept as a ref because it is used again after each wait below.
  eng::ObjectRef pantalla = world().findByName("CanvasLevelComplete");
  if (!pantalla) co_return;
  if (auto* control = world().findByType<GameControl>()) {
    const int w = control->worldNumber;
    auto* datos = world().findByType<DataManager>();
    // The stored world only goes up: finishing world 2 raises a lower value to 3, and playing
    // world 1 again leaves that 3 alone.
    if (datos && datos->DevuelveMundo() < w + 1) datos->AsignarMundo(w + 1);
  }
  activarHijo(pantalla.get(), 0);
  activarHijo(pantalla.get(), 1);
  co_await eng::WaitRealSeconds{0.5};
  if (eng::Object* panel = pantalla ? pantalla->child(1) : nullptr)
    if (auto* anim = panel->getBehaviour<eng::Animator>()) anim->setTrigger("IniciarEstrellas");
  co_await eng::WaitRealSeconds{1};
  activarHijo(pantalla.get(), 2);
  co_await eng::WaitRealSeconds{0.25};
  for (std::size_t i : {3, 4, 5}) activarHijo(pantalla.get(), i);
}
