// Keeps the sound library's own reports off the terminal while SDL looks for a device.
#pragma once

namespace audio {

// ALSA writes a report to the terminal for every device it looks for and does not find; the
// program says once, in its own words, that there is no sound. Does nothing where there is no ALSA.
void QuietenAlsa();

}  // namespace audio
