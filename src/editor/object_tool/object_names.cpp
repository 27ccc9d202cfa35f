/*
 * Turns a catalogue record's name into the name shown to the user. ObjectName first tries the
 * numbered groups (monsters, artifacts, towns, resources, mines), where the digits after the
 * prefix select the text, and then searches the family table. A number outside a group's range is
 * no error: the name goes on to the later tests and may end up shown as the catalogue spells it.
 * Names put together from parts have each part passed through lang::Text, while the fixed ones are
 * returned in Russian as written here.
 */
#include "editor/object_tool/object_names.h"

#include <cctype>
#include <cstdlib>
#include <string_view>

#include "core/language.h"
#include "core/text.h"
#include "editor/dialogs/dialogs.h"

namespace overlay {
namespace {

// Resources by kind: 0 wood, 1 mercury, 2 ore, 3 sulphur, 4 crystal, 5 gems, 6 gold.
const char* const kResources[7] = {"Древесина"_cp, "Ртуть"_cp,     "Руда"_cp,  "Сера"_cp,
                                   "Кристаллы"_cp, "Самоцветы"_cp, "Золото"_cp};
// Indexed by the mine's own number, which runs two behind kResources: 0 here is ore, 2 there.
// Lower case because the word follows "Шахта: ".
const char* const kMined[5] = {"руда"_cp, "сера"_cp, "кристаллы"_cp, "самоцветы"_cp, "золото"_cp};
// Towns and castles by kind (the gate's colour).
const char* const kTownColours[4] = {"синий"_cp, "красный"_cp, "зеленый"_cp, "черный"_cp};

struct Family {
  const char* prefix;  // the start of the catalogue name
  const char* name;
};
// Longer prefixes before the shorter ones they begin with.
const Family kFamilies[] = {
    {"neutmtn", "Горы"_cp},        {"grasmtn", "Горы"_cp},        {"snowmtn", "Горы"_cp},
    {"bluemtn", "Горы"_cp},        {"dsrtmtn", "Горы"_cp},        {"redmtn", "Горы"_cp},
    {"atmn-", "Горы"_cp},          {"pine-", "Ели"_cp},           {"tree-", "Деревья"_cp},
    {"snow-", "Заснеженные деревья"_cp}, {"dsrt-", "Кактусы"_cp}, {"alch-", "Лаборатория алхимика"_cp},
    {"bigkeep", "Город драконов"_cp}, {"litehous", "Маяк"_cp},   {"sawmill", "Лесопилка"_cp},
    {"xrsrc", "Случайный ресурс"_cp}, {"xcast", "Случайный замок"_cp}, {"xtown", "Случайный город"_cp},
    {"xart", "Случайный артефакт"_cp}, {"buoy", "Буй"_cp},        {"shipwrek", "Обломки корабля"_cp},
    {"whrlpool", "Водоворот"_cp},   {"stream-", "Ручей"_cp},     {"rocks-", "Камни"_cp},
    {"rock-", "Скала"_cp},          {"bsign", "Указатель"_cp},   {"crack-", "Трещина"_cp},
    {"faeriemd", "Кольцо фей"_cp},  {"flowr-", "Цветы"_cp},      {"gazebo", "Беседка"_cp},
    {"house-", "Дом"_cp},           {"lake-", "Озеро"_cp},       {"lgshrine", "Большое святилище"_cp},
    {"smshrine", "Малое святилище"_cp}, {"mound-", "Холм"_cp},   {"obelisk", "Обелиск"_cp},
    {"outcrop", "Утес"_cp},         {"rosebush", "Розовый куст"_cp}, {"bigoak", "Старый дуб"_cp},
    {"fountain", "Фонтан"_cp},      {"grave", "Могила"_cp},      {"hole", "Яма"_cp},
    {"windmill", "Ветряная мельница"_cp}, {"mill", "Водяная мельница"_cp}, {"statue", "Статуя"_cp},
    {"stump", "Пень"_cp},           {"xtgate", "Врата"_cp},      {"stgate", "Врата"_cp},
    {"dtgate", "Врата"_cp},         {"wagon", "Повозка"_cp},     {"firemult", "Костер"_cp},
    {"fire", "Костер"_cp},          {"cavehead", "Пещера"_cp},   {"bramble", "Терновник"_cp},
    {"grasclmp", "Трава"_cp},       {"grndplnt", "Растения"_cp}, {"swmpgras", "Болотная трава"_cp},
    {"fissure", "Расселина"_cp},    {"vent", "Жерло"_cp},        {"vflow", "Поток лавы"_cp},
    {"vglow", "Лавовое озеро"_cp},  {"vsmoke", "Дымящееся жерло"_cp}, {"dune-", "Дюна"_cp},
    {"deadguy", "Скелет"_cp},       {"oasis", "Оазис"_cp},       {"sandpit", "Зыбучие пески"_cp},
    {"tent", "Шатер"_cp},           {"chest", "Сундук"_cp},      {"lamp", "Лампа"_cp},
};

// Ignores the case of the name only, so prefixes must be given in lower case: "MON-12" starts with
// "mon-", but a prefix "Mon-" would match nothing.
bool Starts(std::string_view name, std::string_view prefix) {
  if (name.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(name[i])) != prefix[i]) return false;
  return true;
}

// The number after a prefix ("mon-12" gives 12); -1 when there is none.
int NumberAfter(std::string_view name, size_t at) {
  if (at >= name.size() || !std::isdigit(static_cast<unsigned char>(name[at]))) return -1;
  int n = 0;
  // Stops at the first character that is not a digit, so "12b" gives 12.
  for (; at < name.size() && std::isdigit(static_cast<unsigned char>(name[at])); ++at) n = n * 10 + (name[at] - '0');
  return n;
}

}  // namespace

std::string ObjectName(const ObjectRecord& record) {
  const std::string_view name = record.Name();
  if (Starts(name, "mon-")) {
    const int n = NumberAfter(name, 4);
    // The named monsters take their numbers first; the special numbers below are tested only for
    // what lies outside that range.
    if (n >= 0 && n < dialogs::kMonsterKinds) return dialogs::CapitalFirst(dialogs::MonsterName(n));
    if (n == 28) return "Случайный монстр"_cp;
    // The level is the number less 28, so "mon-30" is a random monster of level 2.
    if (n >= 29 && n <= 32) return lang::Format(0, "%s%d", lang::Text("Случайный монстр, уровень "_cp), n - 28);
    if (n == 33) return "Герой"_cp;
  }
  if (Starts(name, "art-")) {
    const int n = NumberAfter(name, 4);
    if (n >= 0 && n < dialogs::kArtifactCount) return dialogs::ArtifactName(n);
  }
  if (Starts(name, "town_")) {
    const int n = NumberAfter(name, 5);
    // Two numbers for each colour, the even one a town and the odd one a castle: 5 is odd and 5 /
    // 2 = 2, giving "Замок (зеленый)". The format string adds the closing bracket.
    if (n >= 0 && n < 8)
      return lang::Format(0, "%s%s)", lang::Text(n % 2 ? "Замок ("_cp : "Город ("_cp),
                          lang::Text(kTownColours[n / 2]));
  }
  if (Starts(name, "rsrc-")) {
    const int n = NumberAfter(name, 5);
    if (n >= 0 && n < 7) return kResources[n];
  }
  if (Starts(name, "nmine") && name.size() >= 8) {
    // With one character for m, the digit after "d" stands at index 7, hence the length of at
    // least 8. "nmine3d2" reads 2 and gives "Шахта: кристаллы".
    const int mined = NumberAfter(name, 7);  // nmine{m}d{r}
    if (mined >= 0 && mined < 5) return lang::Format(0, "%s%s", lang::Text("Шахта: "_cp), lang::Text(kMined[mined]));
  }
  if (Starts(name, "mine-")) return "Шахта"_cp;
  if (Starts(name, "rovr-")) return "Знак шахты"_cp;
  // The first matching prefix wins, so the order of the table decides between overlapping ones.
  for (const Family& f : kFamilies)
    if (Starts(name, f.prefix)) return f.name;
  return std::string(name);
}

}  // namespace overlay
