/* Tells the editor's window that the user's session ends, as Windows does at a log-off:
 * WM_QUERYENDSESSION, then WM_ENDSESSION with TRUE. Usage: end_session.exe (exit 1: no window). */
#include <windows.h>
#include <wchar.h>

static HWND found;

static BOOL CALLBACK Look(HWND window, LPARAM unused) {
  wchar_t title[256];
  (void)unused;
  if (GetWindowTextW(window, title, 256) > 0 && wcsstr(title, L"Rededezid")) {
    found = window;
    return FALSE;
  }
  return TRUE;
}

int main(void) {
  DWORD_PTR answer = 0;
  EnumWindows(Look, 0);
  if (!found) return 1;
  SendMessageTimeoutW(found, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_NORMAL, 5000, &answer);
  SendMessageTimeoutW(found, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_NORMAL, 5000, &answer);
  return 0;
}
