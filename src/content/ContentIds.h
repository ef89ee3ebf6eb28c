#pragma once
// The values that name every song, week and character. A value is the content's identity everywhere:
// saved per-song lists are indexed by song value, analytics report value names. Never renumber.

#include <cstdint>
#include <optional>
#include <string_view>

enum class KEZ_Song : int32_t {
  Tutorial = 0,
  CopperSkies, LanternRun, SugarStatic,
  TinRoofStomp, VelvetGears, HollowPines,
  MidnightKiln, GlassOrchard, RustBucket,
  CloudLedger, PepperComet, MarbleDrift,
  ThimbleStorm, OrbitCafe, SaltwaterDash,
  BrassBeetle, FoxfireLane, KettleDrum,
  QuartzQuarrel, MossyMachine, ZephyrZone,
  PixelPicnic, CinderWaltz, MangoMonsoon,
  TundraTango, GoblinGarage, StarlingStep,
  BasaltBounce, JellyJunction, WillowWire,
  CobaltCarnival, HoneycombHeist, FerrisFever,
  LunarLaundry, PrismPatrol, AcornArcade,
  VolcanoVelour, NimbusNoodle, SprocketSpree,
  ToffeeThunder, EmberEcho, PuddleParty,
  GarnetGallop, WhistleWharf, CactusCircuit,
  IvoryIgnition, RaccoonRiot, FinalFlare,
  // Free play only: in no week.
  BonusBlender, TangerineTide, MeteorMarmalade, SpiralSprint, EchoEngine,
};
inline constexpr int32_t kSongCount = 54;
static_assert(static_cast<int32_t>(KEZ_Song::EchoEngine) == kSongCount - 1);

enum class KEZ_Week : int32_t {
  Warmup = 0,
  Harbor, Foundry, Orchard, Skyline, Bazaar, Glacier, Carnival, Jungle,
  Observatory, Dockyard, Canyon, Greenhouse, Citadel, Lagoon, Tramline, Summit,
};
inline constexpr int32_t kWeekCount = 17;
static_assert(static_cast<int32_t>(KEZ_Week::Summit) == kWeekCount - 1);

enum class KEZ_Character : int32_t {
  Dottie = 0,
  Bramble, Quill, Marlo, Zinnia, Otto, Gusto, Fennel, Juniper, Rook, Saffron,
  Tumble, Vesper, Wicket, Yarrow, Clem, Barnaby, Kestrel, Lumen, Mopsy, Nettle,
  Orrin, Pim, Quincy, Rivet, Sorrel, Tansy, Ulric, Wren, Zephyrine, Grimble,
};
inline constexpr int32_t kCharacterCount = 31;
static_assert(static_cast<int32_t>(KEZ_Character::Grimble) == kCharacterCount - 1);

// A chart's difficulty: a song has one chart per value, indexed by it.
enum class Difficult : int32_t { EASY = 0, NORMAL = 1, HARD = 2 };

// Value names, as written in content files, saves and analytics. "" for a value outside the enumeration.
[[nodiscard]] std::string_view ToString(KEZ_Song value);
[[nodiscard]] std::string_view ToString(KEZ_Week value);
[[nodiscard]] std::string_view ToString(KEZ_Character value);
[[nodiscard]] std::string_view ToString(Difficult value);

namespace content {
// The value carrying this name, or none.
[[nodiscard]] std::optional<KEZ_Song> SongFromName(std::string_view name);
[[nodiscard]] std::optional<KEZ_Week> WeekFromName(std::string_view name);
[[nodiscard]] std::optional<KEZ_Character> CharacterFromName(std::string_view name);
}  // namespace content
