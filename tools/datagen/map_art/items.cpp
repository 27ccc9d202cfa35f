// Creatures, artifacts and resources: pictograms of the icon set, tinted and shaded, standing on a
// small shadow; resources are drawn by code so each kind keeps its own material.
#include <cmath>
#include <string>

#include "icon_render.h"
#include "map_art/draw.h"
#include "map_art/noise.h"
#include "map_art/scene.h"

namespace map_art {
namespace {

struct Choice {
  const char* icons[3];  // first one the set has wins
  uint32_t light, dark;
};

// Monster kinds 0..27, then the random monster, the four random monsters by level and the hero.
const Choice kCreatures[34] = {
    {{"farmer", "village"}, 0xE0C090, 0x6A4A2A},          {{"bowman", "high-shot"}, 0x90C060, 0x2E5A20},
    {{"pikeman", "spear-hook"}, 0xC8C8D0, 0x4A4A60},     {{"swordman", "broadsword"}, 0xD0D4E0, 0x3A4466},
    {{"cavalry", "horse-head"}, 0xD8B080, 0x5A3420},     {{"mounted-knight", "cavalry"}, 0xF0E0A0, 0x6A5020},
    {{"goblin-head", "goblin"}, 0xA8C860, 0x3A5A1A},     {{"orc-head", "orc"}, 0x90A850, 0x2E4A1A},
    {{"wolf-head", "wolf-howl"}, 0xB0B0B8, 0x404048},    {{"ogre", "troll"}, 0xC8A070, 0x5A3A20},
    {{"troll", "ogre"}, 0x88A888, 0x2A4A30},             {{"cyclops", "jawless-cyclop"}, 0xD8B890, 0x6A3A2A},
    {{"fairy", "fairy-wings"}, 0xE8F0A0, 0x5A8A40},      {{"dwarf-face", "dwarf-helmet"}, 0xE0A870, 0x6A3A1A},
    {{"woman-elf-face", "elf-ear"}, 0xC8E8A0, 0x3A7A30}, {{"robe", "wizard-face"}, 0x9AC078, 0x3A5A2A},
    {{"unicorn", "horse-head"}, 0xF8F8FF, 0x8A8AAA},     {{"eagle-emblem", "phoenix-head"}, 0xFFC040, 0xB02A10},
    {{"centaur", "horse-head"}, 0xD8A870, 0x6A3A1A},     {{"gargoyle", "bat-wing"}, 0xA8A8A8, 0x3A3A44},
    {{"griffin-symbol", "griffin-shield"}, 0xE8C070, 0x7A5020}, {{"minotaur", "bull"}, 0xB07A50, 0x4A2A14},
    {{"hydra", "sea-serpent"}, 0x78B870, 0x1E4A2A},      {{"dragon-head", "dragon-breath"}, 0xE05030, 0x5A1010},
    {{"hooded-assassin", "bandit"}, 0x9A8A7A, 0x2A2420}, {{"camel", "camel-head"}, 0xE0B878, 0x6A4A20},
    {{"ghost", "spectre"}, 0xF0F4FF, 0x7A8AAA},          {{"djinn", "magic-lamp"}, 0x80A8F0, 0x2A3A8A},
    {{"perspective-dice-six-faces-random", "dice-six-faces-five", "uncertainty"}, 0xF0F0E0, 0x606070},
    {{"dice-six-faces-one", "uncertainty"}, 0xD8F0C0, 0x4A6A3A},
    {{"dice-six-faces-two", "uncertainty"}, 0xD0E0F8, 0x3A4A7A},
    {{"dice-six-faces-three", "uncertainty"}, 0xF8E0B0, 0x7A5A2A},
    {{"dice-six-faces-four", "uncertainty"}, 0xF8C0B0, 0x7A2A2A},
    {{"cloaked-figure-on-horseback", "visored-helm"}, 0xF0D060, 0x7A3A10},
};

// Simpler pictures for the 16-pixel set where the large one turns to mush (riders, bows).
const Choice kSmallCreatures[34] = {
    {{"farmer"}, 0, 0},        {{"bowman"}, 0, 0},          {{"pikeman"}, 0, 0},     {{"swordman"}, 0, 0},
    {{"horse-head"}, 0, 0},    {{"visored-helm"}, 0, 0},    {{nullptr}, 0, 0},       {{nullptr}, 0, 0},
    {{nullptr}, 0, 0},         {{nullptr}, 0, 0},           {{nullptr}, 0, 0},       {{nullptr}, 0, 0},
    {{nullptr}, 0, 0},         {{nullptr}, 0, 0},           {{nullptr}, 0, 0},       {{nullptr}, 0, 0},
    {{"unicorn"}, 0, 0},       {{nullptr}, 0, 0},           {{"centaur"}, 0, 0},     {{nullptr}, 0, 0},
    {{nullptr}, 0, 0},         {{nullptr}, 0, 0},           {{nullptr}, 0, 0},       {{nullptr}, 0, 0},
    {{nullptr}, 0, 0},         {{nullptr}, 0, 0},           {{nullptr}, 0, 0},       {{nullptr}, 0, 0},
    {{nullptr}, 0, 0},         {{nullptr}, 0, 0},           {{nullptr}, 0, 0},       {{nullptr}, 0, 0},
    {{nullptr}, 0, 0},         {{"visored-helm"}, 0, 0},
};

// Artifacts by number 4..36, then the random artifact (37).
const Choice kArtifacts[38] = {
    {{"open-book"}, 0, 0},                                 {{"broadsword"}, 0, 0},
    {{"cloak"}, 0, 0},                                     {{"wizard-staff"}, 0, 0},
    {{"gem-pendant", "necklace"}, 0x9AE0FF, 0x2A5AA0},     {{"bracer", "gauntlet"}, 0xF0D070, 0x8A5A10},
    {{"diamond-ring", "power-ring"}, 0xF8E890, 0x8A6A10},  {{"flower-emblem", "winged-emblem"}, 0xF0A0C8, 0x7A2A5A},
    {{"medal", "ribbon-medal"}, 0xE8C060, 0x7A4A10},       {{"ribbon-medal", "medal"}, 0xD8D8E8, 0x4A4A7A},
    {{"star-medal", "medal"}, 0xF8E070, 0x8A3A10},         {{"medal", "rosa-shield"}, 0xF8F0C0, 0x2A6A3A},
    {{"broken-skull", "skull-crossed-bones", "crowned-skull"}, 0xE8E0D0, 0x4A3A30},
    {{"flail", "spiked-mace"}, 0xC8D0E8, 0x3A3A6A},        {{"mailed-fist", "gauntlet"}, 0xD0D4DC, 0x4A4A5A},
    {{"crested-helmet", "heavy-helm"}, 0xE8D080, 0x6A4A10}, {{"flail", "spiked-mace"}, 0xE0C080, 0x5A3A10},
    {{"ballista", "crossbow"}, 0xC89A60, 0x4A2A10},        {{"shield", "round-shield"}, 0xB8E0F8, 0x3A5A8A},
    {{"rune-sword", "broadsword"}, 0xF0A070, 0x7A1A10},    {{"battle-axe", "axe"}, 0xE0E0E8, 0x4A4A60},
    {{"breastplate", "scale-mail"}, 0xF8E8A0, 0x8A6A20},   {{"scroll-unfurled", "tied-scroll"}, 0xF8F0D0, 0x8A6A3A},
    {{"tied-scroll", "scroll-unfurled"}, 0xF0E0B0, 0x7A5A20}, {{"scroll-unfurled", "tied-scroll"}, 0xE0F0FF, 0x3A5A9A},
    {{"tied-scroll", "scroll-unfurled"}, 0xFFE0A0, 0x9A3A10}, {{"swap-bag", "knapsack"}, 0xD8B080, 0x5A3A1A},
    {{"pouch-with-beads", "swap-bag"}, 0xC8A0E0, 0x4A2A6A}, {{"shiny-purse", "coins"}, 0xF8D860, 0x7A4A10},
    {{"leather-boot", "boots"}, 0xC08850, 0x4A2A10},       {{"wingfoot", "leather-boot"}, 0xF0F0F8, 0x5A6A9A},
    {{"rabbit", "rabbit-head"}, 0xF0E8E0, 0x6A5A50},       {{"horseshoe"}, 0xF8D860, 0x8A5A10},
    {{"crown-coin", "coins"}, 0xF8E070, 0x8A5A10},         {{"clover", "four-leaf-clover"}, 0x9AE070, 0x2A6A20},
    {{"compass"}, 0xF0D8A0, 0x5A4A2A},                     {{"astrolabe", "compass"}, 0xF8D070, 0x6A4A10},
    {{"open-treasure-chest", "chest"}, 0xE8C070, 0x6A3A10},
};

const char* Pick(const Scene& s, const Choice& c) {
  if (!s.icons) return nullptr;
  for (const char* name : c.icons)
    if (name && s.icons->Has(name)) return name;
  return nullptr;
}


}  // namespace

void PaintCreature(Scene& s) {
  int kind = std::stoi(std::string(s.Name().substr(4)));
  const Choice& c = kCreatures[std::min(kind, 33)];
  const bool small = s.cell < kCell;
  auto K = [&](float v) { return s.K(v); };
  GroundShadow(s.pic, K(17), K(28), K(12), K(3.5f));
  const char* icon = Pick(s, small ? kSmallCreatures[std::min(kind, 33)] : c);
  if (!icon) icon = Pick(s, c);
  if (kind >= 28 && kind <= 32) {
    // Random monsters: a plinth with a question mark, pips for the level of the four kinds.
    Ball(s.pic, K(16), K(17), K(12), K(12), Hex(c.light), 0.8f);
    QuestionMark(s.pic, K(16), K(17), Hex(c.dark), small);
    for (int i = 0; i < kind - 28; ++i) Ball(s.pic, K(8 + i * 5.3f), K(28.5f), K(2), K(2), Hex(0xF0D040));
    return;
  }
  if (kind == 33) {  // the hero: a rider under a banner
    Line(s.pic, K(25), K(2), K(25), K(28), Hex(0x4A3018), 1);
    Polygon(s.pic, {{K(26), K(2)}, {K(31), K(4)}, {K(26), K(7)}}, Hex(0xE03020));
  }
  if (!icon || !PaintIcon(s, icon, K(2), K(2), K(28), K(27), Hex(c.light), Hex(c.dark), true))
    Ball(s.pic, K(16), K(17), K(11), K(12), Hex(c.light));
}

void PaintArtifact(Scene& s) {
  int n = std::stoi(std::string(s.Name() == "xart" ? "37" : s.Name().substr(4)));
  const Choice& c = kArtifacts[std::min(n, 37)];
  const bool small = s.cell < kCell;
  auto K = [&](float v) { return s.K(v); };
  GroundShadow(s.pic, K(17), K(27), K(11), K(3.5f));
  // A faint golden glow marks a treasure on the ground.
  Ellipse(s.pic, K(16), K(26), K(11), K(4), Hex(0xE8D080));
  const char* icon = Pick(s, c);
  if (!icon || !PaintIcon(s, icon, K(4), K(3), K(24), K(24), Hex(c.light), Hex(c.dark), false))
    Ball(s.pic, K(16), K(16), K(9), K(9), Hex(c.light));
  if (n == 37) {
    Ball(s.pic, K(24), K(8), K(6), K(6), Hex(0xF8F0D0));
    QuestionMark(s.pic, K(24), K(8.5f), Hex(0x8A2A10), small);
  }
}

// Resource kinds: 0 wood, 1 mercury, 2 ore, 3 sulphur, 4 crystal, 5 gems, 6 gold, 7 random.
void PaintResource(Scene& s, int kind, float cx, float baseY, float size) {
  Paint& p = s.pic;
  float u = size / 26;
  GroundShadow(p, cx + 2 * u, baseY - 1 * u, 12 * u, 3.5f * u);
  Rng rng(s.Seed() + kind);
  switch (kind) {
    case 0:  // a stack of logs
      for (int row = 0; row < 3; ++row)
        for (int i = 0; i < 3 - row; ++i) {
          float x = cx - 7 * u + i * 7 * u + row * 3.5f * u, y = baseY - 4 * u - row * 6 * u;
          Rect(p, x - 3 * u, y - 3 * u, 7 * u, 6 * u, Hex(0x7A4E26));
          Ball(p, x + 4 * u, y, 3 * u, 3 * u, Hex(0xD8AA6A));
          p.Set(static_cast<int>(x + 4 * u), static_cast<int>(y), Hex(0x8A6030));
        }
      break;
    case 1:  // a flask of quicksilver
      Ball(p, cx, baseY - 8 * u, 8 * u, 8 * u, Hex(0xD8DCE8), 1.3f);
      Rect(p, cx - 2 * u, baseY - 21 * u, 4 * u, 7 * u, Hex(0xB8C0D0));
      Rect(p, cx - 2.5f * u, baseY - 22 * u, 5 * u, 2 * u, Hex(0x8A5A30));
      Ball(p, cx - 3 * u, baseY - 11 * u, 2 * u, 2 * u, Hex(0xFFFFFF));
      break;
    case 2:  // ore: a heap of dark stones
    case 3:  // sulphur: yellow lumps
    case 6:  // gold: a heap of nuggets and bars
    {
      Rgb c = kind == 2 ? Hex(0x7A7A84) : kind == 3 ? Hex(0xE8D040) : Hex(0xF8C830);
      for (int i = 0; i < 7; ++i) {
        float x = cx + rng.Range(-8, 8) * u * (1 - i / 9.f), y = baseY - 4 * u - i * 1.8f * u;
        Ball(p, x, y, rng.Range(3.5f, 5) * u, rng.Range(3, 4) * u, Shade(c, rng.Range(0.85f, 1.1f)), 1.2f);
      }
      if (kind == 6) {
        Polygon(p, {{cx - 9 * u, baseY - 2 * u}, {cx - 6 * u, baseY - 6 * u}, {cx + 2 * u, baseY - 6 * u}, {cx - 1 * u, baseY - 2 * u}},
                Hex(0xFFE070));
        Ball(p, cx - 3 * u, baseY - 15 * u, 1.5f * u, 1.5f * u, Hex(0xFFFFF0));
      }
      if (kind == 2)
        for (int i = 0; i < 4; ++i) p.Set(static_cast<int>(cx + rng.Range(-6, 6) * u), static_cast<int>(baseY - rng.Range(3, 12) * u), Hex(0xC87A3A));
      break;
    }
    case 4:  // crystal: pale prisms
    case 5:  // gems: red, green and blue stones
      for (int i = 0; i < 5; ++i) {
        float x = cx + (i - 2) * 4 * u, hgt = (kind == 4 ? 18 : 8) * u * (1 - std::fabs(i - 2.f) * 0.25f);
        Rgb c = kind == 4 ? Hex(0xE8F0FF) : (i % 3 == 0 ? Hex(0xE03040) : i % 3 == 1 ? Hex(0x40C060) : Hex(0x4080F0));
        float by = baseY - 2 * u - (kind == 5 ? (i % 2) * 4 * u : 0);
        Polygon(p, {{x - 2.5f * u, by}, {x - 2.5f * u, by - hgt * 0.7f}, {x, by - hgt}, {x + 2.5f * u, by - hgt * 0.7f}, {x + 2.5f * u, by}},
                Shade(c, 0.8f));
        Polygon(p, {{x - 2.5f * u, by}, {x - 2.5f * u, by - hgt * 0.7f}, {x, by - hgt}, {x, by}}, Shade(c, 1.15f));
      }
      break;
    default:  // random: a sack with a question mark
      Ball(p, cx, baseY - 9 * u, 10 * u, 9 * u, Hex(0xC8A070));
      Polygon(p, {{cx - 3 * u, baseY - 17 * u}, {cx, baseY - 22 * u}, {cx + 3 * u, baseY - 17 * u}}, Hex(0xB08A58));
      QuestionMark(p, cx, baseY - 9 * u, Hex(0x6A2A10));
      break;
  }
}

}  // namespace map_art
