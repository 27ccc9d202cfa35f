// The audio service: the output device opened at start and released at shutdown, the two volumes
// and the music source that the shared settings hold. The editor itself plays nothing; the service
// still keeps its effects so that a released sample never goes on sounding.
//
// The service knows no backend. A backend supplies a device opener (the SDL one is OpenSdlDevice);
// with none installed, StartAudio succeeds with no device and the program runs silently.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace audio {

// Volume of a stored level: 0 is silence, 1 full volume, higher levels quieter, 10 gives 0.05.
// Levels outside 0..10 have no volume: the result is then negative, and SetVolumes keeps the
// volume it had (the settings reader keeps levels in range, so this guards only stray callers).
inline constexpr int kLevelCount = 11;
float VolumeOfLevel(int level);

inline constexpr int kMusicTracks = 100;

// PCM data as a sample resource holds it: signed 8-bit or 16-bit little-endian, mono or stereo.
struct SoundData {
  const uint8_t* bytes = nullptr;
  uint32_t length = 0;  // in bytes
  int32_t rate = 44100;
  bool sixteenBit = true;
  bool stereo = true;
};

// One sound playing on a device.
class Voice {
 public:
  virtual ~Voice() = default;
  virtual void SetVolume(float volume) = 0;  // 0..1
  virtual void Stop() = 0;
  virtual bool Playing() const = 0;
};

class Device {
 public:
  virtual ~Device() = default;
  // Starts playing `data` at `volume`; null when the device cannot play it.
  virtual std::unique_ptr<Voice> Play(const SoundData& data, float volume) = 0;
};

// The system's audio output, or the silent fallback used when there is none.
enum class DeviceKind : uint8_t { Output, Null };
// Opens a device of that kind; null when it cannot be opened. Releasing the pointer closes it.
using DeviceOpener = std::function<std::unique_ptr<Device>(DeviceKind)>;
void SetDeviceOpener(DeviceOpener opener);

// 1 when the program may go on, 0 when neither the output nor the silent device can be opened
// (the caller then ends the program with "Ошибка инициации звука.").
int StartAudio();
// Stops every effect and the music and releases the device.
void StopAudio();
// Levels 0..10 of the settings; playing effects and the music take the new volumes.
void SetVolumes(int effectsLevel, int musicLevel);
// 1: music from the "\TRACKS\" folder under the settings' CD drive path; 0: from ".\SOUND\".
// Drops the current music and clears the resume positions.
void SetMusicSource(int fromTracks);
// Called when a sample resource is destroyed: a playing effect of it stops.
void StopSampleSounds(const void* sample);

// Plays `data` as an effect of `sample` (whose own volume is 0..127); nothing without a device.
// Returns whether it plays.
bool PlayEffect(const void* sample, const SoundData& data, int sampleVolume);

// Makes the system start take part of the service: InitSystem starts the audio (and ends the
// program with its message when that fails), ShutdownSystem stops it.
void InstallSystemHooks();

// What the service holds, for the shell and for tests.
bool HasDevice();
float EffectsVolume();
float MusicVolume();
int MusicFromTracks();
int32_t ResumePosition(int track);  // 0 for a track outside 0..99
int PlayingEffects();

// The SDL device (platform/sdl/sdl_audio.cpp, linked with the SDL backend only): Output opens SDL's
// default audio driver, Null its dummy driver. main() installs it with SetDeviceOpener.
std::unique_ptr<Device> OpenSdlDevice(DeviceKind kind);

}  // namespace audio
