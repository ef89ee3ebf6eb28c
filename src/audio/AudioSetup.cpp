#include "audio/AudioSetup.h"

#include "audio/MenuMusic.h"
#include "audio/SoundEffects.h"
#include "engine/object/Engine.h"

namespace audio {

AudioAssistant* BuildAudioAssistant(engine::Object* parent) {
  engine::Engine::ConstructScope scope;
  engine::Object* object = engine::Object::Create("AudioAssistant", parent);
  engine::AudioSource* sources[5];
  for (auto*& s : sources) s = object->AddComponent<engine::AudioSource>();
  sources[0]->SetLoop(true);
  auto* assistant = object->AddComponent<AudioAssistant>();
  assistant->audioLibrary = MakeSoundLibrary();
  for (int v = 0; v < kMenuTrackVariants; ++v) assistant->tracks.push_back({std::string(kMenuTrackName), MakeMenuTrack(v)});
  sources[0]->SetClip(assistant->tracks.front().track);
  // Menu music is wanted within the first second: in a window it is made on a worker from now on. A headless
  // run makes clips on the main thread, so there it waits until the first menu frame is drawn (see
  // PlayBackgroundMusic) instead of holding that frame back.
  if (!engine::AudioClip::loadInline()) assistant->tracks.front().track->LoadAudioData();
  return assistant;
}

}  // namespace audio
