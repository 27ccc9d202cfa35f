/*
 * Keeps managers in a list linked through their own above and below pointers, sorted by order from
 * bottom to top, and passes events up it. Each pass of the main loop pumps messages, takes one
 * event, possibly the empty one, and offers it from the bottom until a manager consumes it or a
 * command ends the pass. A modal run borrows the same mouse and screen objects for a nested list,
 * so the outer links must be put back before the outer loop goes on. Startup and shutdown open and
 * close the managers around this.
 */
#include "base/manager.h"

#include <cstring>
#include <vector>

#include "base/fatal.h"
#include "base/input/input_manager.h"
#include "base/system.h"
#include "base/wait.h"
#include "core/text.h"

// strncpy leaves no terminator when the name fills the field, so the last byte is set by hand and
// a long name is cut.
void Manager::MarkOpen(int16_t kindCode, int16_t orderValue, const char* registeredName) {
  kind = kindCode;
  order = orderValue;
  active = 1;
  std::strncpy(name, registeredName, sizeof(name) - 1);
  name[sizeof(name) - 1] = 0;
}

// Order -1 means just above the current top, or 0 in an empty list. An equal order goes above the
// one already there: adding 1 to orders 0, 1 makes the newcomer the top. An active manager is
// linked without a second Open, which lets RunModal list it twice.
int16_t AddManager(ManagerList& list, Manager* manager, int16_t order) {
  if (!manager) return 3;
  if (order == -1) order = list.top ? static_cast<int16_t>(list.top->order + 1) : 0;
  if (!manager->active && manager->Open(order) != 0) return 3;

  Manager* at = list.top;
  while (at && at->order > order) at = at->below;
  if (at) {
    manager->below = at;
    manager->above = at->above;
    if (at->above) at->above->below = manager;
    else list.top = manager;
    at->above = manager;
  } else {
    manager->below = nullptr;
    manager->above = list.bottom;
    if (list.bottom) list.bottom->below = manager;
    list.bottom = manager;
    if (!list.top) list.top = manager;
  }
  return 0;
}

// Closes and unlinks but does not delete; the manager stays with its owner.
Manager* RemoveManager(ManagerList& list, Manager* manager) {
  if (!manager) return nullptr;
  manager->Close();
  if (manager->above) manager->above->below = manager->below;
  if (manager->below) manager->below->above = manager->above;
  if (list.bottom == manager) list.bottom = manager->above;
  if (list.top == manager) list.top = manager->below;
  manager->above = nullptr;
  manager->below = nullptr;
  return manager;
}

namespace {
Event NextEvent() {
  InputManager* input = sys::Get().input.get();
  return input ? input->GetEvent() : Event{};
}
}  // namespace

void RunMainLoop(ManagerList& list) {
  if (!list.bottom) return;
  if (InputManager* input = sys::Get().input.get()) input->FlushEvents();

  bool endLoop = false;
  while (!endLoop) {
    PumpMessages();
    Event event = NextEvent();
    list.current = list.bottom;
    if (!list.current) return;
    // Noted before the managers run, since Main takes the event by reference and may change its
    // type.
    const bool handled = event.type != EV_NONE;
    bool consumed = false;
    while (list.current && !consumed && !endLoop) {
      Manager* m = list.current;
      if (m->active == 1) {
        int16_t r = m->Main(event);
        if (r == 1) {
          consumed = true;
        } else if (r == 2 && (event.type & EV_COMMAND)) {
          // The command bit is tested first because code also carries key codes: Escape is 1, the
          // same as CMD_END_LOOP.
          switch (event.code) {
            case CMD_END_LOOP_RESULT:
              list.result = event.value;
              endLoop = true;
              break;
            case CMD_END_LOOP:
              endLoop = true;
              break;
            case CMD_REMOVE_MANAGER:
              RemoveManager(list, m);
              // Removal cleared the links of m, so the pass ends here and managers above it miss
              // this event.
              list.current = nullptr;
              break;
            default:
              break;
          }
        }
      }
      if (list.current) list.current = list.current->above;
    }
    if (handled)
      if (InputManager* input = sys::Get().input.get()) input->NoteEventHandled();
  }
}

int16_t RunModal(ManagerList& list, Manager* manager) {
  struct Links {
    Manager* m;
    Manager* above;
    Manager* below;
  };
  std::vector<Links> saved;
  for (Manager* m = list.bottom; m; m = m->above) saved.push_back({m, m->above, m->below});
  const ManagerList outer = list;
  // Adding the service managers to the nested list rewrites their links; putting every remembered
  // link back afterwards (also before a fatal exit, which walks the list) undoes all of it.
  auto restore = [&] {
    for (const Links& l : saved) {
      l.m->above = l.above;
      l.m->below = l.below;
    }
    list = outer;
  };

  const char* failed = "Не могу добавить менеджера!"_cp;
  if (AddManager(list, manager, -1) != 0) {
    restore();
    FatalExit(failed);
  }
  sys::Objects& s = sys::Get();
  ManagerList modal;
  if (AddManager(modal, s.mouse.get(), -1) != 0 || AddManager(modal, s.screen.get(), -1) != 0 ||
      AddManager(modal, manager, -1) != 0) {
    restore();
    if (manager) manager->above = manager->below = nullptr;
    FatalExit(failed);
  }

  RunMainLoop(modal);

  RemoveManager(list, manager);
  restore();
  // Only the low 16 bits of the loop result survive: 0x12345 returns 0x2345.
  return static_cast<int16_t>(modal.result & 0xFFFF);
}

int16_t InitSystem(ManagerList& list) {
  sys::Objects& s = sys::Get();
  if (!s.resource || s.resource->Open(-1) != 0)
    FatalExit("Ошибка инициации ресурсов. Вероятно, проблемы с диском."_cp);
  if (!s.input || s.input->Open(-1) != 0) FatalExit("Ошибка инициации клавиатуры или мышки."_cp);
  if (s.hooks.startAudio && !s.hooks.startAudio()) FatalExit("Ошибка инициации звука."_cp);
  if (AddManager(list, s.mouse.get(), -1) != 0) FatalExit("Ошибка инициации мышки."_cp);
  if (AddManager(list, s.screen.get(), -1) != 0) FatalExit("Вероятно, ошибка диска или памяти."_cp);
  return 0;
}

void ShutdownSystem(ManagerList& list) {
  sys::Objects& s = sys::Get();
  if (s.edit && s.hooks.dropTool) s.hooks.dropTool();
  if (s.hooks.stopAudio) s.hooks.stopAudio();
  for (Manager* m = list.bottom; m;) {
    // Read first, because RemoveManager clears the link.
    Manager* next = m->above;
    if (m != s.screen.get() && m != s.mouse.get()) RemoveManager(list, m);
    m = next;
  }
  // Inside a modal run the list's links lead through the nested list, past the edit manager; it
  // must close all the same while the screen and the resources it gives back still exist.
  if (s.edit && s.edit->active) s.edit->Close();
  if (s.screen && s.screen->active) RemoveManager(list, s.screen.get());
  if (s.mouse && s.mouse->active) RemoveManager(list, s.mouse.get());
  if (s.resource) s.resource->Close();
  if (s.input) s.input->Close();
}
