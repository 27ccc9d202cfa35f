#include "base/audio/audio.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "base/system.h"

namespace audio {
namespace {

constexpr float kVolumes[kLevelCount] = {0.0f, 1.0f, 0.8f, 0.65f, 0.5f, 0.4f,
                                         0.3f, 0.2f, 0.15f, 0.1f, 0.05f};

struct Effect {
  const void* sample = nullptr;
  int sampleVolume = 127;
  std::unique_ptr<Voice> voice;
};

struct AudioState {
  DeviceOpener opener;
  std::unique_ptr<Device> device;
  float effectsVolume = 1.0f;
  float musicVolume = 1.0f;
  int musicFromTracks = 0;
  int32_t resume[kMusicTracks] = {};
  std::vector<Effect> effects;
  std::unique_ptr<Voice> music;  // the editor never starts one; the service still honours it
};

// Never destroyed: a sample still cached when the program's statics go stops its sound through
// here, and that may come after this file's statics would have been torn down.
AudioState& State() {
  static AudioState* state = new AudioState;
  return *state;
}

float EffectVolume(const AudioState& s, int sampleVolume) {
  return s.effectsVolume * static_cast<float>(std::clamp(sampleVolume, 0, 127)) / 127.0f;
}

void DropFinishedEffects(AudioState& s) {
  std::erase_if(s.effects, [](const Effect& e) { return !e.voice || !e.voice->Playing(); });
}

void StopEverything(AudioState& s) {
  for (Effect& e : s.effects)
    if (e.voice) e.voice->Stop();
  s.effects.clear();
  if (s.music) s.music->Stop();
  s.music.reset();
}

}  // namespace

float VolumeOfLevel(int level) {
  if (level < 0 || level >= kLevelCount) return -1.0f;
  return kVolumes[level];
}

void SetDeviceOpener(DeviceOpener opener) { State().opener = std::move(opener); }

int StartAudio() {
  AudioState& s = State();
  StopEverything(s);
  s.device.reset();
  if (!s.opener) return 1;  // a build without audio output runs silently
  if (auto device = s.opener(DeviceKind::Output)) {
    s.device = std::move(device);
    return 1;
  }
  // No output: when even the silent device cannot be opened, sound is broken and the caller stops.
  // Otherwise it only proves the audio layer works; it is let go at once and the program runs mute.
  auto silent = s.opener(DeviceKind::Null);
  if (!silent) return 0;
  silent.reset();
  return 1;
}

void StopAudio() {
  AudioState& s = State();
  StopEverything(s);
  s.device.reset();
}

void SetVolumes(int effectsLevel, int musicLevel) {
  AudioState& s = State();
  if (float v = VolumeOfLevel(effectsLevel); v >= 0) s.effectsVolume = v;
  if (float v = VolumeOfLevel(musicLevel); v >= 0) s.musicVolume = v;
  for (Effect& e : s.effects)
    if (e.voice) e.voice->SetVolume(EffectVolume(s, e.sampleVolume));
  if (s.music) s.music->SetVolume(s.musicVolume);
}

void SetMusicSource(int fromTracks) {
  AudioState& s = State();
  if (s.music) s.music->Stop();
  s.music.reset();
  std::fill(std::begin(s.resume), std::end(s.resume), 0);
  s.musicFromTracks = fromTracks;
}

void StopSampleSounds(const void* sample) {
  AudioState& s = State();
  for (Effect& e : s.effects)
    if (e.sample == sample && e.voice && e.voice->Playing()) e.voice->Stop();
  DropFinishedEffects(s);
}

bool PlayEffect(const void* sample, const SoundData& data, int sampleVolume) {
  AudioState& s = State();
  if (!s.device) return false;
  DropFinishedEffects(s);
  auto voice = s.device->Play(data, EffectVolume(s, sampleVolume));
  if (!voice) return false;
  s.effects.push_back(Effect{sample, sampleVolume, std::move(voice)});
  return true;
}

void InstallSystemHooks() {
  sys::Hooks& hooks = sys::Get().hooks;
  hooks.startAudio = [] { return StartAudio() != 0; };
  hooks.stopAudio = [] { StopAudio(); };
}

bool HasDevice() { return State().device != nullptr; }
float EffectsVolume() { return State().effectsVolume; }
float MusicVolume() { return State().musicVolume; }
int MusicFromTracks() { return State().musicFromTracks; }
int32_t ResumePosition(int track) {
  return track >= 0 && track < kMusicTracks ? State().resume[track] : 0;
}
int PlayingEffects() {
  AudioState& s = State();
  DropFinishedEffects(s);
  return static_cast<int>(s.effects.size());
}

}  // namespace audio
