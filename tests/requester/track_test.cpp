// Clicks on the file requester's scroll track, as the requester at (160, 40) gets them: the track's
// top is at screen y 96.
#include <gtest/gtest.h>

#include "editor/requester/file_requester.h"

namespace {

struct TrackCase {
  int count, pointerY, top;
};

TEST(RequesterTrack, ClickGivesTheTopKeptOnTheList) {
  constexpr TrackCase kCases[] = {
      // 25 maps: steps of 15700 / 16 = 981 per 100 rows.
      {25, 120, 1},     // 15 pixels in: 1500 / 981
      {25, 252, 14},    // the track's foot: 14700 / 981
      {25, 300, 15},    // below it: the last page, top 15
      {25, 96, 0},      // the track's head, less 9, is above it
      {25, 40, 0},      // far above: never below 0
      {7, 200, 0},      // one page: always the first row
      {0, 200, 0},      // no maps at all
      // So many files that 15700 / (count - 9) is 0: the step stays 1 instead of dividing by 0.
      {15709, 120, 1500},
      {15710, 120, 1500},
      {20000, 300, 19500},
      {20000, 400, 19990},
  };
  for (const TrackCase& c : kCases)
    EXPECT_EQ(requester::TopFromTrack(c.pointerY, 40, c.count), c.top)
        << c.count << " maps, pointer y " << c.pointerY;
}

}  // namespace
