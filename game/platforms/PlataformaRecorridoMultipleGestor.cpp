/*
 * Restarts a group of one-way platforms together. After a first wait the start routine hands over
 * to an endless polling routine, which calls comprobar once per period. comprobar first only asks
 * every platform and gives its orders in a second pass, so none restarts while another still
 * travels.
 */
#include "game/platforms/PlataformaRecorridoMultipleGestor.hpp"

#include "engine/core/object.hpp"
#include "engine/core/registry.hpp"
#include "game/platforms/PlataformaRecorridoMovibleMultipleController.hpp"

void PlataformaRecorridoMultipleGestor::describe(eng::TypeBuilder<PlataformaRecorridoMultipleGestor>& t) {
  t.contract([](const PlataformaRecorridoMultipleGestor& g, eng::ContractReport& r) {
    const eng::Object& o = g.object();
    if (o.childCount() == 0)
      r.fail(o, "PlataformaRecorridoMultipleGestor needs its one-way platforms as children");
    for (const eng::Object* c : o.children())
      if (!c->getBehaviour<PlataformaRecorridoMovibleMultipleController>())
        r.fail(*c,
               "every child of PlataformaRecorridoMultipleGestor must carry a "
               "PlataformaRecorridoMovibleMultipleController");
  });
}
ENGINE_REGISTER_TYPE(PlataformaRecorridoMultipleGestor);

void PlataformaRecorridoMultipleGestor::onStart() { startRoutine(EsperarTiempo()); }

eng::Routine PlataformaRecorridoMultipleGestor::EsperarTiempo() {
  co_await eng::WaitRealSeconds{kEsperaInicial};
  startRoutine(CompruebaRecorridoCompleto());
}

eng::Routine PlataformaRecorridoMultipleGestor::CompruebaRecorridoCompleto() {
  for (;;) {
    comprobar();
    co_await eng::WaitRealSeconds{kPeriodoComprobar};
  }
}

// A child without a one-way platform (a content error the scene checker names) is passed over.
void PlataformaRecorridoMultipleGestor::comprobar() {
  const auto& hijos = object().children();
  // One slot per child, resized at each check so that the indices below stay in range when the
  // number of children changes.
  grupo.resize(hijos.size());
  // The first unfinished platform ends the check before an order is given. Platforms that have
  // never run report complete, so the first check starts them.
  for (std::size_t i = 0; i < hijos.size(); ++i)
    if (const Plataforma* p = grupo[i].on(hijos[i]); p && !p->DevuelveRecorridoCompleto()) return;
  for (std::size_t i = 0; i < hijos.size(); ++i)
    if (Plataforma* p = grupo[i].on(hijos[i])) p->AsignarMover();
}
