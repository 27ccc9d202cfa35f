// Managers: the long-lived controllers and services, and the ordered list the main loop dispatches over.
#pragma once

#include <cstdint>

#include "base/event.h"

// Kind codes written by Open.
enum ManagerKind : int16_t {
  KIND_EDITOR = 0x4000,
  KIND_INPUT = 4,
  KIND_SCREEN = 32,
  KIND_MOUSE = 64,
  KIND_RESOURCE = 128,
};

class Manager {
 public:
  Manager() = default;
  Manager(const Manager&) = delete;
  Manager& operator=(const Manager&) = delete;
  virtual ~Manager() = default;

  // Starts the manager: sets kind, order, active and name. 0 is success.
  virtual int16_t Open(int16_t order) = 0;
  // Stops the manager, releases what Open took and clears active.
  virtual void Close() = 0;
  // Offered one event: 0 not handled, 1 consumed, 2 the event was rewritten.
  virtual int16_t Main(Event& event) = 0;

  Manager* above = nullptr;
  Manager* below = nullptr;
  int16_t kind = -1;
  int16_t order = -1;
  char name[30] = "Unknown";
  int16_t active = 0;

 protected:
  // The common part of every Open: records kind, order and name and marks the manager active.
  void MarkOpen(int16_t kindCode, int16_t orderValue, const char* registeredName);
};

struct ManagerList {
  Manager* bottom = nullptr;
  Manager* top = nullptr;
  Manager* current = nullptr;
  uint32_t result = 0;
};

int16_t AddManager(ManagerList& list, Manager* manager, int16_t order = -1);
Manager* RemoveManager(ManagerList& list, Manager* manager);
void RunMainLoop(ManagerList& list);
int16_t RunModal(ManagerList& list, Manager* manager);
int16_t InitSystem(ManagerList& list);
void ShutdownSystem(ManagerList& list);
