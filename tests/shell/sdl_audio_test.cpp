// The SDL device on SDL's dummy driver, which every machine has.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "base/audio/audio.h"

namespace {

// The driver is chosen through an environment variable, which belongs to the whole process, so the
// fixture saves it and puts it back for later tests.
class SdlAudioTest : public testing::Test {
 protected:
  void SetUp() override {
    const char* v = getenv("SDL_AUDIODRIVER");
    // Kept apart from the text because a variable set to nothing is not the same as one that is
    // unset.
    hadDriver_ = v != nullptr;
    driver_ = v ? v : "";
  }
  void TearDown() override {
    audio::StopAudio();
    audio::SetDeviceOpener(nullptr);
    if (hadDriver_)
      setenv("SDL_AUDIODRIVER", driver_.c_str(), 1);
    else
      unsetenv("SDL_AUDIODRIVER");
  }
  bool hadDriver_ = false;
  std::string driver_;
};

TEST_F(SdlAudioTest, DeviceOpensPlaysAndStops) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto device = audio::OpenSdlDevice(audio::DeviceKind::Output);
  ASSERT_TRUE(device);
  // Half a second of 8-bit mono at 22050 Hz and a few 16-bit stereo frames with an odd byte.
  std::vector<uint8_t> pcm(11025, 0x10);
  auto voice = device->Play({pcm.data(), static_cast<uint32_t>(pcm.size()), 22050, false, false}, 0.5f);
  ASSERT_TRUE(voice);
  EXPECT_TRUE(voice->Playing());
  voice->SetVolume(2.0f);
  voice->Stop();
  EXPECT_FALSE(voice->Playing());
  // A frame of 16-bit stereo takes 4 bytes, so 9 bytes are two frames and one byte over; the sound
  // is still accepted.
  auto odd = device->Play({pcm.data(), 9, 44100, true, true}, 1.0f);
  EXPECT_TRUE(odd);
  // No data, or a rate of 0 as in the next check, gives no voice.
  EXPECT_FALSE(device->Play({pcm.data(), 0, 44100, true, true}, 1.0f));
  EXPECT_FALSE(device->Play({pcm.data(), 16, 0, true, true}, 1.0f));
  device.reset();
  EXPECT_FALSE(odd->Playing()) << "a voice kept past its device is silent, not dangling";
}

TEST_F(SdlAudioTest, WithoutAnOutputTheEditorStartsMute) {
  // The unknown name fails only the Output kind; Null opens regardless of the variable.
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  EXPECT_FALSE(audio::OpenSdlDevice(audio::DeviceKind::Output));
  EXPECT_TRUE(audio::OpenSdlDevice(audio::DeviceKind::Null)) << "the dummy driver is always there";

  audio::SetDeviceOpener(audio::OpenSdlDevice);
  EXPECT_EQ(audio::StartAudio(), 1);
  EXPECT_FALSE(audio::HasDevice());
}

}  // namespace
