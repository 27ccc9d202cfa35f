// The stored settings: one key shared with the game, read once at start-up and written back whole
// after every change. Values only the game uses are carried through unchanged.
#pragma once

#include <cstdint>
#include <string>

// A display record: the same six fields for the game and for the editor.
struct DisplayRecord {
  int32_t showMenu = 1;
  int32_t left = 10;
  int32_t top = 10;
  int32_t clientWidth = 640;
  int32_t clientHeight = 480;
  int32_t fullScreen = 1;
};

struct Settings {
  int32_t musicVolume = 1;           // "VRN1 MusicVolume"; its absence marks the first run
  int32_t fxVolume = 1;              // "VRN1 FXVolume"
  int32_t walkSpeed = 2;             // game value
  int32_t showRoute = 1;             // game value
  int32_t blackoutComputer = 0;      // game value
  int32_t soundQuality = 1;          // "VRN1 SoundQuality"
  int32_t directConnectComPort = 0;  // game value
  int32_t directConnectBaudRate = 0; // game value
  int32_t modemComPort = 0;          // game value
  int32_t modemBaudRate = 0;         // game value
  char modemInitString[99] = {};     // game value, up to 98 characters
  int32_t useAutosave = 1;           // game value
  int32_t firstMapOffset = 0;        // base number for naming new maps
  int32_t currentMapOffset = 0;      // counter of new maps
  DisplayRecord game;                // the game's display record, carried through
  DisplayRecord editor;              // the editor's own display record
  char cdDrive[99] = {};             // root of the music tracks; read, never written
};

// The one in-memory settings record.
Settings& GetSettings();

// Reads every value, or writes the defaults on the first run (or when the store is unreadable).
void LoadSettings();
// Writes every value except "VRN1 CDDrive"; silently does nothing when the store cannot be written.
void SaveSettings();
// The defaults of a first run ("VRN1 FirstMapOffset" is a random number from 0 to 32000).
void ResetSettings();

// Where the settings file lives: $XDG_CONFIG_HOME (default ~/.config) plus a path made from the key.
std::string SettingsFilePath();
