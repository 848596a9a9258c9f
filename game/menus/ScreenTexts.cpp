/*
 * Helpers that find screen parts by child index and fill, check or toggle them. childAt does the
 * walking for both setText and requireText, so a path that passes the check is one that can be
 * filled.
 */
#include "game/menus/ScreenTexts.hpp"

#include "engine/core/object.hpp"
#include "engine/core/registry.hpp"
#include "engine/ui/text.hpp"

#include <vector>

eng::Object* childAt(const eng::Object& desde, std::initializer_list<std::size_t> ruta) {
  // The cast lets const contract checks and label filling share one walk; an empty path returns
  // the starting object itself.
  eng::Object* o = const_cast<eng::Object*>(&desde);
  for (std::size_t i : ruta) {
    o = o->child(i);
    if (!o) return nullptr;
  }
  return o;
}

bool setText(const eng::Object& desde, std::initializer_list<std::size_t> ruta, const std::string& texto) {
  eng::Object* o = childAt(desde, ruta);
  eng::Text* t = o ? o->getBehaviour<eng::Text>() : nullptr;
  if (!t) return false;
  t->text = texto;
  return true;
}

void requireText(eng::ContractReport& report, const eng::Object& desde,
                 std::initializer_list<std::size_t> ruta, std::string_view clase, std::string_view que) {
  const eng::Object* o = childAt(desde, ruta);
  if (o && o->getBehaviour<eng::Text>()) return;
  std::string where;
  // The path {2, 0} becomes "child 2 / child 0".
  for (std::size_t i : ruta) where += (where.empty() ? "child " : " / child ") + std::to_string(i);
  report.fail(desde, std::string(clase) + " needs a Text at " + (where.empty() ? "its own object" : where) +
                         " (" + std::string(que) + ")");
}

void setChildrenActive(eng::Object& o, bool activo) {
  // Iterates over a copy, so a change to the child list during the loop can't invalidate the
  // iteration.
  const std::vector<eng::Object*> hijos = o.children();  // activation may run hooks
  for (eng::Object* c : hijos) c->setActive(activo);
}
