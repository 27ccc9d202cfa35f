// The label table of the cell and map dialogs and the names they show.
#include <climits>
#include <cstddef>

#include "base/ui/widget.h"
#include "base/ui/window.h"
#include "core/text.h"
#include "editor/dialogs/dialogs.h"

namespace dialogs {
namespace {

// One label. The key is window and control together, because ids such as 500 recur in several
// windows. The row only points to its text and does not own it.
struct LabelRow {
  int16_t window;
  int16_t control;
  const char* text;
};

// The first column holds DialogWindow values. SetDialogLabels scans the whole table, so row order
// does not matter. Where a text contains line breaks, one control carries a whole column of
// captions, and the blank lines set the spacing between them.
const LabelRow kLabels[] = {
    {101, 500, "Свойства города/замка"_cp},
    {101, 501, "Изменить"_cp},
    {101, 504, "ID"_cp},
    {101, 505, "Название"_cp},
    {101, 506, "Кол-во."_cp},
    {101, 507, "Мон 1"_cp},
    {101, 508, "Мон 2"_cp},
    {101, 509, "Мон 3"_cp},
    {101, 510, "Мон 4"_cp},
    {101, 511, "Мон 5"_cp},
    {101, 561, "Владелец:"_cp},
    {101, 562, "Случ."_cp},
    {101, 567, "Нейт."_cp},
    {101, 527, "Гильдия магов / Ур."_cp},
    {101, 528, "Гильдия воров"_cp},
    {101, 529, "Таверна"_cp},
    {101, 530, "Верфь"_cp},
    {101, 531, "Колодец"_cp},
    {101, 532, "Жилище 1"_cp},
    {101, 533, "Жилище 2"_cp},
    {101, 534, "Жилище 3"_cp},
    {101, 535, "Жилище 4"_cp},
    {101, 536, "Жилище 5"_cp},
    {101, 537, "Жилище 6"_cp},
    {102, 500, "Свойства монстра\n\n \n\n0 для случайного кол-ва.\n\nили введите положительное число"_cp},
    {103, 500, "Свойства героя"_cp},
    {103, 504, "ID"_cp},
    {103, 505, "Имя"_cp},
    {103, 506, "Кол-во."_cp},
    {103, 507, "Мон 1"_cp},
    {103, 508, "Мон 2"_cp},
    {103, 509, "Мон 3"_cp},
    {103, 510, "Мон 4"_cp},
    {103, 511, "Мон 5"_cp},
    {103, 561, "Хозяин:"_cp},
    {103, 527, "ID героя"_cp},
    {103, 528, "Артефакт 1"_cp},
    {103, 529, "Артефакт 2"_cp},
    {103, 530, "Артефакт 3"_cp},
    {103, 531, "Артефакт 4"_cp},
    {103, 532, "Опыт"_cp},
    {104, 101, "Вода:\n\nЗемля:\n\nСнег:\n\nБолота:\n\nЛава:\n\nПустыня:\n\nГрязь:"_cp},
    {104, 102, "Города:\n\nМонстры:\n\nАртефакты:\n\nСокровища:"_cp},
    {104, 103, "Все закрасить:"_cp},
    {104, 104, "Обновить карту:"_cp},
    {105, 101, "Легкая:\n\nОбычная:\n\nТяжелая:\n\nНепроходимая:"_cp},
    {105, 102, "Маленькая:\n\nСредняя:\n\nБольшая:"_cp},
    {105, 103, "Название:"_cp},
    {105, 104, "Описание:"_cp},
    {105, 105, "Префикс файла:"_cp},
    {106, 320, "Нет"_cp},
    {106, 321, "Много"_cp},
    {106, 300, "Вода:"_cp},
    {106, 301, "Трава:"_cp},
    {106, 302, "Снег:"_cp},
    {106, 303, "Болото:"_cp},
    {106, 304, "Лава:"_cp},
    {106, 305, "Пустыня:"_cp},
    {106, 306, "Грязь:"_cp},
    {106, 820, "Мало"_cp},
    {106, 821, "Много"_cp},
    {106, 800, "Горы:"_cp},
    {106, 801, "Деревья:"_cp},
    {106, 802, "Шахты:"_cp},
    {106, 803, "Сокровища:"_cp},
    {106, 804, "Монстры:"_cp},
    {106, 1200, "Доля земли:"_cp},
    {106, 1201, "Вразброс:"_cp},
    {106, 1202, "По центру:"_cp},
    {106, 1400, "Сохранить без просмотра:"_cp},
};
// The array takes its size from its rows, so this count has to be changed along with them; it
// catches a row dropped or added by accident.
static_assert(sizeof(kLabels) / sizeof(kLabels[0]) == 70, "the label table has 70 rows");

// The position is the monster kind, from 0 to 27, so reordering would rename monsters in existing
// data. Too many names fail to compile, but too few would leave null pointers at the end, which
// MonsterName would hand out.
const char* const kMonsterNames[kMonsterKinds] = {
    "Крестьянин"_cp, "Лучник"_cp,   "Копейщик"_cp, "Мечник"_cp,   "Всадник"_cp,   "Паладин"_cp,
    "Гоблин"_cp,     "Орк"_cp,      "Волк"_cp,     "Огр"_cp,      "Тролль"_cp,    "Циклоп"_cp,
    "Фея"_cp,        "Гном"_cp,     "Эльф"_cp,     "Друид"_cp,    "Единорог"_cp,  "Феникс"_cp,
    "Кентавр"_cp,    "Горгулья"_cp, "Грифон"_cp,   "Минотавр"_cp, "Гидра"_cp,     "Дракон"_cp,
    "Разбойник"_cp,  "Кочевник"_cp, "Призрак"_cp,  "Джинн"_cp,
};

// Indexed by artifact number from 0. The hero dialog shows these numbers one higher, with 0 for no
// artifact, so the first name here appears there as 1.
const char* const kArtifactNames[kArtifactCount] = {
    "Книга всезнания"_cp,
    "Меч власти"_cp,
    "Защитная накидка"_cp,
    "Жезл магии"_cp,
    "Ожерелье тайной магии"_cp,
    "Магический браслет"_cp,
    "Кольцо мага"_cp,
    "Брошь ведьмы"_cp,
    "Медаль отваги"_cp,
    "Медаль мужества"_cp,
    "Медаль доблести"_cp,
    "Медаль почета"_cp,
    "Символ неудачи"_cp,
    "Громовая алица "_cp,
    "Защитная перчатка"_cp,
    "Шлем защитника"_cp,
    "Гигантский цеп"_cp,
    "Баллиста"_cp,
    "Незримый щит"_cp,
    "Драконий меч"_cp,
    "Топор власти"_cp,
    "Божественный доспех"_cp,
    "Малый свиток знания"_cp,
    "Большой свиток знания"_cp,
    "Могущественный свиток знания"_cp,
    "Свиток высшего знания"_cp,
    "Бездонный мешок"_cp,
    "Бездонная сума"_cp,
    "Бездонный кошель"_cp,
    "Башмаки кочевника"_cp,
    "Башмаки путника"_cp,
    "Лапка кролика"_cp,
    "Золотая подкова"_cp,
    "Счастливая монета"_cp,
    "Клевер"_cp,
    "Компас"_cp,
    "Астролябия"_cp,
    "Волшебная книга"_cp,
};

// The hero objects' identities: full name and short name.
const char* const kHeroNames[kHeroIdentities][2] = {
    {"Ардан Смелый"_cp, "Ардан"_cp},         {"Белояр Верный"_cp, "Белояр"_cp},
    {"Велемир Мудрый"_cp, "Велемир"_cp},     {"Горислав Твердый"_cp, "Горислав"_cp},
    {"Дарина Быстрая"_cp, "Дарина"_cp},      {"Елисей Зоркий"_cp, "Елисей"_cp},
    {"Ждана Светлая"_cp, "Ждана"_cp},        {"Звенислав Громкий"_cp, "Звенислав"_cp},
    {"Ирта Северная"_cp, "Ирта"_cp},         {"Кромслав Старый"_cp, "Кромслав"_cp},
    {"Лада Тихая"_cp, "Лада"_cp},            {"Мирон Упрямый"_cp, "Мирон"_cp},
    {"Нежата Ловкая"_cp, "Нежата"_cp},       {"Олег Седой"_cp, "Олег"_cp},
    {"Пересвет Ясный"_cp, "Пересвет"_cp},    {"Радомир Щедрый"_cp, "Радомир"_cp},
    {"Светозар Дальний"_cp, "Светозар"_cp},  {"Твердята Крепкий"_cp, "Твердята"_cp},
    {"Улеб Молчаливый"_cp, "Улеб"_cp},       {"Фрол Лесной"_cp, "Фрол"_cp},
    {"Хотен Рыжий"_cp, "Хотен"_cp},          {"Цветана Южная"_cp, "Цветана"_cp},
    {"Чеслав Честный"_cp, "Чеслав"_cp},      {"Ярина Гордая"_cp, "Ярина"_cp},
    {"Богдан Горный"_cp, "Богдан"_cp},       {"Велга Речная"_cp, "Велга"_cp},
    {"Гордей Хмурый"_cp, "Гордей"_cp},       {"Добромила Добрая"_cp, "Добромила"_cp},
    {"Евстафий Книжник"_cp, "Евстафий"_cp},  {"Забава Весёлая"_cp, "Забава"_cp},
    {"Истома Сонный"_cp, "Истома"_cp},       {"Казимир Дерзкий"_cp, "Казимир"_cp},
    {"Любава Нежная"_cp, "Любава"_cp},       {"Милонег Странник"_cp, "Милонег"_cp},
    {"Некрас Тёмный"_cp, "Некрас"_cp},       {"Остромир Острый"_cp, "Остромир"_cp},
};

// A real string rather than null, because callers pass the name functions' results straight to
// SetFieldText, whose std::string parameter cannot be built from a null pointer.
const char* kUnknownName = "?";

}  // namespace

// Call it once the layout has created the controls, as the texts are sent to them as events. An id
// with no rows in the table sends nothing.
void SetDialogLabels(Window& window, int windowId) {
  for (const LabelRow& row : kLabels)
    if (row.window == windowId) window.Send(WidgetTextEvent(WE_SET_TEXT, row.control, row.text));
}

// Both ends are checked because kind is signed: -1 and 28 both give "?".
const char* MonsterName(int kind) {
  return kind >= 0 && kind < kMonsterKinds ? kMonsterNames[kind] : kUnknownName;
}

// A negative number gives "?" here; ShowHero tests for an empty slot itself to show "(none)"
// instead.
const char* ArtifactName(int artifact) {
  return artifact >= 0 && artifact < kArtifactCount ? kArtifactNames[artifact] : kUnknownName;
}

// The number may come straight from a record byte, so a value past the table, such as 200, has to
// be expected.
const char* HeroFullName(int identity) {
  return identity >= 0 && identity < kHeroIdentities ? kHeroNames[identity][0] : kUnknownName;
}

const char* HeroShortName(int identity) {
  return identity >= 0 && identity < kHeroIdentities ? kHeroNames[identity][1] : kUnknownName;
}

// Only the first byte can change. A null pointer gives an empty string, and characters that are
// not lower-case letters stay as they are.
std::string CapitalFirst(const char* text) {
  std::string s = text ? text : "";
  if (s.empty()) return s;
  // Where char is signed, Cyrillic bytes are negative and the comparison with 0xE0 would fail,
  // hence the unsigned copy.
  auto c = static_cast<unsigned char>(s[0]);
  // Latin and the main Cyrillic block each shift by a fixed distance, for example 0xE4 to 0xC4.
  // The letter yo lies outside that block and needs its own case.
  if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
  else if (c >= 0xE0) c = static_cast<unsigned char>(c - 0x20);
  else if (c == 0xB8) c = 0xA8;  // yo
  s[0] = static_cast<char>(c);
  return s;
}

// Skips leading spaces, takes one optional sign, then reads digits up to the first other
// character: " 12ab" gives 12, and "- 5" gives 0 because a space follows the sign.
long ReadNumber(const char* text) {
  if (!text) return 0;
  const char* p = text;
  while (*p == ' ') ++p;
  bool negative = false;
  // The character is compared before the pointer moves on, so a plus sign is consumed too but
  // leaves the number positive.
  if (*p == '-' || *p == '+') negative = *p++ == '-';
  long n = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    // A number this long is out of every field's range anyway; it stays large instead of wrapping.
    if (n < INT_MAX / 10) n = n * 10 + (*p - '0');
    else n = INT_MAX;
  }
  // Negating is within range even after saturation, since -INT_MAX can be represented.
  return negative ? -n : n;
}

}  // namespace dialogs
