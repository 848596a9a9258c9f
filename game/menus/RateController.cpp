/*
 * Fills the texts of the rate prompt and checks how its panel is authored. The work at run time is
 * three labels set in onStart; the larger part is the contract, which holds the scene to the child
 * order and starting states that the rate button's swap relies on.
 */
#include "game/menus/RateController.hpp"

#include "engine/anim/animator.hpp"
#include "engine/core/object.hpp"
#include "engine/core/registry.hpp"
#include "game/flow/LocalizationGame.hpp"
#include "game/menus/ScreenTexts.hpp"

void RateController::describe(eng::TypeBuilder<RateController>& t) {
  t.contract([](const RateController& c, eng::ContractReport& report) {
    const eng::Object& o = c.object();
    if (o.name() != "CanvasRate")
      report.fail(o, "RateController must sit on \"CanvasRate\", which the next button opens");
    for (const eng::Object* child : o.children())
      if (child->activeSelf())
        report.fail(*child, "the children of \"CanvasRate\" must be inactive until it opens");
    const eng::Object* panel = o.child(1);
    // Returning here matters, because the checks further down use the panel pointer without
    // testing it.
    if (!panel || !panel->getBehaviour<eng::Animator>()) {
      report.fail(o,
                  "child 1 of \"CanvasRate\" must be the panel, with the Animator that \"Iniciar\" drives");
      return;
    }
    requireText(report, o, {1, 2}, "RateController", "the request's title");
    requireText(report, o, {1, 3}, "RateController", "the request");
    requireText(report, o, {1, 4}, "RateController", "the thanks");
    // The loop below reads children up to index 6 without a null test, so a panel with fewer than
    // 7 has to stop here.
    if (panel->childCount() < 7) {
      report.fail(*panel, "the rate panel needs 7 children (rate button, texts, thanks, two OK buttons)");
      return;
    }
    // Each row gives a child index, its authored state and a required name, where null means any
    // name will do. Row 6, for example, must be inactive and called "BotonContinuar".
    const struct {
      std::size_t i;
      bool active;
      const char* name;
    } parts[] = {{1, true, "BotonRate"}, {2, true, nullptr},          {3, true, nullptr},
                 {4, false, nullptr},    {5, true, "BotonContinuar"}, {6, false, "BotonContinuar"}};
    for (const auto& p : parts) {
      const eng::Object* part = panel->child(p.i);
      if (part->activeSelf() != p.active)
        report.fail(*part, std::string("this part of the rate panel must be authored ") +
                               (p.active ? "active" : "inactive"));
      if (p.name && part->name() != p.name)
        report.fail(*part, "child " + std::to_string(p.i) + " of the rate panel must be \"" + p.name + "\"");
    }
  });
}
ENGINE_REGISTER_TYPE(RateController);

// The thanks text is filled along with the others although its object starts inactive, so the
// later swap just has to show it.
void RateController::onStart() {
  setText(object(), {1, 2}, LocalizationGame::texto1Rate);
  setText(object(), {1, 3}, LocalizationGame::texto2Rate);
  setText(object(), {1, 4}, LocalizationGame::textoMuchasGracias);
}
