// Built only by its compile-error test: find-by-type cannot look for a component class without its
// own field list.
#include "engine/core/behaviour.hpp"
#include "engine/core/world.hpp"

class WithoutFieldList : public eng::Behaviour {};

bool finds(const eng::World& w) { return w.findByType<WithoutFieldList>() != nullptr; }
