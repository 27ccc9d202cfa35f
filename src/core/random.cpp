/*
 * Builds the shared sequence on the first call, with state 0.
 */
#include "core/random.h"

Random& ProcessRandom() {
  static Random random;
  return random;
}
