// The SDL device on SDL's dummy driver, which every machine has.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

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

// A machine without a sound card: ALSA finds no device. The terminal gets one line saying so, not
// the library's reports of every device it looked for.
TEST_F(SdlAudioTest, NoSoundDeviceIsOneLineOnTheTerminal) {
  const std::string dir = testing::TempDir();
  const std::string config = dir + "/empty-alsa.conf", log = dir + "/audio-stderr.txt";
  FILE* empty = std::fopen(config.c_str(), "w");
  ASSERT_TRUE(empty);
  std::fclose(empty);
  setenv("SDL_AUDIODRIVER", "alsa", 1);
  setenv("ALSA_CONFIG_PATH", config.c_str(), 1);
  std::fflush(stderr);
  const int saved = dup(2);
  const int to = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(to, 0);
  dup2(to, 2);
  close(to);
  auto device = audio::OpenSdlDevice(audio::DeviceKind::Output);
  std::fflush(stderr);
  dup2(saved, 2);
  close(saved);
  unsetenv("ALSA_CONFIG_PATH");
  EXPECT_FALSE(device);
  std::ifstream in(log);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 1u) << (lines.empty() ? "" : lines.back());
  EXPECT_EQ(lines[0].rfind("rededit: no sound device (", 0), 0u) << lines[0];
}

}  // namespace
