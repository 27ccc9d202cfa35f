// The audio device on SDL: the output is SDL's default audio driver, the silent device its dummy
// driver. The device mixes its voices itself in SDL's callback (16-bit stereo at 44100 Hz); every
// voice is converted to that format once, when it starts.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "base/audio/audio.h"
#include "platform/sdl/sdl_alsa_quiet.h"

namespace audio {
namespace {

void SayNoDevice() {
  std::fprintf(stderr, "rededit: no sound device (%s); the editor runs without sound\n", SDL_GetError());
}

constexpr int kRate = 44100;
constexpr int kChannels = 2;

struct VoiceData {
  std::vector<int16_t> pcm;  // interleaved stereo
  size_t position = 0;
  float volume = 1.0f;
  bool playing = true;
};

// Shared by the device and its voices, so a voice kept past its device stays harmless.
struct Mixer {
  SDL_AudioDeviceID id = 0;
  std::vector<std::shared_ptr<VoiceData>> voices;

  static void Callback(void* user, Uint8* stream, int length) {
    auto* mixer = static_cast<Mixer*>(user);
    std::memset(stream, 0, static_cast<size_t>(length));
    auto* out = reinterpret_cast<int16_t*>(stream);
    size_t count = static_cast<size_t>(length) / sizeof(int16_t);
    for (auto& v : mixer->voices) {
      if (!v->playing) continue;
      size_t n = std::min(count, v->pcm.size() - v->position);
      for (size_t i = 0; i < n; ++i) {
        int mixed = out[i] + static_cast<int>(v->pcm[v->position + i] * v->volume);
        out[i] = static_cast<int16_t>(std::clamp(mixed, -32768, 32767));
      }
      v->position += n;
      if (v->position >= v->pcm.size()) v->playing = false;
    }
    std::erase_if(mixer->voices, [](const auto& v) { return !v->playing; });
  }
};

class SdlVoice final : public Voice {
 public:
  SdlVoice(std::shared_ptr<Mixer> mixer, std::shared_ptr<VoiceData> data)
      : mixer_(std::move(mixer)), data_(std::move(data)) {}
  ~SdlVoice() override { Stop(); }

  void SetVolume(float volume) override {
    Locked([&] { data_->volume = std::clamp(volume, 0.0f, 1.0f); });
  }
  void Stop() override { Locked([&] { data_->playing = false; }); }
  bool Playing() const override {
    bool playing = false;
    Locked([&] { playing = data_->playing; });
    return playing;
  }

 private:
  template <typename F>
  void Locked(F f) const {
    if (mixer_->id) SDL_LockAudioDevice(mixer_->id);
    f();
    if (mixer_->id) SDL_UnlockAudioDevice(mixer_->id);
  }
  std::shared_ptr<Mixer> mixer_;
  std::shared_ptr<VoiceData> data_;
};

class SdlDevice final : public Device {
 public:
  explicit SdlDevice(std::shared_ptr<Mixer> mixer) : mixer_(std::move(mixer)) {}
  ~SdlDevice() override {
    SDL_CloseAudioDevice(mixer_->id);
    mixer_->id = 0;
    for (auto& v : mixer_->voices) v->playing = false;
    mixer_->voices.clear();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  std::unique_ptr<Voice> Play(const SoundData& data, float volume) override {
    if (!data.bytes || data.length == 0 || data.rate <= 0) return nullptr;
    SDL_AudioCVT cvt;
    SDL_AudioFormat format = data.sixteenBit ? AUDIO_S16LSB : AUDIO_S8;
    Uint32 length = data.length;
    if (data.sixteenBit) length &= ~1u;  // a stray odd byte is no sample
    if (SDL_BuildAudioCVT(&cvt, format, data.stereo ? 2 : 1, data.rate, AUDIO_S16SYS, kChannels,
                          kRate) < 0)
      return nullptr;
    std::vector<uint8_t> buffer(static_cast<size_t>(length) * static_cast<size_t>(cvt.len_mult));
    std::memcpy(buffer.data(), data.bytes, length);
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) return nullptr;
    size_t converted = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : length;
    auto voice = std::make_shared<VoiceData>();
    voice->pcm.resize(converted / sizeof(int16_t) / kChannels * kChannels);
    std::memcpy(voice->pcm.data(), buffer.data(), voice->pcm.size() * sizeof(int16_t));
    voice->volume = std::clamp(volume, 0.0f, 1.0f);
    if (voice->pcm.empty()) return nullptr;
    SDL_LockAudioDevice(mixer_->id);
    mixer_->voices.push_back(voice);
    SDL_UnlockAudioDevice(mixer_->id);
    return std::make_unique<SdlVoice>(mixer_, voice);
  }

 private:
  std::shared_ptr<Mixer> mixer_;
};

}  // namespace

std::unique_ptr<Device> OpenSdlDevice(DeviceKind kind) {
  auto mixer = std::make_shared<Mixer>();
  if (kind == DeviceKind::Null && !SDL_WasInit(SDL_INIT_AUDIO)) {
    // The dummy driver is never chosen by itself; it has to be asked for by name, over whatever
    // SDL_AUDIODRIVER says, and only for this one start of the audio subsystem.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    int failed = SDL_InitSubSystem(SDL_INIT_AUDIO);
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (failed) return nullptr;
  } else {
    QuietenAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      SayNoDevice();
      return nullptr;
    }
  }
  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = AUDIO_S16SYS;
  want.channels = kChannels;
  want.samples = 1024;
  want.callback = &Mixer::Callback;
  want.userdata = mixer.get();
  SDL_AudioSpec have{};
  mixer->id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (mixer->id == 0) {
    if (kind != DeviceKind::Null) SayNoDevice();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  SDL_PauseAudioDevice(mixer->id, 0);
  return std::make_unique<SdlDevice>(std::move(mixer));
}

}  // namespace audio
