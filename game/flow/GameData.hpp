#pragma once
// The save record: the world reached and whether the player has rated the game.
//
// save.dat holds one GameData as the record sequence of the .NET binary object format (MS-NRBF):
// SerializationHeader, BinaryLibrary, ClassWithMembersAndTypes "GameData" with the Int32 `_world`
// and the Boolean `_rateMostrado`, MessageEnd. Everything is little-endian.
//
// The reader walks the records (it does not rely on fixed offsets), takes the members by name,
// ignores the library name and whatever follows MessageEnd, never reads past the end of its input
// and never sizes anything from a count in the file.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

struct GameData {
  // Written into the BinaryLibrary record; the reader does not look at it.
  static constexpr std::string_view kLibraryName = "Starwisp.Game, Version=1.0.0.0";

  // A real save is about a hundred bytes; a bigger file than this is damaged and is not read.
  static constexpr std::size_t kMaxFileBytes = 64 * 1024;

  // The world reached once every world is finished: the highest the game saves.
  static constexpr int kLastWorld = 7;

  int _world = 1;
  bool _rateMostrado = false;

  GameData() = default;
  GameData(int world, bool rateMostrado) : _world(world), _rateMostrado(rateMostrado) {}

  std::string serialize() const;
  // The record held by `bytes`, or nothing with `error` saying what is wrong and where.
  static std::optional<GameData> deserialize(std::string_view bytes, std::string& error);

  bool operator==(const GameData&) const = default;
};
