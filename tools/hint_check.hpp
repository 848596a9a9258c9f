#pragma once
// The scene checker's rule that no hint hides the play. A hint is an object carrying one of the
// hint classes (TutorialMoverse, TutorialDash, TutorialInterruptores, TutorialInterruptoresColor);
// what it covers is its Rect (the hint's texts, in both languages, are drawn inside it). At each
// screen shape of CompruebaDispositivo::kFormas, from 3:4 to 9:21, the scene is opened on a
// screen of that shape and every hint's rectangle, taken into the field through the camera, must
// overlap no star, no switch, no hazard and not the wisp where it starts, and lie wholly on the
// screen.
//
// Hazards are the colliders tagged "Platform" or "Limites" (what kills the wisp), wherever they
// go while the scene plays on its own for kSimulatedSeconds (moving and turning scenery, blinking
// blocks), with every door turned open and back during that time; shots are left out (their
// shooters stay). Enemies that wake only when the wisp comes near are taken where they wait.

#include <string>
#include <vector>

namespace tools {

inline constexpr double kSimulatedSeconds = 10.0;

// The problems of the scene `scene` of the content folder `contentDir`, one line each, naming the
// hint, what it covers and the shape; empty when its hints are clear (or it has none). The scene
// must load (the checker reports one that does not on its own). `dataDir`: a scratch data folder.
std::vector<std::string> hintProblems(const std::string& contentDir, const std::string& dataDir,
                                      const std::string& scene);

}  // namespace tools
