// Object type codes: the low seven bits of a cell's primaryType (and of its secondaryType, whose top
// bit is the mark). The top bit of primaryType marks the object's entrance cell, the one a hero
// steps on; Entrance gives that byte as the cells carry it.
#pragma once

#include <cstdint>

constexpr uint8_t kActionBit = 0x80;  // in primaryType: the object's entrance cell
constexpr uint8_t kTypeBits = 0x7F;

enum ObjectType : uint8_t {
  TYPE_NONE = 0x00,
  TYPE_ALCHEMIST = 0x01,
  TYPE_BUOY = 0x03,
  TYPE_CAVE = 0x05,
  TYPE_FIRE = 0x08,
  TYPE_FOUNTAIN = 0x09,
  TYPE_DRAGON_CITY = 0x16,
  TYPE_LIGHTHOUSE = 0x17,
  TYPE_MILL = 0x18,
  TYPE_MINE = 0x19,
  TYPE_MONSTER = 0x1A,
  TYPE_OBELISK = 0x1B,
  TYPE_SHORE = 0x1F,
  TYPE_SAWMILL = 0x20,
  TYPE_LARGE_SHRINE = 0x21,
  TYPE_SMALL_SHRINE = 0x22,
  TYPE_SHIPWRECK = 0x23,
  TYPE_TOWN = 0x28,
  TYPE_GATE = 0x29,
  TYPE_WHIRLPOOL = 0x2C,
  TYPE_WINDMILL = 0x2D,
  TYPE_ARTIFACT = 0x30,
  TYPE_DECORATION = 0x32,
  TYPE_RANDOM_ARTIFACT = 0x3D,
  TYPE_RANDOM_MONSTER = 0x3F,
  TYPE_RANDOM_TOWN = 0x40,
  TYPE_RANDOM_CASTLE = 0x41,
  TYPE_RANDOM_MINE = 0x42,
  TYPE_RANDOM_MONSTER_1 = 0x43,  // random monsters of strength 1 to 4
  TYPE_RANDOM_MONSTER_2 = 0x44,
  TYPE_RANDOM_MONSTER_3 = 0x45,
  TYPE_RANDOM_MONSTER_4 = 0x46,
  TYPE_HERO = 0x47,
};

// The primaryType byte of the object's entrance cell.
constexpr uint8_t Entrance(ObjectType type) { return static_cast<uint8_t>(kActionBit | type); }
// The object type of a type byte, the action bit or the mark taken off.
constexpr ObjectType TypeOf(uint8_t typeByte) { return static_cast<ObjectType>(typeByte & kTypeBits); }
