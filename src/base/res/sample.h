// Sound samples: raw 8-bit data whose rate and format the last characters of the name give.
#pragma once

#include <cstdint>
#include <vector>

#include "base/res/resource.h"

class ResMgr;

class Sample : public Resource {
 public:
  static constexpr int16_t kType = RES_SAMPLE;

  Sample(ResMgr& resources, int16_t fileId, const char* name);
  // A sample that goes away takes its sound with it: a playing effect of it stops.
  ~Sample() override;

  std::vector<int8_t> data;  // signed: 128 taken from every stored byte
  uint32_t length = 0;
  int32_t rate = 44100;
  int16_t sixteenBit = 1;
  int16_t stereo = 1;
  int16_t volume = 127;
  int16_t reserved = 0;
};

// Reads the rate and format flags from the last three characters of a sample's name.
void SampleFormatFromName(const char* name, int32_t& rate, int16_t& sixteenBit, int16_t& stereo);
