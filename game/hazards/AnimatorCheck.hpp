#pragma once
// The scene checker's look at an animator a hazard drives by a parameter: the shooter's trigger
// "Disparar", the door's int "Posicion".

#include "engine/anim/anim_controller.hpp"
#include "engine/anim/fwd.hpp"
#include "engine/core/fwd.hpp"

#include <string>

// Reports, on `o`, a controller file that does not load ("WHOSE Animator: ERROR") or one without
// the parameter `name` of type `type` ("WHOSE animator controller "C" needs the KIND "NAME"").
void checkAnimatorParameter(const eng::World& world, const eng::Object& o, const eng::Animator& anim,
                            const std::string& whose, const char* kind, const char* name,
                            eng::AnimParamType type, eng::ContractReport& r);
