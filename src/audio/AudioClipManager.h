#pragma once
// AudioClipManager: which clip plays for each TYPE_SOUND. The lookup table is built from the entry list on the
// first GetAudio and kept from then on; a type without an entry falls back to the NONE entry.

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "core/GameConst.h"
#include "engine/audio/AudioClip.h"

class AudioClipManager {
 public:
  using Clip = std::shared_ptr<engine::AudioClip>;

  class UniAudioClip {
   public:
    UniAudioClip() = default;
    UniAudioClip(Clip clip, TYPE_SOUND type) : m_audioClip(std::move(clip)), m_typeSound(type) {}
    [[nodiscard]] const Clip& Audioclip() const { return m_audioClip; }
    void SetAudioclip(Clip clip) { m_audioClip = std::move(clip); }
    [[nodiscard]] TYPE_SOUND typeSound() const { return m_typeSound; }

   private:
    friend class AudioClipManager;
    Clip m_audioClip;  // may be empty
    TYPE_SOUND m_typeSound = TYPE_SOUND::NONE;
  };

  // The clip for the type, else the NONE entry's clip, else none. An entry with an empty clip gives none.
  [[nodiscard]] Clip GetAudio(TYPE_SOUND typeSound);

  [[nodiscard]] const std::vector<UniAudioClip>& List() const { return m_list; }
  // Editing: appends an entry. Lookups already made keep the table they built.
  void Add(TYPE_SOUND type, Clip clip) { m_list.emplace_back(std::move(clip), type); }
  [[nodiscard]] std::vector<UniAudioClip>& MutableList() { return m_list; }

 private:
  std::vector<UniAudioClip> m_list;
  std::optional<std::unordered_map<TYPE_SOUND, Clip>> dictAudioClip;
};
