/* FreeType's default options, less compressed fonts: the browser build has no zlib, and the game's
   font is a plain TrueType file. */
#include <freetype/config/ftoption.h>
#undef FT_CONFIG_OPTION_USE_ZLIB
