/*
 * Checks how a sound type resolves to a clip: GetAudio answers with the type's own entry, failing
 * that with the NONE entry, and failing that with null. Both tests fill a registry through Add and
 * then query it. The second also edits the list between queries, because the first query fixes
 * what later ones answer.
 */
#include <gtest/gtest.h>

#include "audio/AudioClipManager.h"

namespace {
std::shared_ptr<engine::AudioClip> Clip(const char* name) {
  // The tests compare shared_ptrs, which are equal only when they point at the same clip, so the
  // sample values play no part.
  return engine::AudioClip::FromSamples(name, std::vector<float>(20, 0.1f));
}
}  // namespace

TEST(AudioClipManager, LookupsAndFallbacks) {
  auto touch = Clip("touch");
  auto c0 = Clip("c0");
  struct Case {
    const char* what;
    std::vector<std::pair<TYPE_SOUND, std::shared_ptr<engine::AudioClip>>> entries;
    TYPE_SOUND asked;
    std::shared_ptr<engine::AudioClip> expected;
  } cases[] = {
      {"own entry", {{TYPE_SOUND::TOUCH, touch}, {TYPE_SOUND::NONE, c0}}, TYPE_SOUND::TOUCH, touch},
      {"falls back to NONE", {{TYPE_SOUND::TOUCH, touch}, {TYPE_SOUND::NONE, c0}}, TYPE_SOUND::WIN, c0},
      {"no NONE entry", {{TYPE_SOUND::TOUCH, touch}}, TYPE_SOUND::WIN, nullptr},
      {"empty clip does not fall back", {{TYPE_SOUND::WIN, nullptr}, {TYPE_SOUND::NONE, c0}}, TYPE_SOUND::WIN, nullptr},
      {"empty registry", {}, TYPE_SOUND::CONFIRM, nullptr},
      {"twice named: first wins", {{TYPE_SOUND::TOUCH, touch}, {TYPE_SOUND::TOUCH, c0}}, TYPE_SOUND::TOUCH, touch},
  };
  for (const Case& c : cases) {
    AudioClipManager registry;
    for (const auto& [type, clip] : c.entries) registry.Add(type, clip);
    EXPECT_EQ(registry.GetAudio(c.asked), c.expected) << c.what;
    // Repeated types stay in the list: the last case keeps both TOUCH entries, although lookups
    // reach just the first.
    EXPECT_EQ(registry.List().size(), c.entries.size());
  }
}

TEST(AudioClipManager, TableIsBuiltOnceAndLaterEditsDoNotReachIt) {
  auto touch = Clip("touch");
  AudioClipManager registry;
  registry.Add(TYPE_SOUND::TOUCH, touch);
  // This lookup builds the table while WIN has neither its own entry nor a NONE entry.
  EXPECT_EQ(registry.GetAudio(TYPE_SOUND::WIN), nullptr);
  registry.Add(TYPE_SOUND::WIN, Clip("win"));
  registry.MutableList()[0].SetAudioclip(nullptr);
  EXPECT_EQ(registry.GetAudio(TYPE_SOUND::WIN), nullptr);
  EXPECT_EQ(registry.GetAudio(TYPE_SOUND::TOUCH), touch);
}
