// Small managers for tests that need a service's slot filled without the service itself (mouse,
// screen, resources): they follow the manager contract exactly and handle no event.
#pragma once

#include "base/manager.h"

// Opens with the given kind and name, handles no event.
class StandinManager : public Manager {
 public:
  StandinManager(int16_t kindCode, const char* registeredName)
      : kindCode_(kindCode), registeredName_(registeredName) {}
  int16_t Open(int16_t orderValue) override {
    MarkOpen(kindCode_, orderValue, registeredName_);
    return 0;
  }
  void Close() override { active = 0; }
  int16_t Main(Event&) override { return 0; }

 private:
  int16_t kindCode_;
  const char* registeredName_;
};

inline StandinManager* NewStandinMouseManager() { return new StandinManager(KIND_MOUSE, "mouseManager"); }
inline StandinManager* NewStandinScreenManager() {
  return new StandinManager(KIND_SCREEN, "valdorWindowManager");
}
inline StandinManager* NewStandinResourceManager() {
  return new StandinManager(KIND_RESOURCE, "resourceManager");
}
