// Built only by its compile-error test: a component class without its own field list cannot be
// added to an object.
#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"

class WithoutFieldList : public eng::Behaviour {};

void adds(eng::Object& o) { o.addComponent<WithoutFieldList>(); }
