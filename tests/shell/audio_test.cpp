/*
 * Runs the audio layer against recording fakes, so that start-up, volume levels, effect tracking
 * and shutdown can be checked without a sound card. A test installs an opener through Devices;
 * StartAudio calls it and gets a FakeDevice or nothing, and PlayEffect then ends in
 * FakeDevice::Play, whose voice states stay in the Log for the test to read. The opener, the
 * volumes and the music source outlive a single test inside the audio module, so TearDown puts
 * them back.
 */
#include "base/audio/audio.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/system.h"

namespace {

// What the fake devices did, shared by all of them.
struct Log {
  // Kinds in the order they were asked for, recorded even when the opening then fails.
  std::vector<audio::DeviceKind> opened;
  int alive = 0;  // devices not yet released
  struct VoiceState {
    float volume = 0;
    bool playing = true;
  };
  // In the order of the Play calls. Shared with the FakeVoice, so a state can still be read after
  // its voice is destroyed.
  std::vector<std::shared_ptr<VoiceState>> voices;
};

class FakeVoice : public audio::Voice {
 public:
  explicit FakeVoice(std::shared_ptr<Log::VoiceState> s) : s_(std::move(s)) {}
  void SetVolume(float v) override { s_->volume = v; }
  void Stop() override { s_->playing = false; }
  bool Playing() const override { return s_->playing; }

 private:
  std::shared_ptr<Log::VoiceState> s_;
};

class FakeDevice : public audio::Device {
 public:
  // Counted here and in the destructor, so `alive` falls back only when the device is destroyed,
  // not when it merely goes quiet.
  explicit FakeDevice(Log& log) : log_(log) { ++log_.alive; }
  ~FakeDevice() override { --log_.alive; }
  std::unique_ptr<audio::Voice> Play(const audio::SoundData&, float volume) override {
    auto s = std::make_shared<Log::VoiceState>();
    s->volume = volume;
    log_.voices.push_back(s);
    return std::make_unique<FakeVoice>(s);
  }

 private:
  Log& log_;
};

class AudioTest : public testing::Test {
 protected:
  // The device refers to log_ and the opener captures the fixture, so both must be gone before the
  // fixture is destroyed.
  void TearDown() override {
    audio::StopAudio();
    audio::SetDeviceOpener(nullptr);
    audio::SetVolumes(1, 1);
    audio::SetMusicSource(0);
  }
  // Installs fake devices; `output` and `null` say which kinds open.
  void Devices(bool output, bool null) {
    audio::SetDeviceOpener([this, output, null](audio::DeviceKind kind) {
      log_.opened.push_back(kind);
      bool opens = kind == audio::DeviceKind::Output ? output : null;
      // An empty pointer tells the caller that this kind did not open.
      return opens ? std::make_unique<FakeDevice>(log_) : std::unique_ptr<FakeDevice>();
    });
  }
  Log log_;
  const uint8_t pcm_[4] = {1, 2, 3, 4};
  audio::SoundData data_{pcm_, 4, 22050, false, false};
};

using K = audio::DeviceKind;

TEST_F(AudioTest, StartTriesTheOutputThenTheSilentDevice) {
  struct Case {
    bool output, null;
    int result;
    bool hasDevice;
    std::vector<K> tried;
  } cases[] = {
      {true, true, 1, true, {K::Output}},
      {false, true, 1, false, {K::Output, K::Null}},  // no sound card: runs mute
      {false, false, 0, false, {K::Output, K::Null}},
  };
  for (const Case& c : cases) {
    // This also sets `alive` to 0, which is right only because the case before ended with
    // StopAudio and left no device.
    log_ = Log{};
    Devices(c.output, c.null);
    EXPECT_EQ(audio::StartAudio(), c.result) << c.output << c.null;
    EXPECT_EQ(audio::HasDevice(), c.hasDevice) << c.output << c.null;
    EXPECT_EQ(log_.opened, c.tried) << c.output << c.null;
    EXPECT_EQ(log_.alive, c.hasDevice ? 1 : 0) << "the silent device is let go at once";
    audio::StopAudio();
    EXPECT_EQ(log_.alive, 0);
    EXPECT_FALSE(audio::HasDevice());
  }
}

TEST_F(AudioTest, WithoutABackendStartSucceedsSilently) {
  audio::SetDeviceOpener(nullptr);
  EXPECT_EQ(audio::StartAudio(), 1);
  EXPECT_FALSE(audio::HasDevice());
  EXPECT_FALSE(audio::PlayEffect(this, data_, 127));
}

TEST_F(AudioTest, LevelsGiveTheirVolumes) {
  // Indexed by level: 0 is silence, 1 the loudest, and from there the volume falls to 0.05 at
  // level 10.
  const float expected[] = {0.0f, 1.0f, 0.8f, 0.65f, 0.5f, 0.4f, 0.3f, 0.2f, 0.15f, 0.1f, 0.05f};
  for (int level = 0; level < audio::kLevelCount; ++level)
    EXPECT_FLOAT_EQ(audio::VolumeOfLevel(level), expected[level]) << level;
  // A negative result marks a level outside 0 to 10.
  EXPECT_LT(audio::VolumeOfLevel(-1), 0);
  EXPECT_LT(audio::VolumeOfLevel(11), 0);

  audio::SetVolumes(0, 10);
  EXPECT_FLOAT_EQ(audio::EffectsVolume(), 0.0f);
  EXPECT_FLOAT_EQ(audio::MusicVolume(), 0.05f);
  audio::SetVolumes(10, 0);
  EXPECT_FLOAT_EQ(audio::EffectsVolume(), 0.05f);
  EXPECT_FLOAT_EQ(audio::MusicVolume(), 0.0f);
  audio::SetVolumes(11, -1);  // no volume for these: the previous ones stay
  EXPECT_FLOAT_EQ(audio::EffectsVolume(), 0.05f);
  EXPECT_FLOAT_EQ(audio::MusicVolume(), 0.0f);
}

TEST_F(AudioTest, PlayingEffectsFollowTheVolumeAndTheirSample) {
  Devices(true, true);
  ASSERT_EQ(audio::StartAudio(), 1);
  // Only the addresses matter: they tell the two samples apart.
  int sampleA = 0, sampleB = 0;
  audio::SetVolumes(2, 1);
  ASSERT_TRUE(audio::PlayEffect(&sampleA, data_, 127));
  ASSERT_TRUE(audio::PlayEffect(&sampleB, data_, 127));
  ASSERT_TRUE(audio::PlayEffect(&sampleA, data_, 0));
  ASSERT_EQ(log_.voices.size(), 3u);
  EXPECT_FLOAT_EQ(log_.voices[0]->volume, 0.8f);

  // The new level reaches voices already playing: a sample volume of 127 keeps the full 0.05, a
  // sample volume of 0 stays silent.
  audio::SetVolumes(10, 1);
  EXPECT_FLOAT_EQ(log_.voices[0]->volume, 0.05f);
  EXPECT_FLOAT_EQ(log_.voices[1]->volume, 0.05f);
  EXPECT_FLOAT_EQ(log_.voices[2]->volume, 0.0f) << "scaled by the sample's own volume";

  // Both voices started for sampleA stop, the first and the third; sampleB's goes on, which leaves
  // one effect.
  audio::StopSampleSounds(&sampleA);
  EXPECT_FALSE(log_.voices[0]->playing);
  EXPECT_TRUE(log_.voices[1]->playing);
  EXPECT_FALSE(log_.voices[2]->playing);
  EXPECT_EQ(audio::PlayingEffects(), 1);

  audio::StopAudio();
  EXPECT_FALSE(log_.voices[1]->playing);
  EXPECT_EQ(log_.alive, 0);
}

TEST_F(AudioTest, SystemStartAndShutdownDriveTheDevice) {
  audio::InstallSystemHooks();
  sys::Hooks& hooks = sys::Get().hooks;
  Devices(false, false);
  EXPECT_FALSE(hooks.startAudio()) << "start-up must end with its message";
  Devices(true, true);
  EXPECT_TRUE(hooks.startAudio());
  EXPECT_EQ(log_.alive, 1);
  hooks.stopAudio();
  EXPECT_EQ(log_.alive, 0);
  // The hooks belong to the global system object and TearDown does not reset them, so they are
  // cleared here for the tests that follow.
  hooks.startAudio = nullptr;
  hooks.stopAudio = nullptr;
}

}  // namespace
