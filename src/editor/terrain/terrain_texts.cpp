/*
 * Supplies the terrain tool's Russian texts: help for the message box and one-line notes for the
 * status line.
 */
#include "core/text.h"
#include "editor/terrain/terrain_manager.h"

namespace terrain {

// The ids follow the swatch order, 51 for terrain 0 up to 57 for terrain 6. Any other id gives
// nullptr, so Main calls this only for a swatch.
const char* TerrainHelp(int16_t id) {
  switch (id) {
    case 51: return "Вода\n\nЗдесь можно путешествовать только на корабле."_cp;
    case 52: return "Трава\n\nНет ограничений."_cp;
    case 53: return "Снег\n\nВсе герои, кроме варвара, за 1 шаг тратят 1,5 единицы движения."_cp;
    case 54: return "Болото\n\n Все герои, кроме варвара, за 1 шаг тратят 1,5 единицы движения."_cp;
    case 55: return "Лава\n\nНет ограничений."_cp;
    case 56: return "Пустыня\n\n Все герои, кроме варвара, за 1 шаг тратят 2 единицы движения."_cp;
    case 57: return "Земля\n\nНет ограничений."_cp;
    default: return nullptr;
  }
}

const char* BrushHelp() {
  return "Кисти\n\nПротяните указатель по карте: местность ляжет прямоугольником.\n"
         "С Shift: по одной клетке.\nС Ctrl: квадратами 2 x 2.\n"
         "Клавиша R исправляет края местности на всей карте."_cp;
}

const char* BrushNote() { return "Протяните: прямоугольник;  Shift: одна клетка;  Ctrl: 2 x 2"_cp; }

// Stroke shows this only when it covered other land and the repair left every cell's terrain as
// before.
const char* NothingPaintedNote() {
  return "Ничего не нарисовано: клетки вне блока 2 x 2 возвращаются к прежней земле"_cp;
}

}  // namespace terrain
