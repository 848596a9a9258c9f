#pragma once
// The game's identity, which the programs that run it (the game, the browser page, the tools and
// the tests) hand to the engine: the engine itself names no game.

namespace identity {

// The window's title (and the browser page's).
inline constexpr const char* kTitle = "Starwisp";
// The application identifier (the store page, device services).
inline constexpr const char* kApplicationId = "studio.starwisp.game";
// The game's folder in the per-user data folder of the platform.
inline constexpr const char* kDataFolderName = "starwisp";
// Environment variables that move the data folder and the content folder.
inline constexpr const char* kDataDirVariable = "STARWISP_DATA_DIR";
inline constexpr const char* kContentDirVariable = "STARWISP_CONTENT_DIR";
// The first word of a replay file (the format stays the engine's).
inline constexpr const char* kReplayMagic = "starwisp-replay";

}  // namespace identity
