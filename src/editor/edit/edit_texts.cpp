/*
 * Holds the editing screen's wording and picks help texts by widget id. The questions, the saved
 * format and the help are returned as Russian literals without going through the language lookup,
 * so translating them is left to whoever shows them. The two file notes are different: they build
 * a new string from a label and the shown form of the path.
 */
#include "editor/edit/edit_texts.h"

#include "core/language.h"
#include "core/text.h"

namespace edit {

const char* QuitQuestion() { return "Вы действительно хотите выйти?\n"_cp; }
const char* NewMapQuestion() { return "Вы хотите отчистить карту и начать с  нуля? "_cp; }
const char* UnsavedQuestion() { return "Карта изменена. Сохранить изменения?"_cp; }
const char* SavedFormat() { return "'%s' сохранена успешно"_cp; }

// Label and path are separate arguments, so the label stays one fixed text whatever the file is
// called.
std::string SavedFileNote(const std::string& path) {
  return lang::Format(0, "%s%s", lang::Text("Сохранено: "_cp), text::ShownFileName(path));
}
std::string ChosenFileNote(const std::string& path) {
  return lang::Format(0, "%s%s", lang::Text("Файл: "_cp), text::ShownFileName(path));
}

const char* AreaHelp(int16_t id) {
  // One text serves ids 10 to 13, so the range is tested before the switch: 12 is answered here,
  // 14 ends in the default.
  if (id >= 10 && id <= 13) return "Скроллинг\n\nИспользуется для перемещения карты по осям экрана."_cp;
  switch (id) {
    case 9: return "Карта\n\nЗдесь рисуют саму карту!"_cp;
    case 39: return "Радарная карта\n\nУправляет положением камеры."_cp;
    case 103: return "Земля\n\nИспользуется для рисования разных типов земли."_cp;
    case 104: return "Объекты\n\nИспользуется для размещения объектов (горы, деревья и т.п.) на карте."_cp;
    case 105:
      return "Информация\n\nИспользуется для указания количества монстров, редактирования героев и городов."_cp;
    case 106: return "Ластик\n\nИспользуется для удаления объектов с карты."_cp;
    // Null, not an empty text, marks an id without help, so the result has to be tested before it
    // is used as a string.
    default: return nullptr;
  }
}

const char* ButtonHelp(int16_t id) {
  // Ids 14 to 21 share one text. The ids answered here and in AreaHelp do not overlap: 106 has
  // help only there, 107 only here.
  if (id >= 14 && id <= 21) return "Прокрутка\n\nПрокрутить экран в указанном направлении."_cp;
  switch (id) {
    case 101:
      return "Отменить последнее действие. Нажмите еще раз, чтобы повторить отмененное действие."_cp;
    case 102: return "Переключение между режимом увеличения и обычным просмотром."_cp;
    case 107: return "Загрузить существующую карту."_cp;
    case 108: return "Сохранить карту на диск."_cp;
    case 109: return "Выйти"_cp;
    case 110: return "Изменить название карты, описание и другую информацию о карте."_cp;
    case 111: return "Начать новую карту с нуля."_cp;
    case 113: return "Использовать генератор случайных карт."_cp;
    default: return nullptr;
  }
}

}  // namespace edit
