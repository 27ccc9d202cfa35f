/*
 * Builds a sample from an archive entry, with the format taken from its name and the bytes made
 * signed.
 */
#include "base/res/sample.h"

#include <cstring>

#include "base/audio/audio.h"
#include "base/res/res_mgr.h"

void SampleFormatFromName(const char* name, int32_t& rate, int16_t& sixteenBit, int16_t& stereo) {
  if (!name) return;
  int n = static_cast<int>(std::strlen(name));
  // Runs backwards, so of two conflicting characters the earlier one wins. "82M" gives mono, 22050
  // and 8 bits; unmatched characters leave the caller's values.
  for (int i = n - 1; i >= 0 && i >= n - 3; --i) {
    switch (name[i]) {
      case '1': rate = 11025; break;
      case '2': rate = 22050; break;
      case '4': rate = 44100; break;
      case '6': sixteenBit = 1; break;
      case '8': sixteenBit = 0; break;
      case 'M':
      case 'm': stereo = 0; break;
      default: break;
    }
  }
}

Sample::Sample(ResMgr& resources, int16_t fileId, const char* name) : Resource(RES_SAMPLE, 1, fileId) {
  SampleFormatFromName(name, rate, sixteenBit, stereo);
  length = resources.GetFileSize(static_cast<uint16_t>(fileId));
  std::vector<uint8_t> entry = resources.ReadEntry(static_cast<uint16_t>(fileId));
  data.resize(entry.size());
  // Stored unsigned; played signed, whatever the 16-bit flag says.
  for (size_t i = 0; i < entry.size(); ++i) data[i] = static_cast<int8_t>(entry[i] - 128);
}

// Runs before `data` is freed, so the sound stops while its bytes still exist.
Sample::~Sample() { audio::StopSampleSounds(this); }
