// Built only by the boundary test: game code that includes the JSON library must not compile.
#include <nlohmann/json.hpp>
