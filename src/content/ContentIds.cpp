/*
 * Translates between content values and their names through one table per enumeration, where a
 * name's index is its value. Going from value to name is a bounds-checked lookup, and going back
 * is a search of the same table, so the two directions cannot disagree. The tables must follow the
 * order of the enumerations in the header.
 */
#include "content/ContentIds.h"

#include <array>

namespace {

// The size is fixed by kSongCount, so a surplus name does not compile, but too few would leave
// empty names at the end, and a swapped pair goes unnoticed. Add a song here and in KEZ_Song at
// the same position.
constexpr std::array<std::string_view, kSongCount> kSongNames = {
    "Tutorial",
    "CopperSkies", "LanternRun", "SugarStatic",
    "TinRoofStomp", "VelvetGears", "HollowPines",
    "MidnightKiln", "GlassOrchard", "RustBucket",
    "CloudLedger", "PepperComet", "MarbleDrift",
    "ThimbleStorm", "OrbitCafe", "SaltwaterDash",
    "BrassBeetle", "FoxfireLane", "KettleDrum",
    "QuartzQuarrel", "MossyMachine", "ZephyrZone",
    "PixelPicnic", "CinderWaltz", "MangoMonsoon",
    "TundraTango", "GoblinGarage", "StarlingStep",
    "BasaltBounce", "JellyJunction", "WillowWire",
    "CobaltCarnival", "HoneycombHeist", "FerrisFever",
    "LunarLaundry", "PrismPatrol", "AcornArcade",
    "VolcanoVelour", "NimbusNoodle", "SprocketSpree",
    "ToffeeThunder", "EmberEcho", "PuddleParty",
    "GarnetGallop", "WhistleWharf", "CactusCircuit",
    "IvoryIgnition", "RaccoonRiot", "FinalFlare",
    "BonusBlender", "TangerineTide", "MeteorMarmalade", "SpiralSprint", "EchoEngine",
};

constexpr std::array<std::string_view, kWeekCount> kWeekNames = {
    "Warmup", "Harbor", "Foundry", "Orchard", "Skyline", "Bazaar", "Glacier", "Carnival", "Jungle",
    "Observatory", "Dockyard", "Canyon", "Greenhouse", "Citadel", "Lagoon", "Tramline", "Summit",
};

constexpr std::array<std::string_view, kCharacterCount> kCharacterNames = {
    "Dottie", "Bramble", "Quill", "Marlo", "Zinnia", "Otto", "Gusto", "Fennel", "Juniper", "Rook", "Saffron",
    "Tumble", "Vesper", "Wicket", "Yarrow", "Clem", "Barnaby", "Kestrel", "Lumen", "Mopsy", "Nettle",
    "Orrin", "Pim", "Quincy", "Rivet", "Sorrel", "Tansy", "Ulric", "Wren", "Zephyrine", "Grimble",
};

template <class E, std::size_t N>
std::string_view NameOf(const std::array<std::string_view, N>& names, E value) {
  // Compared as a signed number so that negative values are refused before the cast to an index.
  // For songs, 53 gives "EchoEngine" while 54 and -1 give an empty view.
  const auto i = static_cast<int32_t>(value);
  return (i >= 0 && i < static_cast<int32_t>(N)) ? names[static_cast<std::size_t>(i)] : std::string_view{};
}

// Matches the exact spelling, case included. E appears only in the return type, so callers have to
// name it.
template <class E, std::size_t N>
std::optional<E> ValueOf(const std::array<std::string_view, N>& names, std::string_view name) {
  for (std::size_t i = 0; i < N; ++i)
    if (names[i] == name) return static_cast<E>(i);
  return std::nullopt;
}

}  // namespace

// The views refer to string literals, so they stay valid for the whole run and may be kept.
std::string_view ToString(KEZ_Song value) { return NameOf(kSongNames, value); }
std::string_view ToString(KEZ_Week value) { return NameOf(kWeekNames, value); }
std::string_view ToString(KEZ_Character value) { return NameOf(kCharacterNames, value); }
std::string_view ToString(Difficult value) {
  switch (value) {
    case Difficult::EASY: return "EASY";
    case Difficult::NORMAL: return "NORMAL";
    case Difficult::HARD: return "HARD";
  }
  // Reached when a number outside 0 to 2 was cast to Difficult, as can happen with a value read
  // from a file.
  return "";
}

namespace content {
std::optional<KEZ_Song> SongFromName(std::string_view name) { return ValueOf<KEZ_Song>(kSongNames, name); }
std::optional<KEZ_Week> WeekFromName(std::string_view name) { return ValueOf<KEZ_Week>(kWeekNames, name); }
std::optional<KEZ_Character> CharacterFromName(std::string_view name) {
  return ValueOf<KEZ_Character>(kCharacterNames, name);
}
}  // namespace content
