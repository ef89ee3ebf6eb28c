/*
 * Finds a sound type's clip through a hash table copied once from the entry list; a listed type
 * with an empty clip returns that empty clip, not the NONE one.
 */
#include "audio/AudioClipManager.h"

AudioClipManager::Clip AudioClipManager::GetAudio(TYPE_SOUND typeSound) {
  if (!dictAudioClip) {
    dictAudioClip.emplace();
    dictAudioClip->reserve(m_list.size());
    // A type listed twice keeps its first entry.
    for (const UniAudioClip& entry : m_list) dictAudioClip->emplace(entry.m_typeSound, entry.m_audioClip);
  }
  if (auto it = dictAudioClip->find(typeSound); it != dictAudioClip->end()) return it->second;
  if (auto it = dictAudioClip->find(TYPE_SOUND::NONE); it != dictAudioClip->end()) return it->second;
  return nullptr;
}
